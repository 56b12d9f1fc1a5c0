#pragma once

#include "game/Dialogues/RelativeWinPos.h"
#include "velk/_tesk/particles/PSystemInfo.h"
#include "velk/core/Color.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class StringTable;

namespace GameDialog {

struct DialogPoint {
    float x = 0;
    float y = 0;
};

// One text box of a speech.
struct DialogText {
    std::string key; // the string key of the text
    std::string text; // the localized text, "\n" pairs turned into line breaks
    float time = 0; // seconds the text is shown
    DialogPoint position; // the box's anchor point on the 1024 × 768 screen
    float windowWidth = 0; // wrap width; 0: no wrapping
    std::string picture; // image shown under the text
    bool particles = false; // the highlight particles play around the box
    RelativeWinPos anchor;
    int alignment = 2; // 0 left, 1 right, 2 centred, 3 justified
    Tesk::Color color;
};

// One speech: a character appears, says its texts and leaves.
struct DialogSpeaker {
    std::string id; // the character
    DialogPoint startPosition;
    DialogPoint talkPosition;
    DialogPoint endPosition;
    Tesk::Color startColor { 0, 0, 0, 255 };
    Tesk::Color talkColor { 0, 0, 0, 255 };
    Tesk::Color endColor { 0, 0, 0, 255 };
    float transitionTime = 0; // seconds of the appear and of the leave phase
    int borderType = 0; // 1: the congratulation frame
    std::vector<PSystemInfo> particleSystems;
    std::vector<DialogText> texts;
};

struct DialogCharacter {
    std::string id;
    std::string path; // the node of the character inside the dialog's scene file
};

// What a dialog file describes: the scene of its characters, the characters, the speeches in
// order and the darkened background.
struct DialogDescription {
    std::string name; // the path it was loaded from
    std::string sceneFile;
    bool holdHint = false; // the hint button stays usable while it plays
    std::vector<DialogSpeaker> speakers;
    std::map<std::string, DialogCharacter> characters;
    bool fade = false;
    std::string fadeMask; // image whose blue channel becomes the background's alpha
    DialogPoint fadePosition; // the centre of the mask on the screen
};

// The error of LoadDialogDescription for a file that does not open (missing or unreadable).
inline constexpr const char* kDialogFileDoesNotOpen = "the file does not open";

// Reads the dialog file at path into description (its characters and speakers cleared first, its
// name set to path); texts are looked up in strings (when given), then in the application's table
// "STR_DIALOGS". False when the file does not open or an element is invalid: a character without
// id and path or whose id repeats, a speaker of an unknown character, a text without a key, with a
// key that no table holds or whose string is empty, or whose time is not a finite number above 0,
// or when the file cannot be read to its end
// (an XML error or a cut: the error report names the file and the line). With error, a failure
// says what was wrong.
bool LoadDialogDescription(DialogDescription& description, const StringTable* strings,
    const std::string& path, std::string* error = nullptr);

// Bounds what one dialog may show, so that a broken file cannot flood the screen or the memory:
// speakers without texts are dropped, and at most kMaxDialogTexts texts are kept in all. Returns a
// description of what was cut, empty when nothing was.
std::string TrimDialogDescription(DialogDescription& description);

inline constexpr std::size_t kMaxDialogTexts = 100;

} // namespace GameDialog

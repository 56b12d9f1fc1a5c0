/*
 * Turns a dialog's XML file into a DialogDescription and, as a separate step, cuts that
 * description down to a bounded size. Start elements are handled in file order, chosen by their
 * name and the path of the elements around them. Texts and particle systems go to the speaker read
 * last, and a speaker must follow the character it names, so the order in the file matters. A
 * structural mistake ends the load with an error, while a damaged list of numbers is reported and
 * a fallback value stands.
 */
#include "game/Dialogues/DialogDescription.h"

#include "game/Dialogues/ColoredText.h"
#include "game/GAME/LevelSceneInfos.h"
#include "game/Misc/DataFileReader.h"
#include "game/Misc/GameHelpers.h"
#include "game/Misc/NumberAttributes.h"
#include "game/Settings/GameSettings.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/framework/app/AppBase.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace GameDialog {

namespace {

// The application's table "STR_DIALOGS", or null.
std::shared_ptr<StringTable> DialogStrings()
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    auto* resources
        = app != nullptr ? dynamic_cast<Tesk::ResourceManager*>(app->GetResourceManager()) : nullptr;
    return resources != nullptr ? resources->GetStringTable("STR_DIALOGS") : nullptr;
}

// Leaves text alone when the key is missing, so a second table can be tried. A key that is there
// with an empty string counts as found.
bool LookUp(const StringTable* table, const std::string& key, std::string& text)
{
    if (table == nullptr || table->FindIndex(key.c_str()) < 0)
        return false;
    text = table->Get(key);
    return true;
}

// Screen positions may lie a little outside the screen, for speakers that come in from aside.
constexpr DecimalRange kPosition { -4096, 4096 };
// Times in seconds; wrap widths in pixels.
constexpr DecimalRange kSeconds { 0, 3600 };
constexpr DecimalRange kWidth { 0, 4096 };
// Channels are clamped to 0..255 as they are used; a value far beyond is a damaged one.
constexpr DecimalRange kChannelValue { -65536, 65536 };

// Brings each channel into 0..255: 300 becomes 255 and -5 becomes 0.
Tesk::Color Clamped(const int rgba[4])
{
    return { std::clamp(rgba[0], 0, 255), std::clamp(rgba[1], 0, 255), std::clamp(rgba[2], 0, 255),
        std::clamp(rgba[3], 0, 255) };
}

// The state of one load. It writes straight into the caller's description, which must outlive it,
// and the handlers return false to stop the load, with the reason in error.
struct DialogReader {
    DialogReader(DialogDescription& target, const StringTable* callerStrings)
        : description(target)
        , strings(callerStrings)
    {
    }

    DialogDescription& description;
    // The caller's table, not owned; may be null.
    const StringTable* strings;
    // Fetched once per load and held, so the table stays alive while texts are looked up.
    std::shared_ptr<StringTable> dialogStrings = DialogStrings();
    GameSettings settings = GameSettings::Current();
    std::string error;
    // The element being read, for reports of its attributes.
    AttributePlace place;

    // Whether the attribute is there and its comma list, as its reader takes it, holds numbers only,
    // each within range; a list that does not is reported, and the reader keeps what it had.
    bool Checked(
        const Fw::XMLElement& element, const char* name, int maxCount, DecimalRange range, bool whole)
    {
        // The presence test comes first, so an absent attribute is not reported as a damaged one.
        return element.mAttributes.count(name) != 0
            && CheckListNumbers(
                place, name, element.GetAttribute(name), maxCount, range, whole, "the value before is kept");
    }

    // A list of one value sets only x; a damaged one gives 0,0.
    DialogPoint ReadPoint(const Fw::XMLElement& element, const char* name)
    {
        // An absent attribute gives 0,0 as well.
        float xy[2] = { 0, 0 };
        if (Checked(element, name, 2, kPosition, false))
            ParseFloatList(element.GetAttribute(name), xy, 2);
        return { xy[0], xy[1] };
    }

    // Channels a short list leaves out keep their values; a damaged list keeps all four.
    void ReadColor(const Fw::XMLElement& element, const char* name, int (&rgba)[4])
    {
        if (Checked(element, name, 4, kChannelValue, true))
            ParseIntList(element.GetAttribute(name), rgba, 4);
    }

    // Returns false so that a handler can record the reason and stop in one statement.
    bool Fail(const std::string& text)
    {
        error = text;
        return false;
    }

    bool ReadCharacter(const Fw::XMLElement& element)
    {
        // One of the two is enough. A character with only a path is stored under the empty id,
        // which no speaker can name, since a speaker without an id is refused.
        DialogCharacter character { element.GetAttribute("id"), element.GetAttribute("path") };
        if (character.id.empty() && character.path.empty())
            return Fail("a Character has neither id nor path");
        // emplace does not replace an entry, so a repeated id shows up as a failed insertion.
        if (!description.characters.emplace(character.id, character).second)
            return Fail("the Character \"" + character.id + "\" is there twice");
        return true;
    }

    void ReadFade(const Fw::XMLElement& element)
    {
        description.fade = true;
        // Without a mask the fade is still on, and the position is not read.
        if (element.mAttributes.count("mask") == 0)
            return;
        description.fadeMask = element.GetAttribute("mask");
        description.fadePosition = ReadPoint(element, "pos");
    }

    bool ReadSpeaker(const Fw::XMLElement& element)
    {
        DialogSpeaker speaker;
        speaker.id = element.GetAttribute("id");
        if (speaker.id.empty())
            return Fail("a Speaker has no id");
        // Only characters read so far are known, so a Character placed after its Speaker fails the
        // load.
        if (description.characters.count(speaker.id) == 0)
            return Fail("the Speaker \"" + speaker.id + "\" names no Character before it");
        speaker.startPosition = ReadPoint(element, "pos_start");
        speaker.talkPosition = ReadPoint(element, "pos_talk");
        speaker.endPosition = ReadPoint(element, "pos_end");
        // One scratch for the three colours: a short list keeps the channels of the colour before.
        int rgba[4] = { 0, 0, 0, 255 };
        // With color_start "200,100,50" and neither of the other two colours given, all three
        // become 200,100,50 with alpha 255.
        ReadColor(element, "color_start", rgba);
        speaker.startColor = Clamped(rgba);
        ReadColor(element, "color_talk", rgba);
        speaker.talkColor = Clamped(rgba);
        ReadColor(element, "color_end", rgba);
        speaker.endColor = Clamped(rgba);
        if (Checked(element, "time_transition", 1, kSeconds, false))
            ParseFloatList(element.GetAttribute("time_transition"), &speaker.transitionTime, 1);
        speaker.transitionTime = std::max(0.0f, speaker.transitionTime);
        speaker.borderType = element.GetAttribute("dialog_border_type") == "Congratulation" ? 1 : 0;
        // From here on this is the last speaker, the one that the Text and PSystem elements inside
        // it are added to.
        description.speakers.push_back(std::move(speaker));
        return true;
    }

    bool ReadText(const Fw::XMLElement& element)
    {
        DialogText text;
        text.key = element.GetAttribute("text");
        if (text.key.empty())
            return Fail("a Text has no text key");
        // The caller's table wins over "STR_DIALOGS". An empty string found in the first table
        // ends the search, so the load fails below even if the second table has words for the key.
        if (!LookUp(strings, text.key, text.text) && !LookUp(dialogStrings.get(), text.key, text.text))
            return Fail("no string table holds the text \"" + text.key + "\"");
        // A box with nothing in it would hold the speaker for its time with nothing said.
        if (text.text.empty())
            return Fail("the text \"" + text.key + "\" is empty in the string table");
        UnescapeNewlines(text.text);
        // The default from the settings goes through the same test as a time from the file. That
        // test is written as "not above 0" so that NaN, which compares false with everything, is
        // refused too.
        if (element.mAttributes.count("time") != 0) {
            // 0 is refused below, so an attribute that puts no number in its place fails the load
            // instead of falling back to the default time.
            text.time = 0;
            TryParseFloat(element.GetAttribute("time"), text.time);
        } else {
            text.time = settings.ShowDialogTime;
        }
        // Any finite time above 0 is taken, however long.
        if (!(text.time > 0) || !std::isfinite(text.time))
            return Fail("the Text \"" + text.key + "\" has no time above 0");
        text.position = ReadPoint(element, "pos");
        if (element.mAttributes.count("WindowWidth") != 0
            && Checked(element, "WindowWidth", 1, kWidth, false))
            TryParseFloat(element.GetAttribute("WindowWidth"), text.windowWidth);
        text.picture = element.GetAttribute("image");
        // Presence alone counts; the attribute's value is not looked at.
        text.particles = element.mAttributes.count("particles") != 0;
        text.anchor = RelativeWinPos(element.GetAttribute("RelativeWinPos"));
        const std::string& align = element.GetAttribute("Align");
        // Anything but these three exact words centres the text, "left" in lower case included.
        text.alignment = align == "Left" ? 0 : align == "Right" ? 1 : align == "Justify" ? 3 : 2;
        // Channels a short list leaves out keep those of the default text colour.
        const Tesk::Color& fallback = settings.DefaultDialogTextColor;
        int rgba[4] = { fallback.r, fallback.g, fallback.b, fallback.a };
        ReadColor(element, "color", rgba);
        text.color = Tesk::Color(rgba[0], rgba[1], rgba[2], rgba[3]);
        // A speaker is there: a Text is read only inside a Speaker, and a Speaker that was not
        // added has already ended the load.
        description.speakers.back().texts.push_back(std::move(text));
        return true;
    }

    bool Read(const Fw::XMLElement& element)
    {
        // The path of the enclosing elements, empty for the root. An element that matches no pair
        // of path and name below is passed over without an error.
        const std::string where = element.mSection.GetPath();
        const std::string& name = element.mValue;
        if (where.empty() && name == "Dialog") {
            description.sceneFile = element.GetAttribute("ComplexObjFileName");
            description.holdHint = element.mAttributes.count("DontDisableHint") != 0;
        } else if (where == "Dialog" && name == "Character") {
            return ReadCharacter(element);
        } else if (where == "Dialog" && name == "Fade") {
            ReadFade(element);
        } else if (where == "Dialog" && name == "Speaker") {
            return ReadSpeaker(element);
        } else if (where == "Dialog/Speaker" && name == "Text") {
            return ReadText(element);
        } else if (where == "Dialog/Speaker" && name == "PSystem") {
            // The entry is added first and then filled in place.
            ReadPSystemAttributes(element, description.speakers.back().particleSystems.emplace_back());
        }
        return true;
    }
};

} // namespace

// A failed load can leave description partly filled, so it is usable only after true; StartDialog
// drops it otherwise.
bool LoadDialogDescription(
    DialogDescription& description, const StringTable* strings, const std::string& path, std::string* error)
{
    // Only these two lists are emptied. The fade fields keep what the caller passed unless the
    // file sets them, so a fresh description is expected.
    description.characters.clear();
    description.speakers.clear();
    DataFileReader file(path);
    if (!file.Open()) {
        // The constant is handed out unchanged, with no line number: DialogManager compares the
        // error with it to tell a file that does not open from one with bad content.
        if (error != nullptr)
            *error = kDialogFileDoesNotOpen;
        return false;
    }
    // Kept exactly as passed, because DialogManager finds a running or closing dialog by comparing
    // this name with the requested path.
    description.name = path;
    DialogReader reader(description, strings);
    Fw::XMLElement element;
    // The loop ends at a read error as well as at the end of the file; HasFailed tells them apart
    // afterwards.
    while (file.NextStart(element)) {
        // Set before Read, since the number checks name this place in their reports.
        reader.place = { path, file.GetLine(), element.mValue };
        if (!reader.Read(element)) {
            if (error != nullptr)
                *error = reader.error + " (line " + std::to_string(file.GetLine()) + ")";
            return false;
        }
    }
    // A dialog read only in part would play its first speeches and count as played.
    if (file.HasFailed()) {
        if (error != nullptr)
            *error = "the file cannot be read to its end (line " + std::to_string(file.GetLine()) + ")";
        return false;
    }
    return true;
}

// Silent speakers go first, then the texts are counted across speakers in order. StartDialog
// reports the returned text and refuses a dialog that has no speaker left.
std::string TrimDialogDescription(DialogDescription& description)
{
    std::string cut;
    const auto silent = std::remove_if(description.speakers.begin(), description.speakers.end(),
        [](const DialogSpeaker& speaker) { return speaker.texts.empty(); });
    if (silent != description.speakers.end()) {
        // The count is taken before the erase, which makes these iterators invalid.
        cut = std::to_string(description.speakers.end() - silent) + " speaker(s) without a Text dropped";
        description.speakers.erase(silent, description.speakers.end());
    }
    std::size_t kept = 0;
    bool shortened = false;
    for (DialogSpeaker& speaker : description.speakers) {
        // kept never exceeds the maximum, so this unsigned subtraction cannot wrap. With 60, 50
        // and 10 texts the room is 100, 40 and 0, which keeps 60, 40 and none.
        const std::size_t room = kMaxDialogTexts - kept;
        if (speaker.texts.size() > room) {
            speaker.texts.resize(room);
            shortened = true;
        }
        kept += speaker.texts.size();
    }
    if (shortened) {
        // Speakers without texts can only come from the cut above here, the silent ones being gone
        // already.
        std::erase_if(
            description.speakers, [](const DialogSpeaker& speaker) { return speaker.texts.empty(); });
        cut += (cut.empty() ? "" : "; ") + std::string("only the first ") + std::to_string(kMaxDialogTexts)
            + " texts kept";
    }
    return cut;
}

} // namespace GameDialog

/*
 * Reads a cut-scene's board.xml into a MoveInfo in one forward pass over the start elements. The
 * path of the enclosing elements decides what an element means: the root gives the timing, its
 * children are music, flags or parts, and deeper ones fill a scene. Parts are appended in document
 * order, so whatever is nested in a scene goes to the last part of the list. A value that is
 * missing or refused leaves the default standing, and the load goes on.
 */
#include "game/ME/MoveInfo.h"

#include "game/App/GameErrors.h"
#include "game/Misc/DataFileReader.h"
#include "game/Misc/GameHelpers.h"
#include "velk/core/PathUtils.h"

#include <cmath>
#include <set>

namespace {

// Returns a reference in both cases, which is why the empty string is static: a local one would be
// gone on return. Callers cannot tell a missing attribute from an empty one.
const std::string& BoardAttribute(const std::map<std::string, std::string>& attributes, const char* name)
{
    static const std::string none;
    const auto found = attributes.find(name);
    return found == attributes.end() ? none : found->second;
}

// A time attribute: a number of seconds not below 0, else the value kept (reported when the
// attribute is there but unusable).
void ReadBoardSeconds(
    const DataFileReader& reader, const Fw::XMLElement& element, const char* name, float& out)
{
    const std::string& text = element.GetAttribute(name);
    if (text.empty())
        return;
    float value = 0.0f;
    // The finite test is needed beside the sign test, as a NaN compares false with 0 and would
    // pass as a time. With time_to_skip="-1" the 10 seconds set by Clear stay, while "0" is
    // accepted.
    if (!TryParseFloat(text, value) || !std::isfinite(value) || value < 0.0f) {
        GameErrors::ReportError(ShownPath(reader.GetPath()) + ", element <" + element.mValue + "> (line "
                + std::to_string(reader.GetLine()) + "): \"" + name + "\" is \"" + text
                + "\", not a time in seconds: " + std::to_string(out) + " is used",
            false);
        return;
    }
    out = value;
}

} // namespace

bool ScenePSystemInfo::ReadAttributes(const std::map<std::string, std::string>& attributes)
{
    id = BoardAttribute(attributes, "id");
    ParseIntList(BoardAttribute(attributes, "rect"), rect, 4);
    TryParseFloat(BoardAttribute(attributes, "z"), z);
    // Only the presence of the attribute counts: switchable="false" sets the flag as well.
    switchable = attributes.count("switchable") != 0;
    ParseFloatList(BoardAttribute(attributes, "speed"), speed, 2);
    ParseFloatList(BoardAttribute(attributes, "tiledist"), tiledist, 2);
    return true;
}

void MEBoardInfo::Clear()
{
    folder.clear();
    animas.clear();
    psystems.clear();
    sceneObjects.clear();
}

// Type 0 lies outside the enum's 1 to 7, so a cleared part is of no kind. The id, letter
// coefficient, table and play time keep their values.
void PartInfo::Clear()
{
    MEBoardInfo::Clear();
    texts.clear();
    staticTexts.clear();
    type = 0;
}

// Load starts from these values, so they are what a board without the attributes plays with. They
// repeat the member initialisers in the header; change both together.
void MoveInfo::Clear()
{
    parts.clear();
    musicPath.clear();
    musicLoop = false;
    effectTime = 1.0f;
    timeToSkip = 10.0f;
    skipDisabled = false;
}

bool MoveInfo::Load(const std::string& boardFolder)
{
    // Cleared before the file is opened, so a failed load leaves no parts of an earlier board and
    // a second load does not append to the first.
    Clear();
    const std::string folder = VFS::AddSlash(boardFolder);
    DataFileReader reader(folder + "board.xml");
    if (!reader.Open())
        return false;
    // The lookup is exact, including case: an element <scene> is reported as not a part.
    static const std::map<std::string, int> kPartTypes = {
        { "BorderIn", PartInfo::kBorderIn },
        { "BorderOut", PartInfo::kBorderOut },
        { "TransitionIn", PartInfo::kTransitionIn },
        { "TransitionOut", PartInfo::kTransitionOut },
        { "Scene", PartInfo::kScene },
        { "Wait", PartInfo::kWait },
        { "Clear", PartInfo::kClear },
    };
    std::set<std::string> unknown; // element names already reported
    bool tooMany = false;
    // Elements inside a scene that was left out belong to no part.
    bool sceneTaken = false;
    Fw::XMLElement element;
    while (reader.NextStart(element)) {
        // The path of the parents without the element itself: <Scene> arrives here with "Board",
        // and an <Anima> inside it with "Board/Scene".
        const std::string section = element.mSection.GetPath();
        const std::string& name = element.mValue;
        if (section.empty()) {
            if (name == "Board") {
                ReadBoardSeconds(reader, element, "effect_time", effectTime);
                ReadBoardSeconds(reader, element, "time_to_skip", timeToSkip);
            }
        } else if (section == "Board") {
            int id = 0;
            TryParseInt(element.GetAttribute("id"), id);
            const auto type = kPartTypes.find(name);
            if (name == "Music") {
                musicPath = element.GetAttribute("path");
                musicLoop = element.GetAttribute("loop") == "true";
            } else if (name == "DisableSkip") {
                skipDisabled = true;
            } else if (type == kPartTypes.end()) {
                // insert gives true only for a new name, so ten <Foo> elements make one log line.
                if (unknown.insert(name).second)
                    reader.Report(element, "not a part of a board, ignored");
            } else if (parts.size() >= kMaxParts) {
                if (!tooMany)
                    reader.Report(element,
                        "the board holds more than " + std::to_string(kMaxParts)
                            + " parts: this one and the rest are left out");
                tooMany = true;
                // Without this the children of a scene beyond the limit would be added to the last
                // part that was accepted. Music and DisableSkip are tested before the limit, so
                // they still count after it.
                sceneTaken = false;
            } else {
                PartInfoPtr part = new PartInfo(type->second, id);
                if (part->type == PartInfo::kScene)
                    ReadBoardSeconds(reader, element, "play_time", part->playTime);
                parts.push_back(part);
                // Set only right after a part is appended, so wherever it is true parts.back()
                // exists and is the scene being read.
                sceneTaken = part->type == PartInfo::kScene;
            }
        } else if (sceneTaken && section == "Board/Scene") {
            PartInfo& part = *parts.back();
            if (name == "Anima") {
                AnimaInfo anima;
                anima.ReadAttributes(element, {}, { reader.GetPath(), reader.GetLine(), "Anima" });
                anima.folder = folder;
                part.animas.push_back(anima);
            } else if (name == "SGxObj") {
                const std::string& path = element.GetAttribute("path");
                // An empty path would otherwise enter the bare folder name as a scene file.
                if (!path.empty())
                    part.sceneObjects.push_back(folder + path);
            } else if (name == "PSystem") {
                ScenePSystemInfo system;
                system.ReadAttributes(element.mAttributes);
                part.psystems.push_back(system);
            } else if (name == "Texts") {
                ReadBoardSeconds(reader, element, "letter_coeff", part.letterCoeff);
                // A further <Texts> without a table keeps the name given before.
                if (!element.GetAttribute("table").empty())
                    part.table = element.GetAttribute("table");
            }
        } else if (sceneTaken && section == "Board/Scene/Texts" && name == "String") {
            parts.back()->texts.push_back(element.GetAttribute("value"));
        } else if (sceneTaken && section == "Board/Scene/StaticTexts" && name == "String") {
            parts.back()->staticTexts.push_back(element.GetAttribute("value"));
        }
    }
    // True says that the file was opened, not that it held anything: a board without parts loads
    // too.
    return true;
}

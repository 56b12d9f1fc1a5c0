/*
 * Turns a level's ISpy.xml into the waiting groups of the list and into grid, colour and font
 * settings. Load takes the string table first, then feeds each start tag to ReadElement, which
 * opens a group, adds an object to the latest group or hands a setting to ReadProperty. The result
 * depends on file order: an object joins the group read last, and a later setting replaces an
 * earlier one. On failure mUnreadable is set and no groups are kept.
 */
#include "game/InLevel/CISpyObjList.h"

#include "game/App/GameErrors.h"

#include "game/GAME/Level_Board.h"
#include "game/Misc/DataFileReader.h"
#include "game/Misc/GameHelpers.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/PathUtils.h"

bool CISpyObjList::Load(Level_Board* level, const std::string& levelDirectory)
{
    mLevel = level;
    // Must come before the reading: ReadElement looks up each group's text in mStrings.
    if (const StringTable* strings = level->GetSettings().strings) {
        mStrings = *strings;
    }
    const std::string unplayable
        = "the level's search cannot be played until the file is mended; the objects found so far stay found";
    DataFileReader reader(levelDirectory + "ISpy.xml", unplayable);
    if (!reader.Open()) {
        // The location plays this level as a search: its list must be there (a list refused for
        // its size was reported as too large).
        const std::string& path = reader.GetPath();
        // The plain missing-file message is the last resort, given only when both checks answer
        // false.
        if (!VFS::WasRefusedForSize(path)
            && !VFS::ReportDamagedFile(path, "\"" + ShownPath(path) + "\": ", ", " + unplayable))
            GameErrors::ReportError(
                "\"" + ShownPath(reader.GetPath()) + "\": the file is missing, " + unplayable, false);
        mUnreadable = true;
        return false;
    }
    // Level "Attic" and object "Coin" give "Attic.Coin", the form OnEvent compares with the
    // event's name.
    const std::string prefix = level->GetName() + ".";
    Fw::XMLElement element;
    while (reader.NextStart(element)) {
        ReadElement(reader, element, prefix);
    }
    // Runs after the tags because they can change the counts; CellCenter divides by the column
    // count, which must not be 0.
    ClampGrid(reader.GetPath());
    if (reader.HasFailed()) {
        // A search on part of its groups would end without the others, and its saved rows would be
        // lost: the list stays empty and keeps the saved rows for the mended file.
        mGroups.clear();
        totalCount = 0;
        mUnreadable = true;
        return false;
    }
    return true;
}

// Sections and names are compared exactly; anything else in the file is skipped.
void CISpyObjList::ReadElement(
    const DataFileReader& reader, const Fw::XMLElement& element, const std::string& prefix)
{
    const std::string section = element.mSection.GetPath();
    const std::string& name = element.mValue;
    if (section == "GameObjects/Properties") {
        ReadProperty(reader, element);
    } else if (section == "GameObjects" && name == "Group") {
        ISpyGroup& group = mGroups.emplace_back();
        group.name = element.GetAttribute("name");
        group.text = mStrings.Get(group.name);
        group.imperative = element.GetAttribute("Imperative") == "True";
        const std::string& priority = element.GetAttribute("Priority");
        // An absent Priority is no error and leaves 0; only a present one is parsed and can be
        // reported.
        if (!priority.empty() && !TryParseInt(priority, group.priority))
            GameErrors::ReportError(ShownPath(reader.GetPath()) + " (line " + std::to_string(reader.GetLine())
                    + "): Group \"" + group.name + "\" Priority \"" + priority
                    + "\" is not a whole number: 0 is taken",
                false);
    } else if (section == "GameObjects" && name == "BackToLevel") {
        backToLevel = element.GetAttribute("LevelName");
    } else if (section == "GameObjects/Group" && name == "Object") {
        // The section guarantees that a group was read before.
        mGroups.back().entries.push_back(ISpyEntry { prefix + element.GetAttribute("name") });
        ++totalCount;
    }
}

void CISpyObjList::ReadProperty(const DataFileReader& reader, const Fw::XMLElement& element)
{
    const std::string& name = element.mValue;
    const auto readColor = [&element](Tesk::Color& color) {
        // The channels start from the current colour, so one that the parser leaves unwritten
        // keeps its value. The start position below begins from 0, 0 instead.
        int channels[4] = { color.r, color.g, color.b, color.a };
        ParseIntList(element.GetAttribute("rect"), channels, 4);
        color = Tesk::Color(channels[0], channels[1], channels[2], channels[3]);
    };
    if (name == "GUI_ISPY_StartPos") {
        int point[2] = { 0, 0 };
        ParseIntList(element.GetAttribute("point"), point, 2);
        mStartPos = Fw::TPoint<int>(point[0], point[1]);
    } else if (name == "GUI_ISPY_DX") {
        // The current value goes in as the fallback, here and for the two counts below.
        mCellWidth = StringToIntDefault(element.GetAttribute("int"), mCellWidth);
    } else if (name == "GUI_ISpyRow") {
        mRowCount = StringToIntDefault(element.GetAttribute("int"), mRowCount);
    } else if (name == "GUI_ISpyCol") {
        mColumnCount = StringToIntDefault(element.GetAttribute("int"), mColumnCount);
    } else if (name == "GUI_ISpyOrdinaryColor") {
        readColor(mOrdinaryColor);
    } else if (name == "GUI_ISpyComplexColor") {
        readColor(mComplexColor);
    } else if (name == "GUI_ISpyFontName") {
        mFontId = element.GetAttribute("text");
        FetchFont(mFontId, reader.GetPath());
    }
}

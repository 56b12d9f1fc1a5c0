/*
 * Reads the game's steps, its locations and its settings from XML files and can write the result
 * to the log. A load runs in a fixed order: the check for extra content sets a flag, and the
 * reading of steps then uses that flag to drop extra-play steps. Each location step also has its
 * description loaded into a separate list, and the two are tied together only by name. One that
 * cannot be loaded leaves a step without a description.
 */
#include "game/Settings/GameStructure.h"

#include "game/App/GameApp.h"
#include "game/App/LocalizedDir.h"
#include "game/Misc/DataFileReader.h"
#include "game/Settings/GameSettings.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"

#include <algorithm>

namespace {

void Note(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}

// The engine's report for a game structure that names one step twice, then the request to quit:
// the steps could not be told apart in the player's saved progress.
void ReportDuplicateSteps()
{
    {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "GameStructure.xml -> 2 or more the same names";
        Debug::MsgBox("DBG_MSGBOX", {}, false);
    }
    if (GameApp* app = GameApp::Instance())
        app->Quit();
}

// Works on a copy of the process-wide record, so values the file does not give survive, and
// publishes the copy only if the file could be opened.
void ReadSettings(const std::string& path)
{
    GameSettings settings = GameSettings::Current();
    if (settings.Load(path))
        GameSettings::SetCurrent(settings);
    else
        DataFileReader::ReportMissing(path, "the game settings stay as they were");
}

std::string Quoted(const std::string& text)
{
    return '"' + text + '"';
}

} // namespace

int GameStructure::Load(const std::string& folder)
{
    Clear();
    // Clear leaves the fault alone, so it is emptied here; otherwise an earlier load's fault would
    // outlive a reading that ends early on a duplicate name.
    mFault.clear();
    ReadExtraContent();
    // The folder is joined as plain text and must end with its separator: "data/" gives
    // "data/Settings.xml", but "data" gives "dataSettings.xml".
    ReadSettings(folder + "Settings.xml");
    ReadSteps(folder + "GameStructure.xml", folder);
    return static_cast<int>(mSteps.size());
}

void GameStructure::Clear()
{
    mSteps.clear();
    mLocations.clear();
    mExtraContent = false;
}

const LocationInfo* GameStructure::FindLocation(const std::string& name) const
{
    const auto found = std::find_if(
        mLocations.begin(), mLocations.end(), [&](const LocationInfo& l) { return l.Name == name; });
    // The pointer leads into the list itself, so it holds while locations are added but not after
    // Clear or another Load.
    return found == mLocations.end() ? nullptr : &*found;
}

LocationInfo* GameStructure::FindLocation(const std::string& name)
{
    // Casting const away is sound because this overload runs only on a non-const object.
    return const_cast<LocationInfo*>(static_cast<const GameStructure&>(*this).FindLocation(name));
}

void GameStructure::ReadExtraContent()
{
    DataFileReader file(GetLocalizedDir() + "!ce/CollectorsEdition.xml");
    if (!file.Open()) {
        Note("No extra content (\"" + file.GetPath() + "\" not found)");
        return;
    }
    // The file's presence is the switch; what it holds only gives the paths.
    mExtraContent = true;
    // If no CollectorsEdition root turns up, both paths keep what an earlier load gave them, since
    // Clear does not empty them.
    Fw::XMLElement element;
    while (file.NextStart(element)) {
        if (element.mSection.GetDepth() == 0 && element.mValue == "CollectorsEdition") {
            file.CheckAttributes(element, { "SG_Path", "CE_Path" });
            mStrategyGuidePath = element.GetAttribute("SG_Path");
            mExtraContentPath = element.GetAttribute("CE_Path");
        } else {
            file.ReportUnknown(element);
        }
    }
}

void GameStructure::ReadSteps(const std::string& path, const std::string& folder)
{
    DataFileReader file(path);
    file.LeaveFaultToCaller();
    if (!file.Open()) {
        file.Report("not found: the game has no steps");
        mFault = Quoted(ShownPath(path)) + ": not found";
        return;
    }
    Fw::XMLElement element;
    while (file.NextStart(element)) {
        const std::string section = element.mSection.GetPath();
        const bool location = element.mValue == "Location";
        if (section.empty() && element.mValue == "GameStructure")
            continue;
        if (section != "GameStructure" || (!location && element.mValue != "Parallax")) {
            file.ReportUnknown(element);
            continue;
        }
        file.CheckAttributes(element, { "path", "collectors_edition" });
        // Only the exact text "true" marks extra play; "1" or "True" makes an ordinary step.
        GameStructureStep step { location ? GameStructureStep::kLocation : GameStructureStep::kParallax,
            element.GetAttribute("collectors_edition") == "true", element.GetAttribute("path") };
        // Dropped before the checks below, so without the extra content such a step may lack a
        // path or repeat a name without ending the load.
        if (step.ExtraPlay && !mExtraContent)
            continue;
        if (step.Name.empty()) {
            file.Report(element, "a step without \"path\" is skipped");
            continue;
        }
        // The kind is not compared: a location and a cut-scene of the same name clash too.
        if (std::any_of(mSteps.begin(), mSteps.end(),
                [&](const GameStructureStep& s) { return s.Name == step.Name; })) {
            file.Report(element, "a second step named " + Quoted(step.Name));
            ReportDuplicateSteps();
            // The steps read so far stay, and the fault stays empty.
            return;
        }
        // A location that cannot be read keeps its step: the game stops there, with a word to the
        // player, instead of passing over it to the steps after it.
        if (location) {
            // The number passed is the list's size before the insertion. If the second of three
            // locations cannot be read, it is removed again and the third also gets 1, so numbers
            // follow the list, not the steps.
            LocationInfo& info = mLocations.emplace_back(static_cast<int>(mLocations.size()));
            if (!info.Load(folder, step.Name)) {
                GameErrors::ReportError(Quoted(ShownPath(info.FilePath())) + " cannot be read: the location "
                        + Quoted(step.Name) + " cannot be played until the file is mended",
                    false);
                // Must come after the report, which still uses the reference to this entry.
                mLocations.pop_back();
            }
        }
        mSteps.push_back(std::move(step));
    }
    // Steps read before a fault are kept, so a filled list alone does not show that the file was
    // read whole.
    mFault = file.GetFault();
    if (mSteps.empty())
        file.Report("holds no step of the game");
}

void GameStructure::Log() const
{
    GameSettings::Current().Log();
    Note(mExtraContent ? "Extra content: strategy guide " + Quoted(mStrategyGuidePath) + ", extra play "
                + Quoted(mExtraContentPath)
                       : "Extra content: none");
    // Counts steps from 1, including locations without a description, so it can differ from a
    // location's own index.
    int number = 0;
    for (const GameStructureStep& step : mSteps) {
        Note("Game step " + std::to_string(++number) + ": "
            + (step.Kind == GameStructureStep::kLocation ? "location " : "cut-scene ") + Quoted(step.Name)
            + (step.ExtraPlay ? " (extra play)" : ""));
    }
    for (const LocationInfo& info : mLocations) {
        Note("Location " + std::to_string(info.Index) + " " + Quoted(info.Name) + ": cut-scene "
            + Quoted(info.Parallax) + ", music " + Quoted(info.AmbientMusic) + ", award music "
            + Quoted(info.AwardMusic)
            + StrFormat(", ambient start delay %g s, pause %g s, %zu ambient lists", info.AmbientStartDelay,
                info.AmbientPause, info.AmbientLists.size()));
        for (const LocationLevelEntry& level : info.Levels) {
            Note("Location " + Quoted(info.Name) + " level " + Quoted(level.Path)
                + (level.Popup ? ": popup" : ": normal") + (level.ISpy ? ", hidden objects" : "")
                + (level.CanClick ? ", can click" : "")
                + (level.AmbientListId.empty() ? "" : ", ambient list " + Quoted(level.AmbientListId)));
        }
    }
}

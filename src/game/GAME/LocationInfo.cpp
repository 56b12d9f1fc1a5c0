/*
 * Turns a location's "Location.xml" into a filled LocationInfo and loads the location's string
 * table along the way. Load sets the name and folder first, because the file path and the string
 * table's path are built from them, then hands itself to a LocationFileReader that takes the start
 * elements one by one and sorts them by position and name. The reader writes straight into the
 * info, so what was read before a fault stays. Doubtful values are reported and reading goes on;
 * links between levels and ambient lists are checked only after the last element.
 */
#include "game/GAME/LocationInfo.h"

#include "game/App/GameErrors.h"
#include "game/App/LocalizedDir.h"
#include "game/Misc/DataFileReader.h"
#include "game/Misc/GameHelpers.h"
#include "game/Settings/GameSettings.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/resources/XmlParser.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

std::string MusicPath(const std::string& name)
{
    // An empty name stays empty, so that "no music" does not turn into the bare folder "music/".
    // Unlike ReadTrack, this adds no extension.
    return name.empty() ? name : "music/" + name;
}

// A number of seconds from attribute name; absent, not a decimal number or negative: fallback,
// the last two with a log line.
float ReadSeconds(const DataFileReader& file, const Fw::XMLElement& element, const char* name, float fallback)
{
    if (element.mAttributes.count(name) == 0)
        return fallback;
    const std::string& text = element.GetAttribute(name);
    float value = 0;
    // The finite test is needed beside the sign test, since a NaN is not below zero and would
    // pass. Zero is accepted: "0" gives no delay, while "-2" gives the fallback.
    if (!TryStringToFloat(text, value) || !std::isfinite(value) || value < 0) {
        GameErrors::ReportError(ShownPath(file.GetPath()) + " (line " + std::to_string(file.GetLine())
                + "): " + element.mValue + " " + name + " \"" + text
                + "\" is no number of seconds: the game setting is taken",
            false);
        return fallback;
    }
    return value;
}

// Works for one reading of one file: it only borrows the info and the file, which must both
// outlive it.
class LocationFileReader {
public:
    LocationFileReader(LocationInfo& info, DataFileReader& file)
        : mInfo(info)
        , mFile(file)
    {
    }

    // False when the file holds no "Location" element.
    bool Read()
    {
        Fw::XMLElement element;
        while (mFile.NextStart(element))
            Take(element);
        if (!mLocationRead) {
            mFile.Report("holds no \"Location\" element");
            return false;
        }
        // Must wait for the end of the loop: "AmbientLists" stands beside "Location", not inside
        // it, so a list may come after the levels that name it.
        CheckLevels();
        return true;
    }

private:
    // Element and position are compared exactly; a known name elsewhere is skipped.
    void Take(const Fw::XMLElement& element)
    {
        // The section is the path of the enclosing elements, empty at the top: a "Level" is taken
        // inside "Location/Levels" but reported as unknown directly under "Location".
        const std::string section = element.mSection.GetPath();
        const std::string& name = element.mValue;
        if (section.empty() && name == "Location") {
            ReadLocation(element);
        } else if (section == "Location/Levels" && name == "Level") {
            ReadLevel(element);
        } else if (section == "AmbientLists" && name == "List") {
            mFile.CheckAttributes(element, { "id" });
            // The list starts without tracks; the "Track" elements inside it are added by
            // ReadTrack as they come.
            mInfo.AmbientLists.push_back(AmbientList { element.GetAttribute("id"), {}, 0 });
        } else if (section == "AmbientLists/List" && name == "Track") {
            // The last branch lets the two plain containers, "AmbientLists" and "Location/Levels",
            // pass without a report, as they hold nothing to read themselves.
            ReadTrack(element);
        } else if (!(section.empty() && name == "AmbientLists")
            && !(section == "Location" && name == "Levels")) {
            mFile.ReportUnknown(element);
        }
    }

    void ReadLocation(const Fw::XMLElement& element)
    {
        mFile.CheckAttributes(
            element, { "parallax", "amb_music", "awardt_music", "amb_start_delay", "amb_pause" });
        const GameSettings settings = GameSettings::Current();
        mInfo.Parallax = element.GetAttribute("parallax");
        mInfo.AmbientMusic = MusicPath(element.GetAttribute("amb_music"));
        mInfo.AwardMusic = MusicPath(element.GetAttribute("awardt_music"));
        mInfo.AmbientStartDelay
            = ReadSeconds(mFile, element, "amb_start_delay", settings.AmbientTrackStartDelay);
        mInfo.AmbientPause = ReadSeconds(mFile, element, "amb_pause", settings.AmbientTrackPause);
        mLocationRead = true;
        // The table's file name comes from the location's name, not from an attribute. A table
        // already present is kept.
        if (!mInfo.Strings)
            mInfo.LoadStringTable(GetLocalizedDir() + "strings/" + mInfo.Name + ".str.xml");
    }

    void ReadLevel(const Fw::XMLElement& element)
    {
        mFile.CheckAttributes(element, { "path", "popup", "can_click", "i_spy", "ambient_list" });
        LocationLevelEntry level;
        level.Path = element.GetAttribute("path");
        level.AmbientListId = element.GetAttribute("ambient_list");
        // popup and i_spy count by being there, whatever their value, so popup="false" still makes
        // a popup; can_click must read exactly "true".
        level.Popup = element.mAttributes.count("popup") != 0;
        level.CanClick = element.GetAttribute("can_click") == "true";
        level.ISpy = element.mAttributes.count("i_spy") != 0;
        if (level.Path.empty())
            mFile.Report(element, "a level without \"path\" has no name and no folder");
        else if (std::any_of(mInfo.Levels.begin(), mInfo.Levels.end(),
                     [&](const LocationLevelEntry& l) { return l.Path == level.Path; }))
            mFile.Report(element, "a second level named \"" + level.Path + "\"");
        // A level with an empty or repeated path is reported but still added, so the entries keep
        // the file's order and count.
        mInfo.Levels.push_back(std::move(level));
    }

    void ReadTrack(const Fw::XMLElement& element)
    {
        mFile.CheckAttributes(element, { "path" });
        const std::string& path = element.GetAttribute("path");
        if (path.empty())
            return mFile.Report(element, "a track without \"path\" is skipped");
        // The track belongs to the list opened last. back() is valid because Take comes here only
        // inside a "List", which has just been added. The path "rain" becomes "music/rain.ogg".
        mInfo.AmbientLists.back().Tracks.push_back("music/" + path + ".ogg");
    }

    // Levels that name an ambient list the file does not hold play none; say so.
    void CheckLevels() const
    {
        std::set<std::string> ids;
        for (const AmbientList& list : mInfo.AmbientLists)
            ids.insert(list.Id);
        for (const LocationLevelEntry& level : mInfo.Levels) {
            // An empty id means the level wants no list and is no error.
            if (!level.AmbientListId.empty() && ids.count(level.AmbientListId) == 0)
                mFile.Report("level \"" + level.Path + "\" names the ambient list \"" + level.AmbientListId
                    + "\", which the file does not hold");
        }
        // Without a level the location would open empty, with nothing to play: a content error
        // the player is shown.
        if (mInfo.Levels.empty())
            GameErrors::ReportError("\"" + ShownPath(mFile.GetPath()) + "\": names no level: the location \""
                    + mInfo.Name + "\" has nothing to play",
                false);
    }

    LocationInfo& mInfo;
    DataFileReader& mFile;
    bool mLocationRead = false;
};

} // namespace

LocationInfo::LocationInfo(int index)
    : Index(index)
{
}

bool LocationInfo::Load(const std::string& baseFolder, const std::string& name)
{
    Name = name;
    Directory = baseFolder + name;
    // Only the end of name is looked at: "cave" gives a folder ending in "cave\", while "cave/" is
    // left as it is.
    if (!name.ends_with('\\') && !name.ends_with('/'))
        Directory += '\\';
    DataFileReader file(FilePath());
    if (!file.Open())
        return false;
    const bool read = LocationFileReader(*this, file).Read();
    // Copied even when Read fails, so the caller can learn the reason. If the file does not open,
    // Fault is not touched.
    Fault = file.GetFault();
    return read;
}

void LocationInfo::LoadStringTable(const std::string& fileName)
{
    if (Strings)
        return;
    // The table exists before the file is opened, so after this call Strings is set even if the
    // file is missing. It also means that a failed load is not tried again.
    Strings = std::make_shared<StringTable>();
    Fw::XMLParser parser;
    if (!parser.OpenFile(fileName)) {
        DataFileReader::ReportMissing(fileName, "the location's texts show their keys until it is there");
        return;
    }
    if (!Strings->Load(parser)) {
        std::string problem = "is no readable string table";
        // The line and the parser's text are added only when the XML itself is broken; a table
        // refused for another reason gets the general words alone.
        if (parser.HasFailed())
            problem += " (line " + std::to_string(parser.GetCurrentLineNum()) + ": " + parser.GetErrorText()
                + ")";
        GameErrors::ReportError(
            '"' + ShownPath(fileName) + "\": " + problem + ": the texts before the fault are kept", false);
    }
}

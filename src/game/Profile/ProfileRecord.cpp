/*
 * Keeps a player's record in memory and moves it to and from an archive through one field list.
 * ProfileRecord::Serialize walks the same tags in both directions, so a loading archive fills the
 * members and a saving or dumping one reads them. The settings come first and can stop the whole
 * list; the progress follows, and there only the belt packs and the locations can turn the answer
 * to false. Location and level records are looked up by name and added on demand.
 */
#include "game/Profile/ProfileRecord.h"

#include "game/Profile/CountedNumbers.h"
#include "velk/_tesk/archive/FieldList.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

namespace {

// "AutoHideBeltpacks": the count, then the numbers. Loading a text that holds no count keeps the
// member, as for any progress value that cannot be read; a count past the numbers the text holds
// answers false (logged). Saving and dumping answer true.
bool SerializeAutoHideBeltpacks(VFS::IOArchive& archive, std::vector<int>& packs)
{
    // Only loading has to compare the count with the numbers; otherwise the vector itself supplies
    // both.
    if (!archive.IsLoading()) {
        VFS::SerializeTag(archive, "AutoHideBeltpacks", packs);
        return true;
    }
    if (!archive.Tag("AutoHideBeltpacks")) {
        return true;
    }
    std::string text;
    VFS::SerializeValue(archive.GetValueStream(), text);
    // The text is parsed into a separate vector, so packs is replaced only when the list is whole.
    // A text that announces 3 packs and holds 2 numbers leaves packs as it was and answers false.
    std::vector<std::int32_t> numbers;
    long long count = 0;
    switch (ReadCountedNumbers(text, 1, numbers, &count)) {
    case CountedNumbers::Whole:
        packs.assign(numbers.begin(), numbers.end());
        return true;
    case CountedNumbers::NoCount:
        return true;
    case CountedNumbers::CountPastNumbers:
        break;
    }
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Saved state " << ShownPath(archive.GetName())
                            << ": AutoHideBeltpacks announces " << count << " belt packs and holds "
                            << numbers.size() << "\n";
    return false;
}

} // namespace

ProfileProgress::ProfileProgress()
{
    Reset();
}

void ProfileProgress::Reset()
{
    HintPercent = 100;
    Difficulty = -1;
    TutorialDone = false;
    AutoHideBeltpacks.clear();
    Scenes.clear();
    Photos.clear();
    DiaryPages.clear();
    LocationResults.clear();
}

LocationRecord& ProfileProgress::GetLocationRecord(const std::string& locationName)
{
    return FindOrAddRecord(LocationResults, locationName);
}

LevelRecord& ProfileProgress::GetLevelRecord(const std::string& locationName, const std::string& levelName)
{
    return GetLocationRecord(locationName).GetLevelRecord(levelName);
}

ProfileRecord::ProfileRecord(std::string name)
    : PlayerOptions(std::move(name))
{
    // Percent, where the options start on another scale.
    SoundVolume = 100;
    MusicVolume = 50;
}

bool ProfileRecord::Serialize(VFS::IOArchive& archive)
{
    std::int32_t version = kVersion;
    // The chain stops at the first failure, and what was read before it stays, so a record refused
    // after its Name is partly overwritten. The version is compared before any member is touched;
    // on saving that comparison holds, as version starts as kVersion.
    const bool header = VFS::SerializeTag(archive, "Version", version) && version == kVersion
        && VFS::SerializeTag(archive, "Name", Name) && VFS::SerializeTag(archive, "MusicVolume", MusicVolume)
        && VFS::SerializeTag(archive, "SoundVolume", SoundVolume)
        && VFS::SerializeTag(archive, "CustomCursors", CustomCursors)
        && VFS::SerializeTag(archive, "FullScreen", FullScreen)
        && VFS::SerializeTag(archive, "AspectCorrected", AspectCorrected)
        && VFS::SerializeTag(archive, "Mute", Mute) && VFS::SerializeTag(archive, "InGameTime", InGameTime)
        && VFS::SerializeTag(archive, "CE_Enabled", CE_Enabled)
        && VFS::SerializeTag(archive, "CE_AskExtraPlay", CE_AskExtraPlay)
        && VFS::SerializeTag(archive, "FirstStart", FirstStart);
    if (!header) {
        return false;
    }
    // No tag carries this mode, so a record that is loaded again would otherwise keep the value
    // from its earlier use.
    if (archive.IsLoading()) {
        ExtraPlayMode = false;
    }
    VFS::SerializeKeyBool(archive, "TutorialDone", Progress.TutorialDone, false);
    VFS::SerializeTag(archive, "HintPercent", Progress.HintPercent);
    VFS::SerializeTag(archive, "Difficulty", Progress.Difficulty);
    // The result is held back until the end, so the lists that follow are still gone through.
    const bool packsWhole = SerializeAutoHideBeltpacks(archive, Progress.AutoHideBeltpacks);
    VFS::SerializeStringList(archive, Progress.Photos, "PhotoPath", "Photos");
    VFS::SerializeStringList(archive, Progress.DiaryPages, "DiaryPages", "Page");
    VFS::SerializeStringList(archive, Progress.Scenes, "Scene", "Scenes");
    bool locationsEnded = false;
    VFS::SerializeNamedRecordList(
        archive, Progress.LocationResults, "LocationResult", "LocationResults", &locationsEnded);
    if (locationsEnded) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "Saved state " << ShownPath(archive.GetName())
                                << ": a location cannot be read whole; the profile is refused\n";
    }
    return packsWhole && !locationsEnded;
}

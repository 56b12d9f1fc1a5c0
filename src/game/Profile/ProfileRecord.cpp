#include "game/Profile/ProfileRecord.h"

#include "velk/_tesk/archive/FieldList.h"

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
    if (archive.IsLoading()) {
        ExtraPlayMode = false;
    }
    VFS::SerializeKeyBool(archive, "TutorialDone", Progress.TutorialDone, false);
    VFS::SerializeTag(archive, "HintPercent", Progress.HintPercent);
    VFS::SerializeTag(archive, "Difficulty", Progress.Difficulty);
    VFS::SerializeTag(archive, "AutoHideBeltpacks", Progress.AutoHideBeltpacks);
    VFS::SerializeStringList(archive, Progress.Photos, "PhotoPath", "Photos");
    VFS::SerializeStringList(archive, Progress.DiaryPages, "DiaryPages", "Page");
    VFS::SerializeStringList(archive, Progress.Scenes, "Scene", "Scenes");
    VFS::SerializeNamedRecordList(archive, Progress.LocationResults, "LocationResult", "LocationResults");
    return true;
}

/*
 * Gives the rest of the game plain functions over the current player's record, which the
 * process-wide manager picks at each call. Setters compare first and take the record through
 * GetCurrentProfileForWrite only when the value differs, so that the Changed mark, which
 * AutosaveProfile acts on, is set by real changes. IsSceneFinished and IsLevelCompleted are the
 * exceptions: they answer a question and still mark the record.
 */
#include "game/Profile/ProfileServices.h"

#include "game/Profile/PlayTimeClock.h"
#include "game/Profile/ProfileManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The pointer is used without a test, so a manager must exist. SetProfileSavingEnabled may run
// without one and therefore asks GetProfileManager itself.
ProfileManager& Manager()
{
    return *GetProfileManager();
}

// Cuts off the fraction, so 0.555 becomes 55. Nothing is clamped: v has to lie within 0..1 for the
// result to be a percentage.
std::uint16_t Percent(float v)
{
    return static_cast<std::uint16_t>(static_cast<std::int64_t>(std::trunc(v * 100.0f)));
}

// A member of the record or of its options part.
template <class T, class Part> void Store(T Part::*member, T value)
{
    // Compares through the reading accessor first: setting 0.5 while 50 is stored leaves the
    // record unmarked and causes no save.
    if (GetCurrentProfile().*member != value) {
        GetCurrentProfileForWrite().*member = value;
    }
}

} // namespace

ProfileRecord& GetCurrentProfile()
{
    return Manager().GetCurrentRecord();
}

ProfileRecord& GetCurrentProfileForWrite()
{
    ProfileRecord& record = GetCurrentProfile();
    record.Changed = true;
    return record;
}

std::string GetCurrentProfileName()
{
    return GetCurrentProfile().Name;
}

int SelectProfileByIndex(int index)
{
    return Manager().SelectProfileByIndex(index);
}

int AccumulatePlayTime()
{
    AddPlayTime(GetCurrentProfile(), CalendarSeconds());
    return 0;
}

float GetProfileSoundVolume()
{
    return GetCurrentProfile().SoundVolume / 100.0f;
}

float GetProfileMusicVolume()
{
    return GetCurrentProfile().MusicVolume / 100.0f;
}

void SetProfileSoundVolume(float v)
{
    Store(&ProfileRecord::SoundVolume, Percent(v));
}

void SetProfileMusicVolume(float v)
{
    Store(&ProfileRecord::MusicVolume, Percent(v));
}

bool IsProfileFullScreen()
{
    return GetCurrentProfile().FullScreen;
}

void SetProfileFullScreen(bool b)
{
    Store(&ProfileRecord::FullScreen, b);
}

bool IsProfileCustomCursors()
{
    return GetCurrentProfile().CustomCursors;
}

void SetProfileCustomCursors(bool b)
{
    Store(&ProfileRecord::CustomCursors, b);
}

void SetProfileAspectCorrected(bool b)
{
    Store(&ProfileRecord::AspectCorrected, b);
}

bool IsSceneFinished(const std::string& stepName)
{
    const std::vector<std::string>& scenes = GetCurrentProfileForWrite().Progress.Scenes;
    return std::find(scenes.begin(), scenes.end(), stepName) != scenes.end();
}

void AddFinishedScene(const std::string& stepName)
{
    // Looks without marking the record; a step that is already listed is not added twice, so a
    // repeated call changes nothing.
    const std::vector<std::string>& scenes = GetCurrentProfile().Progress.Scenes;
    if (std::find(scenes.begin(), scenes.end(), stepName) == scenes.end()) {
        GetCurrentProfileForWrite().Progress.Scenes.push_back(stepName);
    }
}

bool IsLevelCompleted(const std::string& location, const std::string& level)
{
    return GetCurrentProfileForWrite().Progress.GetLevelRecord(location, level).completed;
}

void ResetLocationProgress(const std::string& location)
{
    ProfileProgress& progress = GetCurrentProfileForWrite().Progress;
    auto& locations = progress.LocationResults;
    const auto found = std::find_if(locations.begin(), locations.end(),
        [&location](const LocationRecord& r) { return r.Name == location; });
    // The finished step goes only together with a location record of the same name. The record is
    // erased last, after the search that still uses its name.
    if (found != locations.end()) {
        progress.Scenes.erase(
            std::remove(progress.Scenes.begin(), progress.Scenes.end(), location), progress.Scenes.end());
        locations.erase(found);
    }
    // These belong to the player as a whole and not to one location, so they are reset even when
    // the location had no record.
    progress.Photos.clear();
    progress.DiaryPages.clear();
    progress.TutorialDone = false;
    progress.HintPercent = 100;
}

void GetProfileNames(std::vector<std::string>& out)
{
    Manager().GetProfileNames(out);
}

std::string GetProfileFolder(const std::string& name)
{
    return Manager().GetProfileFolder(name);
}

void SetProfileSavingEnabled(bool enabled)
{
    // Without profiles there is no saving to switch.
    if (ProfileManager* manager = GetProfileManager())
        manager->SetProfileSavingEnabled(enabled);
}

ProfileRecord& AutosaveProfile()
{
    return Manager().AutosaveProfile();
}

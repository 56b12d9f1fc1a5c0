#pragma once

#include <string>
#include <vector>

class ProfileRecord;

// The current player's profile for the rest of the game, over the process-wide ProfileManager
// (valid while its holder lives). The current record is the current player's, or the manager's
// own default record while there is no player. Reading never flags the record; every write goes
// through GetCurrentProfileForWrite, which flags it as changed so that the next AutosaveProfile
// writes it. Volumes are percentages in the record and 0..1 here.

ProfileRecord& GetCurrentProfile();
ProfileRecord& GetCurrentProfileForWrite();
std::string GetCurrentProfileName();
int SelectProfileByIndex(int index);
// Credits the play time since the previous call to the current record; answers 0.
int AccumulatePlayTime();

float GetProfileSoundVolume();
float GetProfileMusicVolume();
// Stores v x 100 (truncated) when it differs from the stored percentage.
void SetProfileSoundVolume(float v);
void SetProfileMusicVolume(float v);
bool IsProfileFullScreen();
void SetProfileFullScreen(bool b);
bool IsProfileCustomCursors();
void SetProfileCustomCursors(bool b);
void SetProfileAspectCorrected(bool b);

// Whether the step of the game structure is finished; flags the record in every case.
bool IsSceneFinished(const std::string& stepName);
void AddFinishedScene(const std::string& stepName);
// The level record's completed flag; creates the location and level records when missing and
// flags the record in every case.
bool IsLevelCompleted(const std::string& location, const std::string& level);
// Starts the location again from scratch: forgets its record and its finished step, and empties
// the photos and diary pages, the tutorial flag and the hint meter.
void ResetLocationProgress(const std::string& location);

void GetProfileNames(std::vector<std::string>& out);
std::string GetProfileFolder(const std::string& name);
void SetProfileSavingEnabled(bool enabled);
ProfileRecord& AutosaveProfile();

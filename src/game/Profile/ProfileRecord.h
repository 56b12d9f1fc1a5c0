#pragma once

#include "game/App/PlayerOptions.h"
#include "game/Profile/LocationRecord.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace VFS {
class IOArchive;
} // namespace VFS

// The progress part of a player's profile.
class ProfileProgress {
public:
    ProfileProgress();

    // HintPercent 100, Difficulty -1, TutorialDone false, every list empty.
    void Reset();

    // The record of that location (exact, case-sensitive name), appended when there is none; the
    // reference stays valid while records are added.
    LocationRecord& GetLocationRecord(const std::string& locationName);
    // The level record inside that location's record; both are created when missing.
    LevelRecord& GetLevelRecord(const std::string& locationName, const std::string& levelName);

    std::uint32_t HintPercent = 100; // fill of the hint meter carried between locations
    std::int32_t Difficulty = -1; // -1 before the player chose
    bool TutorialDone = false;
    std::vector<int> AutoHideBeltpacks; // belt packs that hide themselves
    std::vector<std::string> Scenes; // finished steps of the game structure
    std::vector<std::string> Photos; // photos taken
    std::vector<std::string> DiaryPages; // diary pages found
    std::deque<LocationRecord> LocationResults; // one per visited location
};

// The record's "changed" mark. The location-loading thread marks the record while it builds the
// in-level screen, and the main thread marks and clears it meanwhile, so the mark is atomic; it is
// copied with its record by value.
class ProfileChangedFlag {
public:
    ProfileChangedFlag(bool value = true)
        : mValue(value)
    {
    }
    ProfileChangedFlag(const ProfileChangedFlag& other)
        : mValue(other.mValue.load())
    {
    }
    ProfileChangedFlag& operator=(const ProfileChangedFlag& other)
    {
        mValue = other.mValue.load();
        return *this;
    }
    ProfileChangedFlag& operator=(bool value)
    {
        mValue = value;
        return *this;
    }
    operator bool() const { return mValue; }

private:
    std::atomic<bool> mValue;
};

// Everything the game keeps for one player: name and options (PlayerOptions), extra-content flags,
// play time and progress. Stored signed in "<id>.xml" in the user-data folder (ProfileFile.h).
class ProfileRecord : public PlayerOptions {
public:
    static constexpr std::int32_t kVersion = 41;

    // The defaults: volumes 100 (sound) and 50 (music) percent, custom cursors as the application
    // property "CustomCursors" says (on without it), extra-play question on, first start, progress
    // reset, and Changed set.
    explicit ProfileRecord(std::string name = std::string());

    // The field list: "Version" (41, required on loading), the settings and the flags, chained so
    // that the first member that fails ends it with false; then the progress, whose results do not
    // fail the record, but for two damages that would lose progress and have the next save write
    // the loss over the file: a count in AutoHideBeltpacks that announces more entries than follow
    // it, and a location whose BeltPackItems cannot be read whole (no count, or a count past its
    // entries), which would be read without its levels and end the list of locations. Loading
    // answers false for them, so that the file is refused whole and set aside.
    bool Serialize(VFS::IOArchive& archive);

    bool CE_Enabled = false; // the extra chapter is open to this player
    bool ExtraPlayMode = false; // not saved; playing the extra chapter
    bool CE_AskExtraPlay = true; // the play-mode choice is still offered
    ProfileProgress Progress;
    bool FirstStart = true; // no location entered yet
    std::uint32_t InGameTime = 0; // seconds
    ProfileChangedFlag Changed; // not saved; the record differs from its file
};

#pragma once

#include "game/Profile/AtomicFile.h"
#include "game/Profile/ProfileRecord.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VFS {
class IOArchive;
} // namespace VFS

// One line of the profile index: a player's name and the number of its file "<Id>.xml". PathText
// is the Path attribute as read: an entry left out (no usable number) is written back with it.
struct ProfileIndexEntry {
    std::string Name;
    std::int32_t Id = -1;
    std::string PathText;

    bool Serialize(VFS::IOArchive& archive);
};

// Owns every player's record, knows the current one, and reads and writes the profile files in the
// user-data folder: the index "Profiles.xml" and one signed file "<id>.xml" per player. Its own
// record, named kDefaultName, stands for the player while there is none.
//
// Files are replaced atomically (written to a temporary file and renamed); a player file or an
// index that cannot be read is moved aside with the suffix ".bad" and kept, never deleted, and the
// player is told where it went. A new player never takes the number of a file set aside, so the
// folder of that number (the player's photos) is kept with it. After a damaged index the players
// whose own files are intact are offered again.
//
// Threads: the main thread does all selection, creation, deletion and saving. The location-loading
// thread reads and writes the current record while it builds the in-level screen; saving is switched
// off for that time (SetProfileSavingEnabled(false) by the loading thread as the screen's Init
// begins, true when the screen is attached or its Init fails), and while it is off nothing writes files or
// touches the records (autosaves return at once; creating, selecting, switching and deleting players are
// refused), so the loading thread's records are neither read nor moved meanwhile.
class ProfileManager : public ProfileRecord {
public:
    static constexpr const char* kDefaultName = "\\QUORVIN";
    // Ids in an index outside 0..kMaxId are refused.
    static constexpr std::int32_t kMaxId = 9999;

    // How a player's options reach the application (volumes, cursors, screen mode).
    using SettingsApplier = std::function<void(const ProfileRecord&)>;

    // indexFileName is below the user-data folder ("Profiles.xml"). Loads all profiles.
    explicit ProfileManager(const std::string& indexFileName, SettingsApplier applier = nullptr);

    // (Re)loads the index and every player file.
    void LoadAllProfiles();
    // 1 read, 0 absent or short (below 100 bytes) or invalid, -1 another version, -2 no file.
    int LoadProfileIndex();
    // Loads the player file at path into the record at index of Profiles.
    bool LoadProfileFile(const std::string& path, int index);
    // Writes the current player's file, and the index first with withIndex. True when everything
    // asked for was written (also when saving is off or there is no current player, as nothing
    // was asked for); false when a file could not be written (the old one stays).
    bool SaveProfiles(bool withIndex);
    // When the current record is changed: adds the play time, saves its file and clears Changed,
    // which stays set when the save failed, so that the next autosave tries again.
    ProfileRecord& AutosaveProfile();

    void CreateProfile(const std::string& name, bool select);
    void SelectOrCreateProfile(const std::string& name);
    void SwitchToProfile(const std::string& name);
    void DeleteProfile(const std::string& name);
    void DeleteProfileAndSave(const std::string& name);
    void SetProfileSavingEnabled(bool enabled) { SavingEnabled = enabled; }
    bool IsSavingEnabled() const { return SavingEnabled; }

    // The number of players when index is at or beyond it (nothing changes); otherwise makes that
    // player current, applying its options when it was not current, and answers index.
    int SelectProfileByIndex(int index);
    ProfileRecord& GetCurrentRecord();
    void GetProfileNames(std::vector<std::string>& out) const;
    // The player's own folder, user-data folder + id + "/"; empty when no entry has that name.
    std::string GetProfileFolder(const std::string& name) const;

    std::deque<ProfileRecord> Profiles; // in index order; references stay valid while players are added
    std::int32_t CurrentIndex = 0; // -1 after the last player was deleted
    std::string IndexPath;
    std::string CurrentName;
    std::atomic<bool> SavingEnabled { true };
    std::vector<ProfileIndexEntry> IndexEntries;

private:
    // Keeps the index's usable entries in IndexEntries. Each other one (no name, a Path that is no
    // player file number of this folder, or a name or number an earlier entry has) is reported once
    // (log, error list and box) and kept aside, to be written back unchanged after the usable ones: it is
    // never followed, and the player's record is not lost with it.
    void SortOutIndexEntries();
    bool SerializeIndex(VFS::IOArchive& archive);
    bool SaveIndex();
    std::string PlayerPath(std::int32_t id) const;
    std::int32_t NewId(const std::vector<bool>& taken) const;
    // False (logged) while saving is off: the loading thread works on the records.
    bool MayChangePlayers(const char* what) const;
    void ApplySettings(const ProfileRecord& record);
    // After a damaged index: every intact player file "<id>.xml" brings its player back (in the
    // order of the ids; a name met again is left out).
    void RecoverPlayers();
    // Logs why a save failed; the first failure of the session also tells the player, in a box
    // naming the folder and the system's reason, that progress cannot be saved.
    void ReportSaveFailure(const FileWriteError& error);

    std::string mUserDir;
    SettingsApplier mApplier;
    std::vector<ProfileIndexEntry> mLeftOutEntries;
    std::set<std::string> mReportedEntries; // the left-out entries told so far
    bool mIndexParsed = false;
    bool mSaveFailureShown = false;
};

// The process-wide manager; null outside the life of a ProfileManagerHolder.
ProfileManager* GetProfileManager();

// Creates the manager and publishes it; clears the pointer, then destroys the manager.
class ProfileManagerHolder {
public:
    explicit ProfileManagerHolder(
        const std::string& indexFileName, ProfileManager::SettingsApplier applier = nullptr);
    ~ProfileManagerHolder();
    ProfileManagerHolder(const ProfileManagerHolder&) = delete;
    ProfileManagerHolder& operator=(const ProfileManagerHolder&) = delete;

    ProfileManager& Get() { return *mManager; }

private:
    std::unique_ptr<ProfileManager> mManager;
};

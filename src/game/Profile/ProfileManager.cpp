/*
 * Keeps the list of players: an index that gives each name a file number, the records read from
 * the numbered files, and the current player, with the manager itself standing in as the record
 * when none is selected. Loading reads the index, sorts out its entries, reads the players' files,
 * drops those that fail and settles the selection. Saving brings the index in line first where
 * needed, because the entry supplies the number of the player's file. Outside the load loop,
 * records and entries are matched by name, not by position. While SavingEnabled is off, changes to
 * the players are refused and a save does nothing but still answers true.
 */
#include "game/Profile/ProfileManager.h"

#include "game/App/GameErrors.h"
#include "game/Profile/AtomicFile.h"
#include "game/Profile/PlayTimeClock.h"
#include "game/Profile/ProfileFile.h"
#include "platform/MessageBox.h"
#include "platform/NativeFs.h"
#include "velk/_tesk/archive/FieldList.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/SaverXml.h"
#include "velk/_tesk/archive/ValueText.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/ContentLimit.h"
#include "velk/core/AppPaths.h"
#include "velk/core/BoxCaption.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/app/AppBase.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

namespace {

ProfileManager* gProfileManager = nullptr;

// Index files shorter than this hold no players and are not parsed.
constexpr std::size_t kMinIndexBytes = 100;
// How many ".bad" copies of one file are kept side by side.
constexpr int kMaxBadCopies = 100;

void Log(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << "\n";
}

// A volume property (0..1) as a percentage, or fallback when the property is not there.
std::uint16_t VolumePercent(const char* name, std::uint16_t fallback)
{
    const Velk::AppProps* props = GetAppProps();
    const float* volume = props != nullptr ? props->Find<float>(name) : nullptr;
    // The clamp comes before the scaling: 0.5 gives 50, and 1.7 is cut to 1 and gives 100.
    return volume != nullptr ? static_cast<std::uint16_t>(std::clamp(*volume, 0.0f, 1.0f) * 100) : fallback;
}

bool FileExists(const std::string& path)
{
    return Plat::Access(path, 0);
}

// A box through the application's box path (which pauses the play time), or a plain one before
// the application exists.
void ShowBox(const std::string& text)
{
    if (Fw::AppBase* app = Fw::AppBase::Instance()) {
        app->ShowMessageBox(text, GetBoxCaption(), Plat::MsgButtons::Ok);
    } else {
        Plat::ShowMessageBox(text, GetBoxCaption(), Plat::MsgButtons::Ok);
    }
}

// "The profile 'Anna' is corrupted ...", or "The profiles 'Anna', 'Bob' and 'Dee' are corrupted
// ...", with the files set aside (one a line) and what to do.
std::string CorruptedPlayersText(const std::vector<std::string>& names, const std::string& movedTo)
{
    const bool one = names.size() == 1;
    std::string text = one ? "The profile " : "The profiles ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The test for the first name precedes the test for the last: a single name is both, and
        // the other order would put " and " in front of it.
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + ("'" + names[i] + "'");
    }
    text += one ? " is corrupted and cannot be played.\n" : " are corrupted and cannot be played.\n";
    if (!movedTo.empty()) {
        text += (one ? "Its file was set aside as:\n" : "Their files were set aside as:\n") + movedTo;
    }
    return text + "Please create a new profile.";
}

// Renames a file that cannot be used to "<path>.bad" (or ".bad1", ".bad2", ... when that is taken),
// so that the player's data is kept for a later look. Answers where it went, as the player's system
// writes it; empty when it stays.
std::string MoveAside(const std::string& path)
{
    // Takes the first free name from ".bad" over ".bad1" up to ".bad99". A rename that fails ends
    // the search at once; the next name is not tried.
    for (int n = 0; n < kMaxBadCopies; ++n) {
        const std::string target = path + ".bad" + (n == 0 ? std::string() : std::to_string(n));
        // On some systems std::rename replaces an existing target, so a name in use is passed over
        // here and not left for the rename to refuse.
        if (FileExists(target)) {
            continue;
        }
        if (std::rename(Plat::NativePath(path).c_str(), Plat::NativePath(target).c_str()) == 0) {
            Log("Profiles: " + ShownPath(path) + " was moved aside to " + ShownPath(target));
            return Plat::NativePath(target);
        }
        Log("Profiles: " + ShownPath(path) + " could not be moved aside");
        return std::string();
    }
    Log("Profiles: " + ShownPath(path) + " stays: too many copies set aside already");
    return std::string();
}

// The ids 0..kMaxId whose player file lies set aside in the folder ("<id>.xml.bad", ".bad1", ...).
std::vector<bool> SetAsideIds(const std::string& folder)
{
    std::vector<bool> ids(ProfileManager::kMaxId + 1, false);
    std::error_code error;
    // With the error_code forms, a folder that is missing or cannot be listed ends the loop and
    // gives no ids, where the other forms would throw.
    std::filesystem::directory_iterator entry(Plat::NativePath(folder), error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::size_t dot = name.find(".xml.bad");
        const std::string number = name.substr(0, dot);
        // Eight is the length of ".xml.bad": "12.xml.bad3" gives the number "12" and the copy "3".
        const std::string copy = dot == std::string::npos ? std::string() : name.substr(dot + 8);
        const auto digits = [](const std::string& text) {
            return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        // An empty copy passes digits, since all_of holds for no characters, and so plain
        // ".xml.bad" counts. An empty number needs its own test, because std::stoi throws on it.
        if (dot == std::string::npos || number.empty() || number.size() > 4 || !digits(number)
            || !digits(copy)) {
            continue;
        }
        ids[static_cast<std::size_t>(std::stoi(number))] = true;
    }
    return ids;
}

} // namespace

bool ProfileIndexEntry::Serialize(VFS::IOArchive& archive)
{
    if (archive.IsLoading()) {
        Name.clear();
        Id = -1;
        PathText.clear();
        if (archive.Attrib("Name")) {
            VFS::SerializeValue(archive.GetValueStream(), Name);
        }
        if (archive.Attrib("Path")) {
            // The text is kept even when it gives no usable number, so that an entry left out on
            // loading can be written back with the Path it had.
            VFS::SerializeValue(archive.GetValueStream(), PathText);
        }
        std::int32_t id = -1;
        // Only a number from 0 to kMaxId is taken over: a Path of "12" sets Id to 12, while "-3"
        // leaves it at -1.
        if (VFS::ReadWholeValue(PathText, id) && id >= 0 && id <= ProfileManager::kMaxId) {
            Id = id;
        }
        // An unusable entry is left out later; the entries after it are still read.
        return true;
    }
    const bool named = archive.SerializeKey("Name", Name, "");
    // An Id of -1 marks an entry that was left out, and its own text goes back into the file. A
    // usable entry writes its number instead.
    if (Id == -1) {
        archive.SerializeKey("Path", PathText, "");
    } else if (named) {
        archive.SerializeKey("Path", Id, -1);
    }
    return true;
}

ProfileManager::ProfileManager(const std::string& indexFileName, SettingsApplier applier)
    : ProfileRecord(kDefaultName)
    , mApplier(std::move(applier))
{
    // The manager is a record too. Its options are the source from which CreateProfile fills a new
    // player's record.
    FullScreen = true;
    MusicVolume = VolumePercent("MusicVolume", 50);
    SoundVolume = VolumePercent("SoundVolume", 100);
    const AppPaths* paths = GetAppPaths();
    mUserDir = VFS::AddSlash(VFS::Normalize(paths != nullptr ? paths->userDataDir : std::string(), ""));
    IndexPath = VFS::Normalize(mUserDir + indexFileName, "");
    // Comes last because it needs both paths set above. It may already show a box or call mApplier
    // while this constructor is still running.
    LoadAllProfiles();
}

bool ProfileManager::MayChangePlayers(const char* what) const
{
    if (SavingEnabled) {
        return true;
    }
    Log(std::string("Profiles: ") + what + " refused while a location is loading");
    return false;
}

void ProfileManager::ApplySettings(const ProfileRecord& record)
{
    if (mApplier) {
        mApplier(record);
    }
}

std::string ProfileManager::PlayerPath(std::int32_t id) const
{
    return mUserDir + std::to_string(id) + ".xml";
}

// The reference points into Profiles, so creating, deleting or reloading players can leave it
// dangling; fetch it anew after such a call. When CurrentIndex is out of range, such as -1, or 0
// with no players, the manager itself is the answer, and callers need no null check.
ProfileRecord& ProfileManager::GetCurrentRecord()
{
    if (CurrentIndex >= 0 && static_cast<std::size_t>(CurrentIndex) < Profiles.size()) {
        return Profiles[static_cast<std::size_t>(CurrentIndex)];
    }
    return *this;
}

bool ProfileManager::SerializeIndex(VFS::IOArchive& archive)
{
    VFS::SectionScope root(archive, "Profiles");
    std::int32_t version = kVersion;
    // Serves both directions: when saving, version still equals kVersion and the comparison holds;
    // when loading, it has been replaced by the number in the file.
    if (!root || !VFS::SerializeTag(archive, "Version", version) || version != kVersion) {
        return false;
    }
    if (!VFS::SerializeTag(archive, "CurrentName", CurrentName)) {
        return false;
    }
    // Without a current name the index ends here, and the list of players is neither written nor
    // read.
    if (CurrentName.empty()) {
        return true;
    }
    if (archive.IsLoading() || mLeftOutEntries.empty()) {
        VFS::SerializeRecordList(archive, IndexEntries, "Name", "Profiles");
        return true;
    }
    // The entries left out are appended to a copy, so that IndexEntries itself keeps only entries
    // with a usable Id.
    std::vector<ProfileIndexEntry> entries = IndexEntries;
    entries.insert(entries.end(), mLeftOutEntries.begin(), mLeftOutEntries.end());
    VFS::SerializeRecordList(archive, entries, "Name", "Profiles");
    return true;
}

// Answers 1 for an index that was read, 0 for one that is too short or damaged, -1 for one of
// another version and -2 for one that cannot be read. mIndexParsed tells the two cases of 0 apart,
// as it is set only when there were enough bytes to parse.
int ProfileManager::LoadProfileIndex()
{
    int result = 0;
    std::string bytes;
    if (!ReadWholeFile(IndexPath, bytes, VFS::kMaxContentFileBytes)) {
        result = -2;
    } else if (bytes.size() >= kMinIndexBytes) {
        mIndexParsed = true;
        std::istringstream in(bytes);
        // A damaged index is the players', not the content's: the caller says what it does about it.
        VFS::LoaderXml loader;
        loader.LeaveFaultToCaller();
        loader.Open(in, IndexPath);
        // Cleared only once there is something to parse: when the index is missing or too short,
        // the lists already in memory stay as they are.
        IndexEntries.clear();
        CurrentName.clear();
        if (SerializeIndex(loader)) {
            result = 1;
        } else {
            // Tell another version's index from a damaged one.
            std::istringstream again(bytes);
            VFS::LoaderXml versionOnly;
            versionOnly.LeaveFaultToCaller();
            versionOnly.Open(again, IndexPath);
            VFS::SectionScope root(versionOnly, "Profiles");
            std::int32_t version = kVersion;
            // Only a Version that was read and differs gives -1. A missing root or tag leaves 0
            // and counts as damage.
            if (root && VFS::SerializeTag(versionOnly, "Version", version) && version != kVersion) {
                result = -1;
            }
        }
    }
    if (result < 1) {
        // Without a usable index the current record counts as unchanged, so AutosaveProfile writes
        // nothing until something flags it again.
        GetCurrentRecord().Changed = false;
    }
    return result;
}

bool ProfileManager::LoadProfileFile(const std::string& path, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= Profiles.size()) {
        return false;
    }
    // ReadProfileFile expects a record that holds its defaults; LoadAllProfiles sees to that by
    // assigning fresh records before its loop.
    return ReadProfileFile(path, Profiles[static_cast<std::size_t>(index)]);
}

void ProfileManager::LoadAllProfiles()
{
    if (!MayChangePlayers("reloading the profiles")) {
        return;
    }
    // LoadProfileIndex sets this flag but does not clear it. Left over from an earlier load, it
    // would send an index that has since gone missing into the branch for damaged ones.
    mIndexParsed = false;
    const int result = LoadProfileIndex();
    mLeftOutEntries.clear();
    if (result == 1) {
        SortOutIndexEntries();
        // One fresh record for each entry, so record i belongs to entry i until the erase below
        // shifts the positions.
        Profiles.assign(IndexEntries.size(), ProfileRecord());
        std::vector<std::string> corrupted;
        std::string movedTo;
        for (std::size_t i = 0; i < IndexEntries.size(); ++i) {
            const std::string path = PlayerPath(IndexEntries[i].Id);
            if (!LoadProfileFile(path, static_cast<int>(i))) {
                // A player whose file is missing has nothing to set aside but is still named in
                // the message.
                if (FileExists(path)) {
                    const std::string target = MoveAside(path);
                    movedTo += target.empty() ? std::string() : target + "\n";
                }
                // The empty name marks the record for the erase below. The message takes the name
                // from the index, since the record may have been filled only in part.
                Profiles[i].Name.clear();
                corrupted.push_back(IndexEntries[i].Name);
            }
        }
        Profiles.erase(std::remove_if(Profiles.begin(), Profiles.end(),
                           [](const ProfileRecord& record) { return record.Name.empty(); }),
            Profiles.end());
        if (!corrupted.empty()) {
            ShowBox(CorruptedPlayersText(corrupted, movedTo));
        }
        if (!Profiles.empty()) {
            for (std::size_t i = 0; i < Profiles.size(); ++i) {
                // If no record has the name, CurrentIndex keeps its value from before the load and
                // the clamp brings it into range: with three players, 5 becomes 2 and -1 becomes
                // 0.
                if (Profiles[i].Name == CurrentName) {
                    CurrentIndex = static_cast<std::int32_t>(i);
                }
            }
            CurrentName.clear();
            CurrentIndex
                = std::clamp<std::int32_t>(CurrentIndex, 0, static_cast<std::int32_t>(Profiles.size()) - 1);
            // The index passed is already the current one, so this call only sets CurrentName
            // again; it applies no settings and leaves Changed alone.
            SelectProfileByIndex(CurrentIndex);
        } else {
            CurrentIndex = 0;
            CurrentName.clear();
        }
        if (!corrupted.empty()) {
            // SaveIndex drops the entries that have no record, so the next load does not report
            // the same players again.
            SaveProfiles(true);
        }
    } else if (mIndexParsed) {
        // A damaged index is reported; another version's index is set aside silently, so that a
        // new index never replaces it. The players' files stay where they are.
        const std::string movedTo = MoveAside(IndexPath);
        CurrentIndex = 0;
        CurrentName.clear();
        IndexEntries.clear();
        Profiles.clear();
        if (result == 0) {
            // Each intact player file still holds its player's name: those players come back.
            RecoverPlayers();
            std::string text = "The list of players is corrupted.\n";
            if (!movedTo.empty()) {
                text += "It was set aside as " + movedTo + "\n";
            }
            text += Profiles.empty() ? "Please create a new profile."
                                     : "The players found in their own files are offered again.";
            ShowBox(text);
            if (!Profiles.empty()) {
                // With the 0 set above, selecting player 0 would count as no change and return
                // early. From -1 it is a change, and the settings of the first player found are
                // applied.
                CurrentIndex = -1;
                SelectProfileByIndex(0);
                SaveProfiles(true);
            }
        }
    }
}

void ProfileManager::SortOutIndexEntries()
{
    // Each player has one file of its own: a later entry with the name or the number of an earlier
    // one is left out as well.
    std::vector<ProfileIndexEntry> usable;
    int position = 0;
    for (ProfileIndexEntry& entry : IndexEntries) {
        // Counts the entries left out as well, from 1, so the number in the message is the entry's
        // place in the list as it was read.
        ++position;
        // Compares with the entries kept so far, not with those left out. Given Anna 0, Bob 0 and
        // Bob 1, the second is left out for its number, and the third is kept because no kept
        // entry is named Bob.
        const auto earlier = [&usable](auto same) { return std::any_of(usable.begin(), usable.end(), same); };
        std::string why;
        // The order matters: an empty name or an Id of -1 is caught first, so the comparisons for
        // duplicates only see values that could be used.
        if (entry.Name.empty()) {
            why = "it has no Name";
        } else if (entry.Id == -1) {
            why = "its Path is no player file number (0 to " + std::to_string(kMaxId) + ")";
        } else if (earlier([&entry](const ProfileIndexEntry& e) { return e.Name == entry.Name; })) {
            why = "an earlier entry has its Name";
        } else if (earlier([&entry](const ProfileIndexEntry& e) { return e.Id == entry.Id; })) {
            why = "an earlier entry has its Path";
        }
        if (why.empty()) {
            usable.push_back(entry);
            continue;
        }
        // Short enough for one log line: the log keeps 256 characters of a message.
        const std::string text = IndexPath.substr(IndexPath.find_last_of("/\\") + 1) + ": player entry "
            + std::to_string(position) + " (Name=\"" + entry.Name + "\" Path=\"" + entry.PathText
            + "\") is left out and kept as it is: " + why;
        // Told once, whatever its place: the index is saved and read again whenever the player
        // switches players, and the entries left out then follow the usable ones.
        if (mReportedEntries.insert(entry.Name + '\n' + entry.PathText + '\n' + why).second) {
            Log("Profiles: " + text);
            GameErrors::ReportError(text, false);
        }
        // Makes Serialize write the original PathText, also for an entry whose number was valid
        // and merely taken by an earlier one.
        entry.Id = -1;
        mLeftOutEntries.push_back(entry);
    }
    IndexEntries = std::move(usable);
}

void ProfileManager::RecoverPlayers()
{
    // Ids are tried upwards, so when two files hold the same name, the one with the smaller number
    // wins and the other is passed over and stays on disk.
    for (std::int32_t id = 0; id <= kMaxId; ++id) {
        const std::string path = PlayerPath(id);
        if (!FileExists(path)) {
            continue;
        }
        ProfileRecord record;
        if (ReadProfileFile(path, record) && !record.Name.empty() && record.Name != kDefaultName
            && std::none_of(Profiles.begin(), Profiles.end(),
                [&record](const ProfileRecord& other) { return other.Name == record.Name; })) {
            Log("Profiles: " + record.Name + " found again in " + ShownPath(path));
            // The entry carries the number of the file just read. SaveIndex then finds the player
            // listed and does not ask NewId for another number.
            IndexEntries.push_back({ record.Name, id, {} });
            // The move stands last because the lines above still read record.Name.
            Profiles.push_back(std::move(record));
        }
    }
}

void ProfileManager::ReportSaveFailure(const FileWriteError& error)
{
    Log("Profiles: " + error.text);
    if (mSaveFailureShown) {
        return;
    }
    // Set before the box opens, so a save that fails while the box is still up goes to the log and
    // opens no second one.
    mSaveFailureShown = true;
    ShowBox("Your progress cannot be saved in the folder " + Plat::NativePath(mUserDir)
        + (error.reason.empty() ? "" : " (" + error.reason + ")")
        + "\nCheck that the disk has free space and that the folder may be written.");
}

// taken must hold kMaxId + 1 flags, one for each id. If 0 is taken, 1 has a ".bad" file and 2 has
// a player file, the answer is 3; -1 means that no number is left.
std::int32_t ProfileManager::NewId(const std::vector<bool>& taken) const
{
    // The smallest id that no entry uses and that has neither a file nor a file set aside: a file
    // left by another version's index or by a player whose entry was lost is never overwritten, and
    // the folder "<id>/" of a player whose file was set aside (its photos) stays that player's.
    const std::vector<bool> setAside = SetAsideIds(mUserDir);
    for (std::int32_t id = 0; id <= kMaxId; ++id) {
        const auto at = static_cast<std::size_t>(id);
        if (!taken[at] && !setAside[at] && !FileExists(PlayerPath(id))) {
            return id;
        }
    }
    return -1;
}

bool ProfileManager::SaveIndex()
{
    // Two passes bring the index in line with Profiles before it is written: entries without a
    // record go first, which frees their numbers in taken, and then records without an entry get
    // one.
    IndexEntries.erase(
        std::remove_if(IndexEntries.begin(), IndexEntries.end(),
            [this](const ProfileIndexEntry& entry) {
                return std::none_of(Profiles.begin(), Profiles.end(),
                    [&entry](const ProfileRecord& record) { return record.Name == entry.Name; });
            }),
        IndexEntries.end());
    std::vector<bool> taken(kMaxId + 1, false);
    for (const ProfileIndexEntry& entry : IndexEntries) {
        // Id is used as a position without a check. This relies on SortOutIndexEntries having
        // moved the entries with -1 out of IndexEntries.
        taken[static_cast<std::size_t>(entry.Id)] = true;
    }
    for (const ProfileRecord& record : Profiles) {
        const bool listed = std::any_of(IndexEntries.begin(), IndexEntries.end(),
            [&record](const ProfileIndexEntry& entry) { return entry.Name == record.Name; });
        if (listed) {
            continue;
        }
        const std::int32_t id = NewId(taken);
        if (id < 0) {
            Log("Profiles: no free file number for " + record.Name);
            return false;
        }
        // Marked at once: a second new player in the same save would otherwise get the same
        // number, as the first has no file yet that NewId could find.
        taken[static_cast<std::size_t>(id)] = true;
        IndexEntries.push_back({ record.Name, id, {} });
    }
    auto text = std::make_shared<std::ostringstream>();
    bool closed = false;
    std::string refused;
    {
        VFS::SaverXml saver(IndexPath, text, "ascii");
        SerializeIndex(saver);
        closed = saver.Close();
        refused = saver.GetErrorText();
    }
    if (!closed) {
        ReportSaveFailure({ refused.empty() ? ShownPath(IndexPath) + " could not be written" : refused, {} });
        return false;
    }
    FileWriteError error;
    if (!WriteFileAtomically(IndexPath, text->str(), &error)) {
        ReportSaveFailure(error);
        return false;
    }
    return true;
}

// Writes at most one player file, that of the current player. The index is written when withIndex
// asks for it or when the current player has no entry yet.
bool ProfileManager::SaveProfiles(bool withIndex)
{
    if (!SavingEnabled) {
        return true;
    }
    FileWriteError error;
    if (!MakeFolderOnDisk(mUserDir, &error)) {
        ReportSaveFailure(error);
        return false;
    }
    const bool hasCurrent = CurrentIndex >= 0 && static_cast<std::size_t>(CurrentIndex) < Profiles.size();
    // Reads Profiles at CurrentIndex without a check, so it may run only when hasCurrent is true;
    // the && below and the early return before the second call ensure that.
    auto entryOfCurrent = [this]() {
        const std::string& name = Profiles[static_cast<std::size_t>(CurrentIndex)].Name;
        return std::find_if(IndexEntries.begin(), IndexEntries.end(),
            [&name](const ProfileIndexEntry& entry) { return entry.Name == name; });
    };
    // A player not yet in the index gets its entry (and file number) first.
    if (withIndex || (hasCurrent && entryOfCurrent() == IndexEntries.end())) {
        if (!SaveIndex()) {
            return false;
        }
    }
    if (!hasCurrent) {
        return true;
    }
    // Searched again and not kept from above, because SaveIndex may have erased or added entries,
    // which invalidates iterators.
    const auto entry = entryOfCurrent();
    if (entry == IndexEntries.end()) {
        return false;
    }
    if (!WriteProfileFile(PlayerPath(entry->Id), Profiles[static_cast<std::size_t>(CurrentIndex)], &error)) {
        ReportSaveFailure(error);
        return false;
    }
    return true;
}

ProfileRecord& ProfileManager::AutosaveProfile()
{
    ProfileRecord& current = GetCurrentRecord();
    if (!SavingEnabled || !current.Changed) {
        return current;
    }
    // Reached only for a record that is already flagged. Time that passes over skipped autosaves
    // is not lost, because the clock still measures from the previous accumulation.
    AddPlayTime(current, CalendarSeconds());
    if (SaveProfiles(false)) {
        // After a failed save the flag stays set and the next autosave tries again. The time
        // credited above is not counted twice, since the clock was restarted with it.
        current.Changed = false;
    }
    return current;
}

void ProfileManager::CreateProfile(const std::string& name, bool select)
{
    if (name == kDefaultName || !MayChangePlayers("creating a player")) {
        return;
    }
    if (std::any_of(
            Profiles.begin(), Profiles.end(), [&name](const ProfileRecord& r) { return r.Name == name; })) {
        Log("Profiles: a player named " + name + " exists already");
        return;
    }
    ProfileRecord& record = Profiles.emplace_back(name);
    // The options come from the manager's own record, not from the player who is current. Nothing
    // is written here; SaveIndex gives the new player its entry and number later.
    record.CopyOptionsFrom(*this);
    if (select) {
        SelectProfileByIndex(static_cast<int>(Profiles.size()) - 1);
    } else {
        GetCurrentRecord().Changed = true;
    }
}

void ProfileManager::SelectOrCreateProfile(const std::string& name)
{
    for (std::size_t i = 0; i < Profiles.size(); ++i) {
        if (Profiles[i].Name == name) {
            SelectProfileByIndex(static_cast<int>(i));
            return;
        }
    }
    CreateProfile(name, true);
}

void ProfileManager::SwitchToProfile(const std::string& name)
{
    if (!MayChangePlayers("switching players")) {
        return;
    }
    SelectOrCreateProfile(name);
    // The save must come before the reload, which replaces Profiles with what the files hold and
    // would lose a new player not yet written. The index also carries CurrentName, by which the
    // reload finds the chosen player again.
    SaveProfiles(true);
    LoadAllProfiles();
}

void ProfileManager::DeleteProfile(const std::string& name)
{
    if (!MayChangePlayers("deleting a player")) {
        return;
    }
    const auto found = std::find_if(
        Profiles.begin(), Profiles.end(), [&name](const ProfileRecord& r) { return r.Name == name; });
    if (found == Profiles.end()) {
        return;
    }
    const std::int32_t held = CurrentIndex;
    Profiles.erase(found);
    const auto count = static_cast<std::int32_t>(Profiles.size());
    if (count > 0) {
        // Another player now stands at the current position: its options are applied.
        CurrentIndex = -1;
        // The position is kept where it still exists, else the one before it is taken: with three
        // players and the last one current, held is 2, two remain, and position 1 is selected.
        SelectProfileByIndex(held < count ? held : std::max(held - 1, 0));
    } else {
        // GetCurrentRecord now answers the manager itself, so the flag below is set on its own
        // record.
        CurrentIndex = -1;
    }
    GetCurrentRecord().Changed = true;
    const auto entry = std::find_if(IndexEntries.begin(), IndexEntries.end(),
        [&name](const ProfileIndexEntry& e) { return e.Name == name; });
    if (entry != IndexEntries.end()) {
        // The file goes at once, while the entry stays until SaveIndex drops it. The index
        // therefore has to be saved afterwards, as DeleteProfileAndSave does; otherwise the next
        // load finds an entry without a file and reports the player as corrupted.
        std::remove(Plat::NativePath(PlayerPath(entry->Id)).c_str());
    }
}

void ProfileManager::DeleteProfileAndSave(const std::string& name)
{
    DeleteProfile(name);
    SaveProfiles(true);
}

// Answers the index now selected, the number of players when index is out of range, or the
// unchanged CurrentIndex when the change is refused.
int ProfileManager::SelectProfileByIndex(int index)
{
    const auto count = static_cast<int>(Profiles.size());
    if (index < 0 || index >= count) {
        return count;
    }
    if (!MayChangePlayers("selecting a player")) {
        return CurrentIndex;
    }
    ProfileRecord& record = Profiles[static_cast<std::size_t>(index)];
    // Set even when the position stays the same, because LoadAllProfiles clears the name just
    // before it calls here.
    CurrentName = record.Name;
    // Settings are applied only on a change of position. A caller that has put another player at
    // the same position sets CurrentIndex to -1 first.
    if (index == CurrentIndex) {
        return index;
    }
    CurrentIndex = index;
    ApplySettings(record);
    record.Changed = true;
    return index;
}

void ProfileManager::GetProfileNames(std::vector<std::string>& out) const
{
    out.clear();
    for (const ProfileRecord& record : Profiles) {
        out.push_back(record.Name);
    }
}

std::string ProfileManager::GetProfileFolder(const std::string& name) const
{
    // Searches the index and not Profiles, because only the entry holds the number. A player
    // created but not yet saved has no entry and gets the empty string.
    for (const ProfileIndexEntry& entry : IndexEntries) {
        if (entry.Name == name) {
            return mUserDir + std::to_string(entry.Id) + "/";
        }
    }
    return std::string();
}

ProfileManager* GetProfileManager()
{
    return gProfileManager;
}

ProfileManagerHolder::ProfileManagerHolder(
    const std::string& indexFileName, ProfileManager::SettingsApplier applier)
    : mManager(std::make_unique<ProfileManager>(indexFileName, std::move(applier)))
{
    // Set only after the manager's constructor has returned, so GetProfileManager does not yet
    // answer this manager while the first load runs.
    gProfileManager = mManager.get();
}

ProfileManagerHolder::~ProfileManagerHolder()
{
    // The body runs before the member mManager is destroyed, so GetProfileManager already answers
    // null while the manager is being taken down.
    gProfileManager = nullptr;
}

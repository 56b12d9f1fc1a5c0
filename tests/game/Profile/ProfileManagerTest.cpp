/*
 * Runs the profile manager against real files in a temporary folder, with message boxes captured
 * and the log readable. A player has a number N, used for the file N.xml and for the folder N/,
 * and the index Profiles.xml maps names to numbers. Building a holder reads the index and the
 * players' files, so destroying one and starting another acts as a restart: many tests save
 * players in an inner block, damage the files, start again, then check names, boxes, files and
 * log. Boxes belong to the fixture and add up over the restarts of a test.
 */
#include "game/Profile/ProfileManager.h"

#include "ForgedProfile.h"
#include "game/Profile/ProfileFile.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "platform/fake/RecordingFileWrites.h"
#include "support/ScopedLog.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;

class ProfileManagerTest : public ::testing::Test {
protected:
    TestSupport::ScopedLog log { "ProfileManagerTest" };
    // Outlives the holders of a test, so its list is never emptied by a restart. Checks after a
    // second start therefore expect the earlier boxes too, or count from a number noted before.
    Plat::FakeMessageBox boxes;
    // Uses log, which has to be declared above it. The slash at the end lets the tests append a
    // file name directly, and it is part of the folder as the expected messages spell it.
    std::string dir = log.Dir().Str() + "/";
    // Counts the calls of the callback that Start hands to the holder; lastApplied has the name of
    // the record given to the latest one.
    int applied = 0;
    std::string lastApplied;

    // The callback captures the fixture, so a holder must not outlive the test; each is kept in a
    // local variable. The tests have one holder at a time, ended by its block or by reset() before
    // the next is started.
    std::unique_ptr<ProfileManagerHolder> Start()
    {
        return std::make_unique<ProfileManagerHolder>("Profiles.xml", [this](const ProfileRecord& record) {
            ++applied;
            lastApplied = record.Name;
        });
    }
    std::string Read(const std::string& name) { return TestSupport::ReadFile(dir + name); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir + name) << text; }
    // Gives the exact text of an index, blanks and line ends included, so it serves both to plant
    // one and to compare what was saved. The entries bring their own indentation. With two empty
    // arguments it is an index without any list.
    static std::string Index(const std::string& current, const std::string& entries)
    {
        return "<?xml version=\"1.0\" encoding=\"ascii\" ?>\n<Profiles>\n    <Version>41</Version>\n    "
               "<CurrentName>"
            + current + "</CurrentName>\n" + entries + "</Profiles>\n";
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        GetProfileNames(names);
        return names;
    }
};

TEST_F(ProfileManagerTest, FirstStartAndTheFirstPlayer)
{
    auto holder = Start();
    EXPECT_EQ(GetCurrentProfileName(), ProfileManager::kDefaultName);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(GetCurrentProfile().FullScreen);
    // The default record is never saved.
    GetCurrentProfileForWrite();
    // Asking for the default record for writing and then autosaving must not be enough to create
    // an index.
    AutosaveProfile();
    EXPECT_FALSE(fs::exists(dir + "Profiles.xml"));

    holder->Get().CreateProfile("Anna", true);
    EXPECT_EQ(GetCurrentProfileName(), "Anna");
    EXPECT_TRUE(GetCurrentProfile().FullScreen); // options come from the default record
    EXPECT_TRUE(holder->Get().SaveProfiles(true));
    // Compared as a whole text: a new player is current at once, and Path is the bare number, here
    // 0 for the file 0.xml read below.
    EXPECT_EQ(Read("Profiles.xml"),
        Index("Anna",
            "    <Profiles size=\"1\">\n        <Name Name=\"Anna\" Path=\"0\" />\n    </Profiles>\n"));
    ProfileRecord anna;
    EXPECT_TRUE(ReadProfileFile(dir + "0.xml", anna));
    EXPECT_EQ(anna.Name, "Anna");
    // The name of the default record is reserved: a player asked for under it is not added, and
    // Anna stays the only one.
    holder->Get().CreateProfile(ProfileManager::kDefaultName, true);
    EXPECT_EQ(Names(), std::vector<std::string>({ "Anna" }));

    // The next start finds the player again, changed until its first autosave.
    holder.reset();
    // The old holder was reset first. The assignment alone would build the new one while the old
    // one still existed.
    holder = Start();
    EXPECT_EQ(GetCurrentProfileName(), "Anna");
    EXPECT_TRUE(GetCurrentProfile().Changed);
    AutosaveProfile();
    EXPECT_FALSE(GetCurrentProfile().Changed);
}

// The index and the player's file are each on the disk before their names, and their folder after.
TEST_F(ProfileManagerTest, SavesPutEachFileOnTheDiskBeforeItsName)
{
    auto holder = Start();
    holder->Get().CreateProfile("Anna", true);
    // Put in place after CreateProfile, so the list holds the calls of SaveProfiles alone.
    Plat::RecordingFileWrites writes(dir);
    ASSERT_TRUE(holder->Get().SaveProfiles(true));
    // The calls for one file. The content is flushed before the rename, so after a power cut the
    // name stands for the old file or for a complete new one; flushing the folder afterwards makes
    // the rename itself last.
    const auto replaced = [](const std::string& name) {
        return std::vector<std::string> { "create " + name + ".tmp", "write " + name + ".tmp",
            "flush file " + name + ".tmp", "close " + name + ".tmp", "rename " + name + ".tmp " + name,
            "flush folder ." };
    };
    std::vector<std::string> expected = replaced("Profiles.xml");
    // The lists are compared whole, so the order is tested too: the index is finished before the
    // player's file is begun.
    for (const std::string& call : replaced("0.xml")) {
        expected.push_back(call);
    }
    EXPECT_EQ(writes.Calls(), expected);
}

TEST_F(ProfileManagerTest, NewPlayersTakeFreeIdsAndNeverAnotherFile)
{
    {
        auto holder = Start();
        // The four get the numbers 0 to 3, and each is saved before the next is created, so the
        // numbers are taken on the disk as well.
        for (const char* name : { "a", "b", "c", "d" }) {
            holder->Get().CreateProfile(name, true);
            holder->Get().SaveProfiles(true);
        }
        holder->Get().DeleteProfileAndSave("c");
        EXPECT_FALSE(fs::exists(dir + "2.xml"));
        // Deleting c has freed number 2, and e gets it rather than 4: the lowest free number is
        // used.
        holder->Get().CreateProfile("e", true);
        holder->Get().SaveProfiles(true);
        EXPECT_EQ(holder->Get().GetProfileFolder("e"), VFS::AddSlash(VFS::Normalize(dir, "")) + "2/");
        EXPECT_EQ(holder->Get().GetProfileFolder("nobody"), "");
        // A file that no entry names (left by another version, say) is never taken over.
        Write("4.xml", "someone else's file");
        // Numbers 0 to 3 belong to players and 4.xml exists without one, so f gets 5.
        holder->Get().CreateProfile("f", true);
        holder->Get().SaveProfiles(true);
        EXPECT_EQ(holder->Get().GetProfileFolder("f"), VFS::AddSlash(VFS::Normalize(dir, "")) + "5/");
        EXPECT_EQ(Read("4.xml"), "someone else's file");
    }
    // Beyond ten players the ids go on past 9 without colliding.
    auto holder = Start();
    // These eight are created without a save in between, so their numbers must differ from each
    // other in memory and not just from the files on the disk.
    for (int i = 0; i < 8; ++i) {
        holder->Get().CreateProfile("p" + std::to_string(i), true);
    }
    EXPECT_TRUE(holder->Get().SaveProfiles(true));
    std::set<int> ids;
    // insert reports false for a number already in the set. The five players left from above, a,
    // b, d, e and f, and the eight new ones make the 13 expected below.
    for (const ProfileIndexEntry& entry : holder->Get().IndexEntries) {
        EXPECT_TRUE(ids.insert(entry.Id).second) << entry.Id;
    }
    EXPECT_EQ(ids.size(), 13u);
}

TEST_F(ProfileManagerTest, CorruptedPlayersAreMovedAsideAndReported)
{
    {
        auto holder = Start();
        for (const char* name : { "Anna", "Bob", "Cy", "Dee" }) {
            holder->Get().CreateProfile(name, true);
            holder->Get().SaveProfiles(true);
        }
    }
    const std::string bob = Read("1.xml");
    Write("1.xml", bob.substr(0, 99));
    // The signature belongs to the content and not to the file's name, so this copy is valid under
    // another number.
    Write("2.xml", bob); // Cy's file now holds Bob's record: still signed, so it loads as Bob
    // In spite of its name, this string holds 0.xml, which is Anna's file. The 7 characters of
    // <Mute>0 are replaced and the signature is kept, so the value no longer fits it.
    std::string cy = Read("0.xml");
    Write("0.xml", cy.replace(cy.find("<Mute>0"), 7, "<Mute>1"));
    const std::string dee = Read("3.xml");
    Write("3.xml", dee.substr(0, dee.size() / 2)); // no longer XML
    auto holder = Start();
    const auto shown = boxes.Boxes();
    // Three damaged files give a single box that names all three players, with their files in the
    // order of the index.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Test") << "the title of the published paths";
    EXPECT_EQ(shown[0].text,
        "The profiles 'Anna', 'Bob' and 'Dee' are corrupted and cannot be played.\nTheir files were set "
        "aside as:\n"
            + dir + "0.xml.bad\n" + dir + "1.xml.bad\n" + dir + "3.xml.bad\nPlease create a new profile.");
    EXPECT_EQ(Read("1.xml.bad"), bob.substr(0, 99)); // kept, not deleted
    EXPECT_TRUE(fs::exists(dir + "0.xml.bad"));
    // This Bob comes from 2.xml, which the index lists as Cy: the name in the player's file wins
    // over the one in the index.
    EXPECT_EQ(Names(), std::vector<std::string>({ "Bob" }));
    // Each reason is logged once.
    Debug::FlushLog();
    const std::string text = log.Content();
    // The changed Mute is logged as "wrong version", the cut to 99 bytes as "too short". The third
    // piece ends after the file's name, so that it does not depend on the wording of the XML
    // error.
    for (const char* file : { "0.xml: wrong version", "1.xml: too short", "3.xml\": " }) {
        std::size_t count = 0;
        // Goes on one character after each match, so that a reason logged twice is counted twice.
        for (std::size_t at = text.find(file); at != std::string::npos; at = text.find(file, at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, 1u) << file << " in\n" << text;
    }
}

// A belt-pack count past its entries, signed again, would read as the yard unsolved and be saved so:
// the player is set aside by name instead, the file kept as it was.
TEST_F(ProfileManagerTest, AForgedCountSetsThePlayerAsideByName)
{
    {
        auto holder = Start();
        holder->Get().CreateProfile("Tess", true);
        // A reference to the current record, so the changes are made in what SaveProfiles writes.
        ProfileRecord& tess = GetCurrentProfileForWrite();
        tess.Progress.GetLocationRecord("yard").BeltPackItems = { { 0, 5, 1 } };
        tess.Progress.GetLevelRecord("yard", "gate").completed = true;
        ASSERT_TRUE(holder->Get().SaveProfiles(true));
    }
    std::string text = Read("0.xml");
    const std::string count = "<BeltPackItems>1 ";
    ASSERT_NE(text.find(count), std::string::npos) << text;
    // The piece replaced ends with the blank after the count, so the three numbers 0 5 1 of the
    // one entry stay and only the count grows. Resigned makes the signature fit again; otherwise
    // the file would be refused for that and not for its count.
    const std::string forged
        = Resigned(text.replace(text.find(count), count.size(), "<BeltPackItems>2000000000 "));
    Write("0.xml", forged);
    auto holder = Start();
    const auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
        "The profile 'Tess' is corrupted and cannot be played.\nIts file was set aside as:\n" + dir
            + "0.xml.bad\nPlease create a new profile.");
    // Compared with the forged text to show that the file was moved and not written anew.
    EXPECT_EQ(Read("0.xml.bad"), forged);
    EXPECT_FALSE(fs::exists(dir + "0.xml"));
    EXPECT_TRUE(Names().empty());
}

TEST_F(ProfileManagerTest, ADamagedIndexOffersThePlayersOfIntactFilesAgain)
{
    {
        auto holder = Start();
        for (const char* name : { "Anna", "Bob", "Cy" }) {
            holder->Get().CreateProfile(name, true);
            holder->Get().SaveProfiles(true);
        }
    }
    const std::string index = Read("Profiles.xml");
    // Each closing tag of the index takes 12 bytes with its line end, so 20 bytes remove the outer
    // one and most of the inner one, and the text no longer parses.
    Write("Profiles.xml", index.substr(0, index.size() - 20));
    const std::string cy = Read("2.xml");
    // With the index gone, a player can only be found through its own file. Cy's is cut as well,
    // so Cy cannot be offered again.
    Write("2.xml", cy.substr(0, 150));
    {
        auto holder = Start();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text,
            "The list of players is corrupted.\nIt was set aside as " + dir
                + "Profiles.xml.bad\nThe players found in their own files are offered again.");
        EXPECT_EQ(Names(), std::vector<std::string>({ "Anna", "Bob" }));
        // Cy, created last, was the current player. As Cy is not found again, the first of the
        // players that were takes the place.
        EXPECT_EQ(GetCurrentProfileName(), "Anna");
        EXPECT_EQ(Read("2.xml"), cy.substr(0, 150)); // neither taken over nor moved
    }
    // The new index holds them: the next start finds them without a word.
    auto holder = Start();
    // Still the one box of the start before; this start added none.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(Names(), std::vector<std::string>({ "Anna", "Bob" }));
    EXPECT_EQ(holder->Get().GetProfileFolder("Bob"), VFS::AddSlash(VFS::Normalize(dir, "")) + "1/");
    // Cy's damaged file still occupies number 2 although no entry names it, so Dee must get
    // another number, which the last check confirms.
    holder->Get().CreateProfile("Dee", true);
    EXPECT_TRUE(holder->Get().SaveProfiles(true));
    EXPECT_EQ(Read("2.xml"), cy.substr(0, 150));
}

TEST_F(ProfileManagerTest, InvalidIndexes)
{
    // An index that parses but lacks its version is reported and set aside.
    Write("Profiles.xml",
        "<?xml version=\"1.0\"?>\n<Profiles><CurrentName>Anna</CurrentName>"
        "<Profiles size=\"1\"><Name Name=\"Anna\" Path=\"0\"/></Profiles></Profiles>\n");
    {
        auto holder = Start();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // Ends differently from the message for a damaged index with intact players: the folder
        // holds no player file here, so there is nobody to offer again.
        EXPECT_EQ(boxes.Boxes()[0].text,
            "The list of players is corrupted.\nIt was set aside as " + dir
                + "Profiles.xml.bad\nPlease create a new profile.");
        EXPECT_TRUE(fs::exists(dir + "Profiles.xml.bad"));
        EXPECT_EQ(GetCurrentProfileName(), ProfileManager::kDefaultName);
    }
    // Another version's index: no message, kept aside, and its players' files are not overwritten.
    std::string old = Index(
        "Old", "    <Profiles size=\"1\">\n        <Name Name=\"Old\" Path=\"0\" />\n    </Profiles>\n");
    // The first 41 in the text is the one in Version, so only the version changes.
    Write("Profiles.xml", old.replace(old.find("41"), 2, "40"));
    Write("0.xml", "old player");
    {
        auto holder = Start();
        // The count is the one from the start above: an index of another version adds no box.
        EXPECT_EQ(boxes.Boxes().size(), 1u);
        holder->Get().CreateProfile("New", true);
        EXPECT_TRUE(holder->Get().SaveProfiles(true));
        // The new player was not given number 0, although no loaded entry uses it, because 0.xml
        // is there.
        EXPECT_EQ(Read("0.xml"), "old player");
        // Profiles.xml.bad already holds the index set aside earlier, so this one gets the next
        // free name and neither is lost.
        EXPECT_TRUE(fs::exists(dir + "Profiles.xml.bad1"));
    }
}

// Entries outside the folder, with unusable ids or with a name or id that an earlier entry has are
// left out, each named in the log with the index file and the reason; the others load. The entries
// left out are written back unchanged, after the usable ones, whenever the index is saved.
TEST_F(ProfileManagerTest, UnusableIndexEntriesAreReportedLeftOutAndKept)
{
    {
        auto holder = Start();
        for (const char* name : { "Y", "Z" }) {
            holder->Get().CreateProfile(name, true);
            holder->Get().SaveProfiles(true);
        }
    }
    // Unusable by themselves: a path that leads out of the folder, a number above the range, a
    // negative one, and an entry without a name.
    const std::string unusable = "        <Name Name=\"../evil\" Path=\"../../etc/passwd\" />\n"
                                 "        <Name Name=\"big\" Path=\"99999999\" />\n"
                                 "        <Name Name=\"neg\" Path=\"-3\" />\n"
                                 "        <Name Path=\"1\" />\n";
    // Well-formed, but in conflict with the entries above them: Z is already listed, and so is
    // number 1. Which of two such entries is kept depends on their order, the earlier one winning.
    const std::string taken = "        <Name Name=\"Z\" Path=\"0\" />\n"
                              "        <Name Name=\"twin\" Path=\"1\" />\n";
    Write("Profiles.xml",
        Index("Z",
            "    <Profiles size=\"8\">\n        <Name Name=\"Y\" Path=\"0\" />\n" + unusable
                + "        <Name Name=\"Z\" Path=\"1\" />\n" + taken + "    </Profiles>\n"));
    {
        // Only Y and Z are offered, and the log alone tells of the rest: entries left out are no
        // reason for a box.
        auto holder = Start();
        EXPECT_EQ(Names(), std::vector<std::string>({ "Y", "Z" }));
        EXPECT_EQ(boxes.Boxes().size(), 0u);
        Debug::FlushLog();
        // The number in front is the place in the list counted from 1, the usable entries
        // included. Y is 1 and Z is 6, which leaves 2 to 5, 7 and 8 for those left out. A missing
        // Name is shown as an empty one.
        const struct {
            const char* entry;
            const char* why;
        } told[] = {
            { "2 (Name=\"../evil\" Path=\"../../etc/passwd\")",
                "its Path is no player file number (0 to 9999)" },
            { "3 (Name=\"big\" Path=\"99999999\")", "its Path is no player file number (0 to 9999)" },
            { "4 (Name=\"neg\" Path=\"-3\")", "its Path is no player file number (0 to 9999)" },
            { "5 (Name=\"\" Path=\"1\")", "it has no Name" },
            { "7 (Name=\"Z\" Path=\"0\")", "an earlier entry has its Name" },
            { "8 (Name=\"twin\" Path=\"1\")", "an earlier entry has its Path" },
        };
        for (const auto& t : told) {
            const std::string line = std::string("Profiles: Profiles.xml: player entry ") + t.entry
                + " is left out and kept as it is: " + t.why + "\n";
            EXPECT_NE(log.Content().find(line), std::string::npos) << line << "\nin\n" << log.Content();
        }
        // Switching players reads the index again: the entries are not told again.
        const std::size_t logged = log.Content().size();
        // The length of the log was noted before this call, so the search below covers only what
        // the switch adds and not the lines of the start.
        holder->Get().SwitchToProfile("Y");
        Debug::FlushLog();
        EXPECT_EQ(log.Content().find("is left out", logged), std::string::npos)
            << log.Content().substr(logged);
        holder->Get().CreateProfile("New", true);
        EXPECT_TRUE(holder->Get().SaveProfiles(true));
    }
    // Size 9 is made up of three usable entries, four unusable ones and two with a name or number
    // already taken. Z moves up in front of those left out, and New gets 2, the first number after
    // Y and Z.
    const std::string kept
        = "    <Profiles size=\"9\">\n        <Name Name=\"Y\" Path=\"0\" />\n"
          "        <Name Name=\"Z\" Path=\"1\" />\n        <Name Name=\"New\" Path=\"2\" />\n"
        + unusable + taken + "    </Profiles>\n";
    EXPECT_EQ(Read("Profiles.xml"), Index("New", kept));
    // The next start leaves them out again and keeps them again.
    auto holder = Start();
    EXPECT_EQ(Names(), std::vector<std::string>({ "Y", "Z", "New" }));
    // A second round must give the same text: the entries kept are neither doubled nor dropped by
    // being read and saved again.
    EXPECT_TRUE(holder->Get().SaveProfiles(true));
    EXPECT_EQ(Read("Profiles.xml"), Index("New", kept));
}

// A player whose file is damaged (cut short, or one byte changed) has it set aside; the new player
// the box asks for gets a number of its own, and the set-aside player's folder (its photos) stays.
TEST_F(ProfileManagerTest, ANewPlayerNeverTakesTheFolderOfAFileSetAside)
{
    // The damage depends on nothing but the text, so the checks below call it again to get the
    // content expected in 0.xml.bad.
    const struct {
        const char* name;
        std::string (*damage)(std::string);
    } cases[] = {
        { "cut short", [](std::string text) { return text.substr(0, text.size() / 2); } },
        { "one byte changed",
            [](std::string text) {
                // The tag <Mute> has 6 characters, so this is the digit after it. The length of
                // the file stays the same and only the value no longer fits the signature.
                text[text.find("<Mute>0") + 6] = '1';
                return text;
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases work in the same folder, so what the first one left is cleared. On the first
        // round there is nothing yet, and removing a missing file is no error.
        fs::remove_all(dir + "0");
        for (const char* file : { "Profiles.xml", "0.xml", "0.xml.bad", "1.xml" })
            fs::remove(dir + file);
        {
            auto holder = Start();
            holder->Get().CreateProfile("Anna", true);
            holder->Get().SaveProfiles(true);
        }
        fs::create_directories(dir + "0/thumbs");
        Write("0/photo_1.png", "Anna's photo");
        Write("0/thumbs/photo_1.png", "Anna's thumbnail");
        const std::string anna = Read("0.xml");
        Write("0.xml", c.damage(anna));
        // The second case starts with the box of the first still in the list, so the new one is
        // counted from here.
        const std::size_t before = boxes.Boxes().size();
        auto holder = Start();
        ASSERT_EQ(boxes.Boxes().size(), before + 1);
        EXPECT_EQ(Read("0.xml.bad"), c.damage(anna));
        holder->Get().CreateProfile("Ben", true);
        EXPECT_TRUE(holder->Get().SaveProfiles(true));
        // 0.xml is gone by now, but 0.xml.bad keeps number 0 taken. With number 0 Ben would have
        // got Anna's folder and her photos.
        EXPECT_EQ(holder->Get().GetProfileFolder("Ben"), VFS::AddSlash(VFS::Normalize(dir, "")) + "1/");
        EXPECT_FALSE(fs::exists(dir + "0.xml"));
        EXPECT_EQ(Read("0.xml.bad"), c.damage(anna));
        EXPECT_EQ(Read("0/photo_1.png"), "Anna's photo");
        EXPECT_EQ(Read("0/thumbs/photo_1.png"), "Anna's thumbnail");
    }
    // A later copy set aside (the first was cleared away by hand) keeps the number as well.
    fs::rename(dir + "0.xml.bad", dir + "0.xml.bad3");
    auto holder = Start();
    holder->Get().CreateProfile("Cleo", true);
    EXPECT_TRUE(holder->Get().SaveProfiles(true));
    // Number 0 is held by 0.xml.bad3 alone, which shows that every numbered copy counts and not
    // just the first, and 1 is Ben's. That leaves 2.
    EXPECT_EQ(holder->Get().GetProfileFolder("Cleo"), VFS::AddSlash(VFS::Normalize(dir, "")) + "2/");
}

TEST_F(ProfileManagerTest, IndexShortOrWithoutPlayers)
{
    // An index of 99 bytes is passed over without a word and left where it is, unlike a longer one
    // that is damaged, which is set aside and reported.
    Write("Profiles.xml", std::string(99, ' '));
    {
        auto holder = Start();
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(Read("Profiles.xml"), std::string(99, ' '));
    }
    // Every player lost: the index keeps no list; the next start reports nothing.
    Write("Profiles.xml",
        Index("Gone",
            "    <Profiles size=\"1\">\n        <Name Name=\"Gone\" Path=\"0\" />\n"
            "    </Profiles>\n"));
    // The index is fine here but its only player's file is not XML, so the list ends up empty.
    Write("0.xml", std::string(120, 'x'));
    {
        auto holder = Start();
        EXPECT_EQ(boxes.Boxes().size(), 1u);
        // The index was written again at the start itself, without a current name and without a
        // list. That is why the next start finds nothing to report and the count of boxes stays at
        // one.
        EXPECT_EQ(Read("Profiles.xml"), Index("", ""));
    }
    auto holder = Start();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(ProfileManagerTest, DeletingPlayers)
{
    auto holder = Start();
    ProfileManager& manager = holder->Get();
    for (const char* name : { "a", "b", "c" }) {
        manager.CreateProfile(name, true);
        manager.SaveProfiles(true);
    }
    EXPECT_TRUE(fs::exists(dir + "1.xml"));
    // Makes b current, as deleting the current player is what moves the selection.
    manager.SelectProfileByIndex(1);
    // Creating and selecting players may have called the callback as well; from here on only the
    // deletion is counted.
    applied = 0;
    // The players stand at 0, 1 and 2. With b removed, c moves from 2 to 1, the position that was
    // selected, and its record is applied once.
    manager.DeleteProfileAndSave("b"); // the middle: the next player takes the position
    EXPECT_EQ(GetCurrentProfileName(), "c");
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(lastApplied, "c");
    EXPECT_FALSE(fs::exists(dir + "1.xml"));
    manager.DeleteProfileAndSave("c"); // the last: the one before it
    EXPECT_EQ(GetCurrentProfileName(), "a");
    fs::create_directories(dir + "0/thumbs");
    manager.DeleteProfileAndSave("a"); // the only one
    // No player is left, so there is no position to select, and the current profile is the default
    // record again.
    EXPECT_EQ(manager.CurrentIndex, -1);
    EXPECT_EQ(GetCurrentProfileName(), ProfileManager::kDefaultName);
    EXPECT_TRUE(fs::exists(dir + "0/thumbs")); // the photo folder stays
    // The list is written with size 0, and CurrentName still has the name of the player deleted
    // last.
    EXPECT_EQ(Read("Profiles.xml"), Index("a", "    <Profiles size=\"0\" />\n"));
}

TEST_F(ProfileManagerTest, AutosaveRetriesAfterAFailedWrite)
{
    auto holder = Start();
    holder->Get().CreateProfile("Anna", true);
    ASSERT_TRUE(holder->Get().SaveProfiles(true));
    const std::string saved = Read("0.xml");
    SetProfileMusicVolume(0.2f);
    // A directory under the temporary name cannot be opened for writing, so the save fails before
    // it comes near 0.xml.
    fs::create_directory(dir + "0.xml.tmp"); // the write cannot happen
    AutosaveProfile();
    // The flag has to survive the failure: it is what makes the next autosave write the record.
    EXPECT_TRUE(GetCurrentProfile().Changed);
    EXPECT_EQ(Read("0.xml"), saved);
    fs::remove(dir + "0.xml.tmp");
    AutosaveProfile();
    EXPECT_FALSE(GetCurrentProfile().Changed);
    // The volume is kept in the file as a percentage, so 0.2 is written as 20.
    EXPECT_NE(Read("0.xml").find("<MusicVolume>20</MusicVolume>"), std::string::npos);
}

// A full disk: the log has the system's reason for every failure, the player hears of it once.
TEST_F(ProfileManagerTest, AFailedSaveIsToldOnceNamingTheFolder)
{
    auto holder = Start();
    holder->Get().CreateProfile("Anna", true);
    ASSERT_TRUE(holder->Get().SaveProfiles(true));
    const std::string saved = Read("0.xml");
    for (int i = 0; i < 2; ++i) {
        // /dev/full can be opened but fails writes with the error of a full disk, and the
        // temporary name leads there.
        fs::create_symlink("/dev/full", dir + "0.xml.tmp");
        // 0.1 in the first round and 0.2 in the second, so each round brings a change of its own
        // to save.
        SetProfileMusicVolume(0.1f * static_cast<float>(i + 1));
        AutosaveProfile();
        EXPECT_TRUE(GetCurrentProfile().Changed);
        EXPECT_EQ(Read("0.xml"), saved);
        // Removes the link and not the device, so the next round can create it again and the last
        // autosave can write.
        fs::remove(dir + "0.xml.tmp");
    }
    // Two failed saves, one box: the same holder does not tell the player again.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
        "Your progress cannot be saved in the folder " + dir
            + " (No space left on device)\nCheck that the disk has free space and that the folder may be "
              "written.");
    Debug::FlushLog();
    const std::string text = log.Content();
    // The log spells the path as the player's system does.
    const std::string reason = "cannot write " + dir + "0.xml.tmp: No space left on device";
    // The reason is searched for a second time after the first match, since the log, unlike the
    // box, must have both failures.
    const std::size_t first = text.find(reason);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find(reason, first + 1), std::string::npos) << text;
    AutosaveProfile();
    EXPECT_FALSE(GetCurrentProfile().Changed);
}

// The box of a failed save gives the system's reason, whichever call of the save met it.
TEST_F(ProfileManagerTest, AFailedSaveTellsThePlayerTheSystemsReason)
{
    // One row for each step that can fail, with the error it is given and the system's text for
    // that error, which the box shows in brackets.
    const struct {
        const char* failing;
        int failure;
        const char* reason;
    } cases[] = {
        { "create", EROFS, "Read-only file system" },
        { "create", EACCES, "Permission denied" },
        { "write", ENOSPC, "No space left on device" },
        { "rename", EACCES, "Permission denied" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::size_t shown = boxes.Boxes().size();
        // A new holder for each case. A holder tells of a failed save once, so with a single one
        // only the first case would show a box.
        auto holder = Start();
        holder->Get().CreateProfile("Anna", true);
        // From here the named call fails with the given error. The player was created before, so
        // it is SaveProfiles that meets it.
        Plat::RecordingFileWrites writes(dir, c.failing, c.failure);
        EXPECT_FALSE(holder->Get().SaveProfiles(true));
        ASSERT_EQ(boxes.Boxes().size(), shown + 1);
        EXPECT_EQ(boxes.Boxes().back().text,
            "Your progress cannot be saved in the folder " + dir + " (" + c.reason
                + ")\nCheck that the disk has free space and that the folder may be written.");
    }
}

TEST_F(ProfileManagerTest, NothingIsWrittenOrMovedWhileSavingIsOff)
{
    auto holder = Start();
    ProfileManager& manager = holder->Get();
    manager.CreateProfile("Anna", true);
    manager.SaveProfiles(true);
    const std::string saved = Read("0.xml");
    SetProfileSavingEnabled(false);
    // The address is kept to show that the current record is not moved or replaced while the other
    // thread writes to it.
    ProfileRecord* const current = &GetCurrentProfile();
    // The loading thread works on the current record while the main thread goes on autosaving.
    std::thread loader([] {
        // Each round adds a level, l0 to l199, so the record's contents grow all the time. An
        // autosave reading them meanwhile, or a change of the player list that moved the record,
        // would collide with this.
        for (int i = 0; i < 200; ++i) {
            GetCurrentProfileForWrite().Progress.GetLevelRecord("forest", "l" + std::to_string(i)).started
                = true;
        }
    });
    // With saving off, all three calls must do nothing: no file is written, Bob is not added, and
    // Anna, the current player, is not deleted.
    for (int i = 0; i < 200; ++i) {
        AutosaveProfile();
        manager.CreateProfile("Bob", true);
        manager.DeleteProfile("Anna");
    }
    // The main thread looks at the record only after the loader has ended, so the checks below do
    // not race with it.
    loader.join();
    EXPECT_EQ(&GetCurrentProfile(), current);
    EXPECT_EQ(Names(), std::vector<std::string>({ "Anna" }));
    EXPECT_EQ(Read("0.xml"), saved);
    SetProfileSavingEnabled(true);
    // The loader's levels were not lost while saving was off: the first autosave after it is on
    // again writes them, and the file differs from the one saved before.
    AutosaveProfile();
    EXPECT_NE(Read("0.xml"), saved);
}

} // namespace

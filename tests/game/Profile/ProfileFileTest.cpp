/*
 * Takes one player record through WriteProfileFile and ReadProfileFile on a real temporary folder.
 * Apart from the hostile files, which are put together by hand, the records start from the
 * fixture's Sample and are written to 0.xml, then read straight back or edited on disk first.
 * Edits that keep the old signature show what it covers, while edits followed by Resigned get past
 * it and reach the checks on counts. The write side is held to one rule: a save that is refused,
 * killed or fails leaves the previous file byte for byte as it was.
 */
#include "game/Profile/ProfileFile.h"

#include "ForgedProfile.h"
#include "game/Profile/ProfileRecord.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/vfs/ContentLimit.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ProfileFileTest : public ::testing::Test {
protected:
    TestSupport::TempDir dir;
    // Has to stay below dir: members are initialized in the order of their declaration, and this
    // one calls dir.Str().
    std::string path = dir.Str() + "/0.xml";

    // The values here are tied to the tests, which search the written text for what they become:
    // the name as <Name>Anna</Name>, the cell { 0, 1 } as X="0" Y="1", the delay as LE_Delay="1".
    // Changing one makes Replace fail in another test.
    static ProfileRecord Sample()
    {
        ProfileRecord record("Anna");
        record.Progress.Scenes = { "intro" };
        LevelRecord& hall = record.Progress.GetLevelRecord("forest", "hall");
        hall.PuzzleLogic = { { 0, 1 }, { 1, 0 } };
        hall.GameObjects = { GameObjectRecord("vase", false) };
        record.Progress.GetLocationRecord("forest").LE_Delay = 1;
        return record;
    }

    std::string Text() { return TestSupport::ReadFile(path); }
    // The stream is a temporary, so it is flushed and closed at the end of the statement, and a
    // Read that follows sees the whole text. Binary mode keeps the line ends as given.
    void Rewrite(const std::string& text) { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; }
    bool Read(ProfileRecord& record, std::string* error = nullptr)
    {
        return ReadProfileFile(path, record, error);
    }
    // Changes the first match only. ASSERT_NE returns from this helper and not from the calling
    // test, so when the text is not found the failure is recorded, the file stays as it was and
    // the test goes on.
    void Replace(const std::string& from, const std::string& to)
    {
        std::string text = Text();
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        Rewrite(text.replace(at, from.size(), to));
    }
};

TEST_F(ProfileFileTest, WrittenFileReadsBack)
{
    ProfileRecord record = Sample();
    record.Progress.Photos = { " Zo\xC3\xAB  at the pier " }; // UTF-8 and blanks come back exactly
    ASSERT_TRUE(WriteProfileFile(path, record));
    const std::string text = Text();
    // rfind from position 0 can match only at the very start, so this is a prefix check: the
    // declaration, the root, then the Signature as its first child.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"ascii\" ?>\n<Profile>\n    <Signature>", 0), 0u)
        << text;
    // The save goes through this temporary name, and a finished one must not leave it behind.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    ProfileRecord back;
    std::string error;
    ASSERT_TRUE(Read(back, &error)) << error;
    EXPECT_EQ(back.Name, "Anna");
    EXPECT_EQ(back.Progress.Photos, record.Progress.Photos);
    EXPECT_EQ(back.Progress.GetLevelRecord("forest", "hall").PuzzleLogic.size(), 2u);
    EXPECT_EQ(back.Progress.GetLocationRecord("forest").LE_Delay, 1.0f);
}

// The file declares "ascii": a name outside ASCII is written as character references. The signature
// is taken over the values, so the file is accepted, and so is a file written before, which held the
// name's UTF-8 bytes as they are.
TEST_F(ProfileFileTest, NamesOutsideAsciiAreReferencesAndOlderFilesWithTheirBytesStillRead)
{
    // The references are the code points in decimal: C3 A9 is 3 * 64 + 41 = 233, and F0 9F 90 9F
    // is 31 * 4096 + 16 * 64 + 31 = 128031. The first literal is split before its last e because a
    // hex escape takes every hex digit that follows, and the e would become part of \xA9.
    const struct {
        std::string name;
        std::string written;
    } cases[] = {
        { "Ren\xC3\xA9"
          "e",
            "<Name>Ren&#233;e</Name>" },
        { "\xF0\x9F\x90\x9F Fish", "<Name>&#128031; Fish</Name>" },
    };
    for (const auto& c : cases) {
        ProfileRecord record = Sample();
        record.Name = c.name;
        ASSERT_TRUE(WriteProfileFile(path, record));
        const std::string text = Text();
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
        // Where char is signed, bytes from 0x80 up are negative and fail b > 0, and so does a NUL.
        // Where it is unsigned, b < 0x7F catches them.
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char b) { return b > 0 && b < 0x7F; })) << text;
        ProfileRecord back;
        std::string error;
        ASSERT_TRUE(Read(back, &error)) << error;
        EXPECT_EQ(back.Name, c.name);

        Replace(c.written, "<Name>" + c.name + "</Name>");
        ProfileRecord older;
        ASSERT_TRUE(Read(older, &error)) << error;
        EXPECT_EQ(older.Name, c.name);
    }
}

TEST_F(ProfileFileTest, ChangedFilesAreRejected)
{
    ProfileRecord record = Sample();
    ASSERT_TRUE(WriteProfileFile(path, record));
    const std::string original = Text();
    // The signature is left as written for every edit, so accepted tells whether the reader can do
    // without noticing the change. The two accepted rows mark the limit of what is signed: a
    // member moved into or out of the signature has to change its row too.
    struct Case {
        const char* from;
        const char* to;
        bool accepted;
    } cases[] = {
        { "<Name>Anna</Name>", "<Name>Anne</Name>", false }, // a tampered value
        { "<Version>41</Version>", "<Version>40</Version>", false },
        { "<Name>Anna</Name>", "", false }, // a missing header tag
        { "<ObjGridPos X=\"0\" Y=\"1\" />", "<ObjGridPos X=\"0\" Y=\"2\" />", false }, // a puzzle cell moved
        { "LE_Delay=\"1\"", "LE_Delay=\"7\"", true }, // transient members are not signed
        { "<GE_Dialogs size=\"0\" />", "<GE_Dialogs size=\"1\"><Dialog path=\"x\"/></GE_Dialogs>", true },
    };
    for (const Case& c : cases) {
        // Each case starts from the intact text again, so that one edit cannot hide the effect of
        // the next.
        Rewrite(original);
        Replace(c.from, c.to);
        ProfileRecord back;
        EXPECT_EQ(Read(back), c.accepted) << c.from << " -> " << c.to;
    }
    // Half of the text leaves at least the root element open, so this is refused as XML, and the
    // message still has to name the file.
    Rewrite(original.substr(0, original.size() / 2));
    ProfileRecord truncated;
    std::string error;
    EXPECT_FALSE(Read(truncated, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;

    // The first 99 bytes are not well-formed XML either, yet the reason given is the length, so
    // that is what the player's file is reported for.
    Rewrite(original.substr(0, 99));
    EXPECT_FALSE(Read(truncated, &error));
    EXPECT_NE(error.find("too short"), std::string::npos);
    // A file that does not exist is a failure as well, not an empty record.
    std::filesystem::remove(path);
    EXPECT_FALSE(Read(truncated, &error));
}

TEST_F(ProfileFileTest, HostileFilesAreRejectedWithTheFileNamed)
{
    TestSupport::ScopedLog log("ProfileFileTest");
    const std::string head
        = "<?xml version=\"1.0\"?>\n<Profile><Signature>00000000000000000000000000000000</Signature>"
          "<Version>41</Version>";
    // Two hundred elements opened inside each other and never closed, to try the depth of the
    // nesting.
    std::string deep;
    for (int i = 0; i < 200; ++i) {
        deep += "<a>";
    }
    // In order: a name of 100000 bytes; a name that is not UTF-8, as C3 must be followed by a
    // continuation byte, which 28 is not, and FF never occurs; the deep nesting; and a file with
    // the header tags in place whose counts, up to the largest 32-bit int, announce far more than
    // follows.
    const std::string cases[] = {
        head + "<Name>" + std::string(100000, 'n') + "</Name></Profile>",
        head + "<Name>\xC3\x28\xFF</Name></Profile>",
        head + deep + "</Profile>",
        head
            + "<Name>A</Name><MusicVolume>1</MusicVolume><SoundVolume>1</SoundVolume><CustomCursors>1</"
              "CustomCursors>"
              "<FullScreen>1</FullScreen><AspectCorrected>1</AspectCorrected><Mute>1</Mute><InGameTime>1</"
              "InGameTime>"
              "<CE_Enabled>1</CE_Enabled><CE_AskExtraPlay>1</CE_AskExtraPlay><FirstStart>1</FirstStart>"
              "<HintPercent>1</HintPercent><Difficulty>1</Difficulty><AutoHideBeltpacks>2000000000 "
              "1</AutoHideBeltpacks>"
              "<Photos size=\"2147483647\"/><LocationResults size=\"2000000000\"><LocationResult name=\"x\">"
              "<BeltPackItems>1000000000 1 2</BeltPackItems></LocationResult></LocationResults></Profile>",
    };
    for (const std::string& text : cases) {
        Rewrite(text);
        ProfileRecord record;
        std::string error;
        EXPECT_FALSE(Read(record, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        // A refused read may leave the record partly filled, but never sized by an announced
        // count: the last case announces 2000000000 results and holds one.
        EXPECT_LE(record.Progress.LocationResults.size(), 1u);
    }
}

// A count that announces more entries than follow it would be read as a save without what they
// held: a location without its levels, and the locations after it. Signed again, such a file is
// refused whole, the count named in the log; a list's "size" past its items costs nothing and reads.
TEST_F(ProfileFileTest, ACountPastItsEntriesRefusesTheSignedFile)
{
    TestSupport::ScopedLog log("ProfileFileTest");
    ProfileRecord record = Sample();
    // These become the counted lists edited below: { 2 } is written as "1 2", the count and then
    // the one value, and { { 0, 5, 1 } } as "1 0 5 1", the count and then the three numbers of the
    // entry.
    record.Progress.AutoHideBeltpacks = { 2 };
    record.Progress.GetLocationRecord("forest").BeltPackItems = { { 0, 5, 1 } };
    record.Progress.GetLevelRecord("yard", "gate").completed = true;
    ASSERT_TRUE(WriteProfileFile(path, record));
    const std::string original = Text();
    // An entry of BeltPackItems is three numbers, and only whole ones are counted: "2 0 5 1 0 6"
    // announces 2 and holds 1, since 0 6 lacks its third number. The field logged is left empty
    // where the file is accepted, as it is not looked at there.
    struct Case {
        const char* from;
        const char* to;
        bool accepted;
        const char* logged;
    } cases[] = {
        { "<HintPercent>100<", "<HintPercent>50<", true, "" }, // the signing itself holds
        { "<BeltPackItems>1 0 5 1<", "<BeltPackItems>2000000000 0 5 1<", false,
            "the location \"forest\": its BeltPackItems announce 2000000000 entries and hold 1" },
        { "<BeltPackItems>1 0 5 1<", "<BeltPackItems>2 0 5 1 0 6<", false, "announce 2 entries and hold 1" },
        { "<BeltPackItems>1 0 5 1<", "<BeltPackItems>x 0 5 1<", false, "hold no count of entries" },
        { "<AutoHideBeltpacks>1 2<", "<AutoHideBeltpacks>2000000000 2<", false,
            "AutoHideBeltpacks announces 2000000000 belt packs and holds 1" },
        { "<LocationResults size=\"2\">", "<LocationResults size=\"2000000000\">", true, "" },
    };
    for (const Case& c : cases) {
        Rewrite(original);
        Replace(c.from, c.to);
        // The edited values get a signature that fits them. Without this step each edit of a
        // signed value would be refused for its signature, and the checks on the counts would not
        // be reached.
        Rewrite(Resigned(Text()));
        ProfileRecord back;
        std::string error;
        EXPECT_EQ(Read(back, &error), c.accepted) << c.to;
        if (c.accepted) {
            // GetLevelRecord adds a record it does not find, so the presence of the gate would
            // prove nothing; its completed flag shows that what stands after the forest was read.
            EXPECT_TRUE(back.Progress.GetLevelRecord("yard", "gate").completed) << c.to;
            continue;
        }
        EXPECT_NE(error.find(path), std::string::npos) << error;
        // The count is named in the log and not in error, and the log has to be flushed before its
        // content is complete.
        Debug::FlushLog();
        EXPECT_NE(log.Content().find(c.logged), std::string::npos) << c.to << "\n" << log.Content();
    }
}

// Floats come back bit for bit, signed members and transient ones alike.
TEST_F(ProfileFileTest, FloatsReadBackExactly)
{
    // Values that show a lost digit: thirds and tenths have no exact binary form, 16777215 is 2^24
    // - 1 and fills all 24 bits of the mantissa, and the last two are the largest float and the
    // smallest above zero.
    for (const float value : { 1234.5677f, 1.0f / 3.0f, 16777215.0f, 0.1f, -2.5e-7f,
             std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min() }) {
        ProfileRecord record = Sample();
        // This member is not signed, so a digit lost in it would not make Read fail. Only the
        // comparison below would notice.
        record.Progress.GetLocationRecord("forest").LE_Delay = value;
        LevelRecord& hall = record.Progress.GetLevelRecord("forest", "hall");
        hall.GameObjects[0].State = GameObjectRecord::kWaitingForLinks;
        hall.GameObjects[0].LinkDelay = value;
        ASSERT_TRUE(WriteProfileFile(path, record));
        ProfileRecord back;
        std::string error;
        ASSERT_TRUE(Read(back, &error)) << value << ": " << error;
        const float delay = back.Progress.GetLocationRecord("forest").LE_Delay;
        const float link = back.Progress.GetLevelRecord("forest", "hall").GameObjects.at(0).LinkDelay;
        // Compares the bits, as == would also take 0 for -0.
        EXPECT_EQ(std::memcmp(&delay, &value, sizeof value), 0) << value << " came back as " << delay;
        EXPECT_EQ(std::memcmp(&link, &value, sizeof value), 0) << value << " came back as " << link;
    }
}

// Whatever the writer accepts, the reader reads back; what the reader would refuse or change is
// refused before the old file is touched.
TEST_F(ProfileFileTest, RecordsTheReaderCouldNotReadBackAreNotWritten)
{
    TestSupport::ScopedLog log("ProfileFileTest");
    ProfileRecord record = Sample();
    ASSERT_TRUE(WriteProfileFile(path, record));
    const std::string saved = Text();
    // Taken from the reader itself, so the cases stay exactly at and just above its limit when
    // that changes. Being constexpr, it can be used in the lambdas without a capture.
    constexpr std::size_t longest = VFS::LoaderXml::kMaxValueBytes;
    struct Case {
        const char* name;
        std::function<void(ProfileRecord&)> change;
        bool written;
    };
    // The name with a NUL is built with its length, 5, or it would end at "An". The rows with ]]>
    // exist because XML does not allow that sequence as it is in text and it also ends a CDATA
    // section; blanks around it must survive too. A plain carriage return and line feed would be
    // read as one line feed.
    const Case cases[] = {
        { "invalid UTF-8", [](ProfileRecord& r) { r.Name = "Ann\xC3\x28"; }, false },
        { "a NUL", [](ProfileRecord& r) { r.Name = std::string("An\0na", 5); }, false },
        { "a value above the reader's limit",
            [](ProfileRecord& r) { r.Progress.Photos = { std::string(longest + 1, 'x') }; }, false },
        { "a file above the reader's limit",
            [](ProfileRecord& r) {
                // Every scene is as long as a value may be, so only their sum is too large: the
                // division rounds down, and one more scene takes the total above the limit of a
                // file.
                r.Progress.Scenes.assign(VFS::kMaxContentFileBytes / longest + 1, std::string(longest, 'x'));
            },
            false },
        { "]]> without blanks",
            [](ProfileRecord& r) {
                r.Progress.Photos = { "a]]>b", "]]>" };
            },
            true },
        { "blanks without ]]>", [](ProfileRecord& r) { r.Progress.Photos = { " a ]] > b " }; }, true },
        { "leading blank and ]]>", [](ProfileRecord& r) { r.Progress.Photos = { " a]]>b" }; }, true },
        { "two blanks and ]]>", [](ProfileRecord& r) { r.Progress.Photos = { "a  ]]>b" }; }, true },
        { "control characters", [](ProfileRecord& r) { r.Progress.Photos = { "\ta\r\nb\x01 " }; }, true },
        { "a value at the reader's limit",
            [](ProfileRecord& r) { r.Progress.Photos = { std::string(longest, 'x') }; }, true },
    };
    for (const Case& c : cases) {
        // Puts the known file back, so that a refused save can be compared with it whatever the
        // case before wrote.
        Rewrite(saved);
        ProfileRecord changed = Sample();
        c.change(changed);
        FileWriteError error;
        EXPECT_EQ(WriteProfileFile(path, changed, &error), c.written) << c.name;
        ProfileRecord back;
        std::string readError;
        // Read in both cases: after a refusal this is the old file, which must still load.
        EXPECT_TRUE(Read(back, &readError)) << c.name << ": " << readError;
        if (c.written) {
            EXPECT_EQ(back.Name, changed.Name) << c.name;
            EXPECT_EQ(back.Progress.Photos, changed.Progress.Photos) << c.name;
        } else {
            EXPECT_NE(error.text.find(path), std::string::npos) << c.name << ": " << error.text;
            EXPECT_EQ(Text(), saved) << c.name;
        }
    }
}

TEST_F(ProfileFileTest, FailedOrInterruptedSavesKeepTheOldFile)
{
    ProfileRecord record = Sample();
    ASSERT_TRUE(WriteProfileFile(path, record));
    const std::string saved = Text();

    // A save killed in the middle of its write: the temporary file is a pipe, so the child's save
    // is held after the first bytes, and is killed there.
    ASSERT_EQ(mkfifo((path + ".tmp").c_str(), 0600), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ProfileRecord big = Sample();
        big.Name = "Bob";
        // About a million bytes, more than a pipe holds by default, so the child blocks in its
        // write: the parent takes 4096 bytes at most and then reads no more.
        big.Progress.Scenes.assign(1000, std::string(1000, 's'));
        WriteProfileFile(path, big);
        // Leaves without running the exit handlers and static destructors that the child has
        // copied from the test program. A save that came to its end would lead here, and
        // WIFSIGNALED below would fail.
        _exit(0);
    }
    // Opening a pipe for reading waits for a writer, so this returns once the child's save has
    // opened its temporary file.
    const int pipe = open((path + ".tmp").c_str(), O_RDONLY);
    ASSERT_GE(pipe, 0);
    char head[4096];
    EXPECT_GT(read(pipe, head, sizeof head), 0); // the save is under way
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Closed only when the child has ended. Without a reader its write would fail with a broken
    // pipe, and the child might not die by the kill that is being tested.
    close(pipe);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Text(), saved);
    ProfileRecord afterCrash;
    EXPECT_TRUE(Read(afterCrash));
    EXPECT_EQ(afterCrash.Name, "Anna");

    // A save that cannot write reports it and the old file stays.
    record.Name = "Bob";
    // The pipe may still have the temporary name and has to go before a directory can take it. A
    // directory cannot be opened for writing, which gives a failure with a known reason.
    std::filesystem::remove(path + ".tmp");
    std::filesystem::create_directory(path + ".tmp");
    FileWriteError error;
    EXPECT_FALSE(WriteProfileFile(path, record, &error));
    EXPECT_NE(error.text.find(path + ".tmp"), std::string::npos) << error.text;
    EXPECT_EQ(error.reason, "Is a directory");
    EXPECT_EQ(Text(), saved);
    std::filesystem::remove(path + ".tmp");
    // The same record is saved once the obstacle is gone, so a failed save does not stand in the
    // way of the next one.
    EXPECT_TRUE(WriteProfileFile(path, record));
    ProfileRecord bob;
    EXPECT_TRUE(Read(bob));
    EXPECT_EQ(bob.Name, "Bob");
}

} // namespace

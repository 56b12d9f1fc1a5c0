#include "velk/_tesk/vfs/VfsMp.h"

#include "platform/NativeFs.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/ContentLimit.h"
#include "velk/_tesk/vfs/PakBuilder.h"
#include "velk/_tesk/vfs/PakInterface.h"
#include "velk/_tesk/vfs/ZipWriter.h"
#include "velk/core/AppPaths.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TestSupport::TempDir;

// The log of this test program, open in a folder of its own for the whole run (the program's main
// opens it there), so that tests can read what the file system reported.
class LogFile {
public:
    // What was logged since the last call.
    static std::string Take()
    {
        Debug::FlushLog();
        const std::string all = TestSupport::ReadFile(Plat::NativePath(Debug::GetLogPath()));
        std::string fresh = all.substr(std::min(sSeen, all.size()));
        sSeen = all.size();
        return fresh;
    }

private:
    static inline std::size_t sSeen = 0;
};

// The whole content of a stream, or "<none>" for an empty pointer.
std::string Slurp(const VFS::IStreamPtr& stream)
{
    if (!stream)
        return "<none>";
    return { std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>() };
}

std::string Text(const std::string& seed, int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += seed + " line " + std::to_string(i) + "\n";
    return text;
}

std::string RandomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(random());
    return s;
}

// Captures what reaches the content-error report, and its list of errors not shown, while it lives.
class ContentReports {
public:
    ContentReports()
    {
        mPrevious = Tesk::SetContentErrorReport(&Take);
        mPreviousList = Tesk::SetContentErrorList(&List);
    }
    ~ContentReports()
    {
        Tesk::SetContentErrorReport(mPrevious);
        Tesk::SetContentErrorList(mPreviousList);
        sTaken.clear();
        sListed.clear();
    }
    const std::vector<std::string>& Taken() const { return sTaken; }
    const std::vector<std::string>& Listed() const { return sListed; }
    void Clear()
    {
        sTaken.clear();
        sListed.clear();
    }

private:
    // Reports may come from several threads at once, as the game's do.
    static void Take(const std::string& text)
    {
        const std::lock_guard<std::mutex> lock(sLock);
        sTaken.push_back(text);
    }
    static void List(const std::string& text)
    {
        const std::lock_guard<std::mutex> lock(sLock);
        sListed.push_back(text);
    }
    static inline std::mutex sLock;
    static inline std::vector<std::string> sTaken;
    static inline std::vector<std::string> sListed;
    Tesk::ContentErrorReport mPrevious = nullptr;
    Tesk::ContentErrorReport mPreviousList = nullptr;
};

// A working directory, a resource folder, an executable folder and a user-data folder of their own,
// with the application paths pointing at them. The working directory is restored afterwards.
class VfsMpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldCwd = Plat::GetCwd();
        for (const char* sub : { "work", "res", "exe", "user" })
            fs::create_directories(root.Path() / sub);
        ASSERT_TRUE(Plat::ChDir((root.Path() / "work").string()));
        paths.resourceDir = (root.Path() / "res").string() + "/";
        paths.exeDir = (root.Path() / "exe").string() + "/";
        paths.userDataDir = (root.Path() / "user").string() + "/";
        oldPaths = GetAppPaths();
        SetAppPaths(&paths);
        LogFile::Take();
    }

    void TearDown() override
    {
        SetAppPaths(oldPaths);
        Plat::ChDir(oldCwd);
    }

    fs::path Work() const { return root.Path() / "work"; }

    // Packs a folder of `files` as the pak builder tool does and returns the archive's path.
    std::string Pack(const fs::path& out, const std::map<std::string, std::string>& files,
        const VFS::PakOptions& options = {})
    {
        TempDir src;
        for (const auto& [name, content] : files)
            src.Write(name, content);
        std::string error;
        EXPECT_TRUE(VFS::BuildPak(src.Str(), out.string(), options, error)) << error;
        return out.string();
    }

    TempDir root;
    AppPaths paths;
    AppPaths* oldPaths = nullptr;
    std::string oldCwd;
};

TEST_F(VfsMpTest, SearchOrderOverLooseFilesAndThreeArchives)
{
    const std::string image = RandomBytes(3000, 1);
    VFS::PakOptions sealed;
    sealed.password = "Quorvin-Tide.7Kq_3x";
    // data.pak in the working directory, localized.pak in the resource folder, main.pak in the
    // executable's folder.
    Pack(Work() / "data.pak",
        { { "a.txt", "data-a" }, { "shared.txt", "data-shared" }, { "images/foo.png", image },
            { "text/long.txt", Text("data", 500) } },
        sealed);
    VFS::PakOptions localized;
    localized.prefix = "localized/";
    Pack(root.Path() / "res/localized.pak", { { "lang.txt", "en" }, { "shared.txt", "loc-shared" } },
        localized);
    Pack(root.Path() / "exe/main.pak",
        { { "shared.txt", "main-shared" }, { "localized/lang.txt", "main-en" } });
    root.Write("work/shared.txt", "loose-shared");
    root.Write("work/Loose/Mixed.TXT", "loose-mixed");
    root.Write("res/resonly.txt", "loose-res");

    VFS::MP vfs(false);
    ASSERT_EQ(VFS::MP::Instance(), &vfs);
    EXPECT_TRUE(vfs.Mount("data.pak", sealed.password));
    EXPECT_TRUE(vfs.Mount("localized.pak", ""));
    EXPECT_TRUE(vfs.Mount("main.pak", ""));
    EXPECT_EQ(fs::current_path(), Work()) << "mounting must not change the working directory";
    EXPECT_TRUE(vfs.Mount("DATA.PAK", "")) << "already mounted";

    struct Case {
        const char* path;
        std::string expected;
    } cases[] = {
        { "shared.txt", "loose-shared" }, // loose files first
        { "./shared.txt", "main-shared" }, // archives only, newest first
        { ".\\shared.txt", "main-shared" },
        { "localized/lang.txt", "main-en" },
        { "./localized/shared.txt", "loc-shared" },
        { "IMAGES\\Foo.png", image }, // any case, either slash, in the encrypted archive
        { "./text/../a.txt", "data-a" },
        { "text/long.txt", Text("data", 500) },
        { "loose\\mixed.txt", "loose-mixed" }, // loose names in another case
        { "resonly.txt", "loose-res" }, // then the resource folder
        { "./resonly.txt", "<none>" },
        { "missing.txt", "<none>" },
        { "", "<none>" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Slurp(vfs.Open(c.path)), c.expected) << c.path;
    EXPECT_EQ(vfs.Open(nullptr), nullptr);

    vfs.SetExternalSearch(true);
    EXPECT_EQ(Slurp(vfs.Open("./shared.txt")), "loose-shared");
    EXPECT_EQ(Slurp(vfs.Open("./resonly.txt")), "loose-res");
    vfs.SetExternalSearch(false);

    // A stream keeps its bytes after its archive is gone.
    VFS::IStreamPtr kept = vfs.Open("./shared.txt");
    EXPECT_TRUE(vfs.Unmount("MAIN.pak"));
    EXPECT_FALSE(vfs.Unmount("main.pak"));
    EXPECT_EQ(Slurp(kept), "main-shared");
    EXPECT_EQ(Slurp(vfs.Open("./shared.txt")), "data-shared");
    EXPECT_EQ(LogFile::Take(), "") << "nothing went wrong";
}

TEST_F(VfsMpTest, EntryKinds)
{
    {
        VFS::ZipWriter older((Work() / "older.pak").string());
        older.Add("hidden.txt", "older copy");
        older.Add("deep/only-older.txt", "older only");
        ASSERT_TRUE(older.Finish());
        VFS::ZipWriter newer((Work() / "newer.pak").string());
        newer.Add("deep/", "");
        newer.Add("hidden.txt", "");
        newer.Add("deep\\inner\\", "");
        ASSERT_TRUE(newer.Finish());
    }
    root.Write("work/loose-empty.txt", "");
    VFS::MP vfs(false);
    ASSERT_TRUE(vfs.Mount("older.pak", ""));
    ASSERT_TRUE(vfs.Mount("newer.pak", ""));
    EXPECT_EQ(vfs.Open("./deep/"), nullptr) << "directory entry";
    EXPECT_EQ(vfs.Open("./deep/inner/"), nullptr) << "directory entry written with backslashes";
    // An empty file is there and opens, empty, so that its reader can name it; it is never taken
    // for an absent one, nor hides behind an older archive's copy.
    EXPECT_EQ(Slurp(vfs.Open("./hidden.txt")), "") << "an empty entry in the newer archive decides";
    EXPECT_EQ(Slurp(vfs.Open("loose-empty.txt")), "");
    EXPECT_EQ(Slurp(vfs.Open("./deep/only-older.txt")), "older only");
    EXPECT_EQ(LogFile::Take(), "") << "empty and directory entries are not faults";
}

// A pack that a zip tool added to holds a name twice: the copy last in the directory (the one
// added last) is read, and the pack and the name are a content error, once.
TEST_F(VfsMpTest, ANameTwiceIsReadFromItsLastCopyAndNamedOnce)
{
    const std::string shortList = "<ISpy>\n  <Obj name=\"shell\"/>\n</ISpy>\n";
    const std::string fullList = "<ISpy>\n" + Text("  <Obj/>", 12) + "</ISpy>\n";
    {
        VFS::ZipWriter writer((Work() / "data.pak").string());
        writer.Add("yard/ispy.xml", shortList, "pw");
        writer.Add("a.txt", "one", "pw");
        writer.Add("b.txt", "only");
        writer.Add("a.txt", "two");
        writer.Add("A.TXT", "three", "pw");
        ASSERT_TRUE(writer.Finish());
    }
    // The zip tool compares names with their case, so it adds this name beside the one the
    // archive has, and not encrypted; the file system takes the two for one.
    root.Write("work/in/Yard/ISpy.xml", fullList);
    const std::string command = "cd '" + (Work() / "in").string() + "' && zip -q ../data.pak Yard/ISpy.xml";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const ContentReports reports;
    VFS::MP vfs(false);
    ASSERT_TRUE(vfs.Mount("data.pak", "pw"));
    EXPECT_EQ(Slurp(vfs.Open("./yard/ISpy.xml")), fullList);
    EXPECT_EQ(Slurp(vfs.Open("./a.txt")), "three");
    EXPECT_EQ(Slurp(vfs.Open("./b.txt")), "only");
    EXPECT_TRUE(vfs.Mount("DATA.PAK", "pw")) << "already mounted";
    vfs.Open("./a.txt");
    const std::vector<std::string> expected {
        "The pack \"data.pak\" holds \"A.TXT\" 3 times (as \"a.txt\", \"A.TXT\"): the copy last in its "
        "directory, the one a zip tool added last, is read, the others are ignored. Pack it again with one "
        "copy only.",
        "The pack \"data.pak\" holds \"Yard/ISpy.xml\" 2 times (as \"yard/ispy.xml\", \"Yard/ISpy.xml\"): "
        "the copy last in its directory, the one a zip tool added last, is read, the others are ignored. "
        "Pack it again with one copy only.",
    };
    EXPECT_EQ(reports.Taken(), expected);
}

// Archives made by the standard zip tool: deflated and stored entries, encrypted by it.
TEST_F(VfsMpTest, ReadsArchivesEncryptedByTheZipTool)
{
    const std::string text = Text("zip tool", 400);
    const std::string noise = RandomBytes(4000, 2);
    root.Write("work/in/story.txt", text);
    root.Write("work/in/noise.bin", noise);
    const std::string command = "cd '" + (Work() / "in").string()
        + "' && zip -q -n .bin -P 'Ferry-Bell.29' ../sealed.zip story.txt noise.bin";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // A wrong password passes an entry's check byte once in 256 times (the zip tool's encryption
    // headers are random): that entry then fails when it is read. Either way the pack is damaged.
    struct Case {
        const char* password;
        bool readable;
        const char* damage;
    } cases[] = {
        { "Ferry-Bell.29", true, "" },
        { "Ferry-Bell.30", false, "The pack \"sealed.zip\" is damaged: \"" },
        { "", false,
            "The pack \"sealed.zip\" is damaged: \"story.txt\" fails its check (it is encrypted, and the "
            "pack was opened without a password)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        VFS::MP vfs(false);
        const bool mounted = vfs.Mount("sealed.zip", c.password);
        if (c.readable) {
            EXPECT_TRUE(mounted);
            EXPECT_EQ(Slurp(vfs.Open("./story.txt")), text);
            EXPECT_EQ(Slurp(vfs.Open("./noise.bin")), noise);
        } else {
            EXPECT_EQ(vfs.Open("./story.txt"), nullptr);
            EXPECT_EQ(vfs.Open("./noise.bin"), nullptr);
        }
        const std::string damage = vfs.Fault("sealed.zip");
        EXPECT_TRUE(damage.starts_with(c.damage)) << damage;
        EXPECT_EQ(damage.empty(), c.readable);
        const std::string log = LogFile::Take();
        EXPECT_EQ(log.find("Ferry-Bell"), std::string::npos) << "the password must never be logged";
    }
}

// Offsets of every central directory record ("PK\1\2") of an archive file.
std::vector<std::size_t> DirectoryRecords(const std::string& bytes)
{
    std::vector<std::size_t> at;
    for (std::size_t p = bytes.find("PK\1\2"); p != std::string::npos; p = bytes.find("PK\1\2", p + 1))
        at.push_back(p);
    return at;
}

// Every kind of damage names the pack once, as a content error that says what to do: found by the
// mount (the file, the directory, a local header, the password) or by the first read of a damaged
// entry. The entries read soundly stay readable.
TEST_F(VfsMpTest, EveryKindOfDamageNamesThePack)
{
    const std::string text = Text("damaged", 300);
    const std::string noise = RandomBytes(2000, 3);
    const auto write = [&](const char* name, const std::string& entry, const std::string& content,
                           const std::string& password) {
        VFS::ZipWriter writer((Work() / name).string());
        writer.Add(entry, content, password);
        writer.Add("z-intact.txt", "intact");
        EXPECT_TRUE(writer.Finish());
    };
    // The first entry's local header is 30 bytes and its name; its data follows.
    const auto flipByte = [&](const char* name, std::size_t at) {
        std::string bytes = TestSupport::ReadFile(Work() / name);
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
        root.Write(std::string("work/") + name, bytes);
    };
    write("deflated.pak", "story.txt", text, "");
    flipByte("deflated.pak", 30 + 9 + 40);
    write("stored.pak", "noise.bin", noise, "");
    flipByte("stored.pak", 30 + 9 + 40);
    write("sealed.pak", "story.txt", text, "pw");
    flipByte("sealed.pak", 30 + 9 + 40);
    write("header.pak", "story.txt", text, "");
    flipByte("header.pak", 26); // the name's length
    write("password.pak", "story.txt", text, "other");
    write("cut.pak", "story.txt", text, "");
    fs::resize_file(Work() / "cut.pak", fs::file_size(Work() / "cut.pak") / 2);
    root.Write("work/empty.pak", "");
    root.Write("work/text.pak", "This is a text file, not a zip archive.\n");
    {
        VFS::ZipWriter writer((Work() / "directory.pak").string());
        writer.Add("story.txt", text);
        for (int i = 0; i < 40; ++i)
            writer.Add("z-intact" + std::string(i == 0 ? "" : std::to_string(i)) + ".txt", "intact");
        ASSERT_TRUE(writer.Finish());
        // 64 bytes flipped in the middle of the directory.
        std::string bytes = TestSupport::ReadFile(Work() / "directory.pak");
        const std::vector<std::size_t> records = DirectoryRecords(bytes);
        ASSERT_EQ(records.size(), 41u);
        const std::size_t middle = (records.front() + bytes.size()) / 2 - 32;
        for (std::size_t i = middle; i < middle + 64; ++i)
            bytes[i] = static_cast<char>(~bytes[i]);
        root.Write("work/directory.pak", bytes);
    }
    {
        // The end record states one entry more than the directory holds.
        write("fewer.pak", "story.txt", text, "");
        std::string bytes = TestSupport::ReadFile(Work() / "fewer.pak");
        const std::size_t end = bytes.rfind("PK\5\6");
        bytes[end + 8] = bytes[end + 10] = 3;
        root.Write("work/fewer.pak", bytes);
    }

    struct Case {
        const char* archive;
        const char* entry; // damaged or lost
        bool mounts;
        const char* damage; // after the pack's name; empty: found only when the entry is read
        const char* readDamage; // what reading the entry finds, when the mount found nothing
    } cases[] = {
        { "deflated.pak", "story.txt", true, "", "\"story.txt\" in it fails its check (damaged data" },
        { "stored.pak", "noise.bin", true, "", "\"noise.bin\" in it fails its check (CRC mismatch)" },
        { "sealed.pak", "story.txt", true, "", "\"story.txt\" in it fails its check (" },
        { "header.pak", "story.txt", true,
            "\"story.txt\" fails its check (its local header does not agree with its directory record)", "" },
        { "password.pak", "story.txt", true,
            "\"story.txt\" fails its check (the pack's password does not open it)", "" },
        { "directory.pak", "z-intact40.txt", true, "its directory breaks after ", "" },
        { "fewer.pak", "lost.txt", true, "its directory breaks after 2 of its 3 entries", "" },
        { "cut.pak", "story.txt", false, "it is cut short or is no pack at all", "" },
        { "empty.pak", "story.txt", false, "it is cut short or is no pack at all", "" },
        { "text.pak", "story.txt", false, "it is cut short or is no pack at all", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        const ContentReports reports;
        VFS::MP vfs(false);
        const std::string named = std::string("The pack \"") + c.archive + "\" is damaged: ";
        EXPECT_EQ(vfs.Mount(c.archive, "pw"), c.mounts);
        EXPECT_EQ(vfs.Fault(c.archive).empty(), *c.damage == '\0');
        EXPECT_EQ(vfs.Open((std::string("./") + c.entry).c_str()), nullptr);
        EXPECT_EQ(vfs.Open((std::string("./") + c.entry).c_str()), nullptr);
        if (c.mounts) {
            EXPECT_EQ(Slurp(vfs.Open("./z-intact.txt")), "intact") << "the sound entries stay readable";
        }
        const std::string damage = vfs.Fault(c.archive);
        EXPECT_EQ(damage.find(named + (*c.damage ? c.damage : c.readDamage)), 0u) << damage;
        EXPECT_TRUE(damage.ends_with(". Install the game again to replace it.")) << damage;
        EXPECT_EQ(reports.Taken(), std::vector<std::string> { damage }) << "named once";
        EXPECT_EQ(vfs.Fault(std::string(c.archive) == "cut.pak" ? "CUT.PAK" : c.archive), damage);
    }
}

// A pack whose entries named in damaged have 16 bytes of their data inverted, beside a sound entry
// "z-intact.txt".
void WriteDamagedPack(const fs::path& file, const std::vector<std::string>& damaged)
{
    VFS::ZipWriter writer(file.string());
    for (const std::string& name : damaged)
        writer.Add(name, Text(name, 300));
    writer.Add("z-intact.txt", "intact");
    ASSERT_TRUE(writer.Finish());
    std::string bytes = TestSupport::ReadFile(file);
    for (const std::string& name : damaged) {
        // The local header's 30 bytes end with the name; the data follows it.
        const std::size_t data = bytes.find(name) + name.size();
        for (std::size_t i = data + 20; i < data + 36; ++i)
            bytes[i] = static_cast<char>(~bytes[i]);
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// While a hold lives, damage found in an entry waits for the reader that could not read it: the
// reader's words (the last reader's), with what to do, are the report, made when the hold ends.
// Damage no reader worded is reported in the mount manager's words. The first report of a pack is
// shown, its later ones are listed; a caller that shows its own box takes the held reports.
TEST_F(VfsMpTest, HeldDamageIsReportedInTheReadersWordsAndShownOncePerPack)
{
    WriteDamagedPack(Work() / "first.pak", { "a.txt", "b.txt" });
    WriteDamagedPack(Work() / "second.pak", { "c.txt", "d.txt" });
    ContentReports reports;
    VFS::MP vfs(false);
    ASSERT_TRUE(vfs.Mount("first.pak", ""));
    ASSERT_TRUE(vfs.Mount("second.pak", ""));
    const std::string bWords = "\"b.txt\" is damaged in first.pak: the bell stays silent";
    {
        const VFS::HeldDamage held;
        for (const char* path : { "./b.txt", "./a.txt", "./c.txt" })
            EXPECT_EQ(vfs.Open(path), nullptr) << path;
        EXPECT_EQ(vfs.DamagedIn("B.TXT"), "first.pak");
        EXPECT_EQ(vfs.DamagedIn("./c.txt"), "second.pak");
        EXPECT_EQ(Slurp(vfs.Open("./z-intact.txt")), "intact");
        for (const char* sound : { "z-intact.txt", "absent.txt" }) {
            EXPECT_EQ(vfs.DamagedIn(sound), "") << sound;
            EXPECT_FALSE(vfs.ReportDamage(sound, "words")) << sound;
        }
        EXPECT_TRUE(vfs.ReportDamage("b.txt", "\"b.txt\" is damaged in first.pak"));
        EXPECT_TRUE(vfs.ReportDamage("./b.txt", bWords));
        EXPECT_TRUE(reports.Taken().empty() && reports.Listed().empty()) << "held";
    }
    ASSERT_EQ(reports.Taken().size(), 2u);
    EXPECT_EQ(reports.Taken()[0], bWords + ". Install the game again to replace the pack \"first.pak\".");
    EXPECT_TRUE(reports.Taken()[1].starts_with(
        "The pack \"second.pak\" is damaged: \"c.txt\" in it fails its check ("))
        << reports.Taken()[1];
    ASSERT_EQ(reports.Listed().size(), 1u);
    EXPECT_TRUE(reports.Listed()[0].starts_with(
        "The pack \"first.pak\" is damaged: \"a.txt\" in it fails its check ("))
        << reports.Listed()[0];
    EXPECT_TRUE(reports.Listed()[0].ends_with("). Install the game again to replace it."))
        << reports.Listed()[0];
    EXPECT_TRUE(vfs.Fault("first.pak").starts_with("The pack \"first.pak\" is damaged: \"b.txt\" in it"))
        << "the pack's fault names its first damaged entry";

    // Damage read again was reported already; a reader's words without a hold go out at once.
    reports.Clear();
    EXPECT_EQ(vfs.Open("./a.txt"), nullptr);
    EXPECT_TRUE(reports.Taken().empty() && reports.Listed().empty());
    EXPECT_TRUE(vfs.ReportDamage("a.txt", "\"a.txt\" is damaged in first.pak"));
    EXPECT_EQ(reports.Listed(),
        std::vector<std::string> {
            "\"a.txt\" is damaged in first.pak. Install the game again to replace the pack \"first.pak\"." });

    // A caller that ends the game in its own box takes what is held: listed, never reported again.
    reports.Clear();
    {
        const VFS::HeldDamage held;
        EXPECT_EQ(vfs.Open("./d.txt"), nullptr);
        EXPECT_TRUE(vfs.ReportDamage("d.txt", "\"d.txt\" is damaged in second.pak"));
        EXPECT_EQ(vfs.TakeHeldDamage(),
            "\"d.txt\" is damaged in second.pak. Install the game again to replace the pack \"second.pak\".");
        EXPECT_EQ(vfs.TakeHeldDamage(), "");
    }
    EXPECT_TRUE(reports.Taken().empty());
    EXPECT_EQ(reports.Listed().size(), 1u);
}

// Loading threads hold their damage each in their own hold: every damaged entry is reported once, in
// its reader's words, and the pack is shown once whichever thread reports first.
TEST_F(VfsMpTest, HoldsOfSeveralThreadsShowThePackOnce)
{
    const std::vector<std::string> names { "t0.txt", "t1.txt", "t2.txt", "t3.txt" };
    WriteDamagedPack(Work() / "shared.pak", names);
    const ContentReports reports;
    VFS::MP vfs(false);
    ASSERT_TRUE(vfs.Mount("shared.pak", ""));
    std::vector<std::thread> threads;
    for (const std::string& name : names) {
        threads.emplace_back([&vfs, name] {
            const VFS::HeldDamage held;
            for (int round = 0; round < 20; ++round)
                if (vfs.Open(("./" + name).c_str()) == nullptr && round == 0)
                    vfs.ReportDamage(name.c_str(), "\"" + name + "\" is damaged in shared.pak");
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::vector<std::string> all = reports.Taken();
    EXPECT_EQ(all.size(), 1u);
    all.insert(all.end(), reports.Listed().begin(), reports.Listed().end());
    std::sort(all.begin(), all.end());
    std::vector<std::string> expected;
    for (const std::string& name : names)
        expected.push_back("\"" + name
            + "\" is damaged in shared.pak. Install the game again to replace the pack \"shared.pak\".");
    EXPECT_EQ(all, expected);
}

// A pack that is there but cannot be read is no damaged pack: the content error names it, where
// it is and the system's reason. Nothing there at all is no content error (the log says where the
// mount manager looked).
TEST_F(VfsMpTest, APackThatCannotBeReadSaysWhy)
{
    fs::create_directory(Work() / "folder.pak");
    std::vector<std::pair<std::string, std::string>> cases { { "folder.pak", "Is a directory" } };
    // The super-user reads a file whatever its permissions.
    if (geteuid() != 0) {
        WriteDamagedPack(Work() / "locked.pak", {});
        fs::permissions(Work() / "locked.pak", fs::perms::none);
        cases.emplace_back("locked.pak", "Permission denied");
    }
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        const ContentReports reports;
        VFS::MP vfs(false);
        EXPECT_FALSE(vfs.Mount(name, ""));
        const std::string fault = "The pack \"" + name + "\" (" + fs::canonical(Work() / name).string()
            + ") cannot be read: " + reason
            + ". Let the player's account read it, or install the game again.";
        EXPECT_EQ(vfs.Fault(name), fault);
        EXPECT_EQ(reports.Taken(), std::vector<std::string> { fault });
    }
    const ContentReports reports;
    VFS::MP vfs(false);
    EXPECT_FALSE(vfs.Mount("absent.pak", ""));
    EXPECT_EQ(vfs.Fault("absent.pak"), "");
    EXPECT_TRUE(reports.Taken().empty());
}

void PutLittleEndian32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

TEST_F(VfsMpTest, ReadsZip64ArchivesOfTheZipTool)
{
    const std::string text = Text("zip64", 500);
    const std::string noise = RandomBytes(3000, 4);
    root.Write("work/in/story.txt", text);
    root.Write("work/in/noise.bin", noise);
    const std::string command
        = "cd '" + (Work() / "in").string() + "' && zip -q -fz -n .bin ../big.zip story.txt noise.bin";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    VFS::MP vfs(false);
    ASSERT_TRUE(vfs.Mount("big.zip", ""));
    EXPECT_EQ(Slurp(vfs.Open("./story.txt")), text);
    EXPECT_EQ(Slurp(vfs.Open("./noise.bin")), noise);
    EXPECT_EQ(LogFile::Take(), "");
}

// A damaged or crafted directory may state any size; the entry is refused before anything that
// large is allocated, or read and compared with what it holds.
TEST_F(VfsMpTest, StatedSizesAreCheckedAgainstTheEntry)
{
    const std::string text = Text("sizes", 300);
    const std::string noise = RandomBytes(2000, 5);
    {
        VFS::ZipWriter writer((Work() / "good.pak").string());
        writer.Add("story.txt", text);
        writer.Add("noise.bin", noise); // random bytes do not deflate: stored
        ASSERT_TRUE(writer.Finish());
    }
    const std::string good = TestSupport::ReadFile(Work() / "good.pak");
    const std::vector<std::size_t> records = DirectoryRecords(good);
    ASSERT_EQ(records.size(), 2u);

    struct Case {
        const char* label;
        std::size_t record;
        std::uint32_t size;
        const char* logged; // empty: the entry reads whole
    } cases[] = {
        { "2^31", 0, 0x80000000u, "the directory states 2147483648 bytes, more than the entry's " },
        { "4294967294", 0, 0xFFFFFFFEu, "the directory states 4294967294 bytes, more than the entry's " },
        { "a little more", 0, static_cast<std::uint32_t>(text.size() + 5),
            "size does not match: the directory states " },
        { "stored, more than its bytes", 1, static_cast<std::uint32_t>(noise.size() + 1),
            "more than the entry's 2000 bytes" },
        { "Zip64 mark without its record", 0, 0xFFFFFFFFu, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The directory record and the entry's local header state the same size, as a writer would.
        std::string bytes = good;
        PutLittleEndian32(bytes, records[c.record] + 24, c.size);
        const std::size_t local = static_cast<unsigned char>(bytes[records[c.record] + 42])
            | static_cast<unsigned char>(bytes[records[c.record] + 43]) << 8;
        PutLittleEndian32(bytes, local + 22, c.size);
        root.Write("work/crafted.pak", bytes);
        VFS::MP vfs(false);
        ASSERT_TRUE(vfs.Mount("crafted.pak", ""));
        const char* entry = c.record == 0 ? "./story.txt" : "./noise.bin";
        const VFS::IStreamPtr stream = vfs.Open(entry);
        const std::string log = LogFile::Take();
        if (*c.logged == '\0') {
            EXPECT_EQ(Slurp(stream), text);
            EXPECT_EQ(log, "");
        } else {
            EXPECT_EQ(stream, nullptr);
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
        EXPECT_EQ(
            Slurp(vfs.Open(c.record == 0 ? "./noise.bin" : "./story.txt")), c.record == 0 ? noise : text);
    }
}

// No file over the limit for content files is read, loose or packed, whatever size the pack's
// directory states: it is a content error naming the file and the limit, once, and the file layer
// does not read it through stdio instead.
TEST_F(VfsMpTest, FilesOverTheContentLimitAreNotRead)
{
    constexpr std::uint64_t limit = VFS::kMaxContentFileBytes;
    {
        // Zeros deflate a thousandfold: the pack stays small.
        const std::string zeros(limit + 1, '\0');
        VFS::ZipWriter writer((Work() / "data.pak").string());
        writer.Add("at-limit.bin", std::string_view(zeros).substr(0, limit));
        writer.Add("over.bin", zeros);
        writer.Add("unknown-size.bin", zeros);
        writer.Add("sealed-unknown-size.bin", zeros, "pw");
        ASSERT_TRUE(writer.Finish());
    }
    // The last two state no size: the Zip64 mark without its record, so only reading tells.
    std::string bytes = TestSupport::ReadFile(Work() / "data.pak");
    const std::vector<std::size_t> records = DirectoryRecords(bytes);
    ASSERT_EQ(records.size(), 4u);
    for (std::size_t record : { records[2], records[3] }) {
        PutLittleEndian32(bytes, record + 24, 0xFFFFFFFFu);
        std::size_t local = 0;
        for (int i = 3; i >= 0; --i)
            local = local << 8 | static_cast<unsigned char>(bytes[record + 42 + i]);
        PutLittleEndian32(bytes, local + 22, 0xFFFFFFFFu);
    }
    root.Write("work/data.pak", bytes);
    // Loose files of any size cost nothing: their bytes are never written.
    const auto sparse = [&](const char* name, std::uint64_t size) {
        std::ofstream(Work() / name).close();
        fs::resize_file(Work() / name, size);
    };
    sparse("loose-at-limit.bin", limit);
    sparse("loose-over.bin", limit + 1);

    ContentReports reports;
    VFS::MP vfs(false);
    ASSERT_TRUE(vfs.Mount("data.pak", "pw"));
    const std::string most = " more than the 67108864 bytes (64 MiB) a content file may hold: it is not read";
    struct Case {
        const char* path;
        std::string report; // empty: the file is read whole
    } cases[] = {
        { "./at-limit.bin", "" },
        { "loose-at-limit.bin", "" },
        { "./over.bin", "\"over.bin\" in the pack \"data.pak\" holds 67108865 bytes," + most },
        { "./unknown-size.bin", "\"unknown-size.bin\" in the pack \"data.pak\" holds more bytes," + most },
        { "./sealed-unknown-size.bin",
            "\"sealed-unknown-size.bin\" in the pack \"data.pak\" holds more bytes," + most },
        { "loose-over.bin", "\"loose-over.bin\" holds 67108865 bytes," + most },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const VFS::IStreamPtr stream = vfs.Open(c.path);
        if (c.report.empty()) {
            ASSERT_NE(stream, nullptr);
            stream->seekg(0, std::ios::end);
            EXPECT_EQ(static_cast<std::uint64_t>(stream->tellg()), limit);
            EXPECT_TRUE(reports.Taken().empty());
            EXPECT_FALSE(vfs.IsTooLarge(c.path));
            continue;
        }
        EXPECT_EQ(stream, nullptr);
        ASSERT_EQ(reports.Taken().size(), 1u);
        EXPECT_EQ(reports.Taken()[0].substr(0, c.report.size()), c.report);
        EXPECT_TRUE(vfs.IsTooLarge(c.path));
        // Asked for again, and through the file layer, which could reach a loose file through stdio:
        // nothing is read and nothing more is said.
        EXPECT_EQ(vfs.Open(c.path), nullptr);
        EXPECT_EQ(PakFOpen(c.path, "rb"), nullptr);
        EXPECT_EQ(reports.Taken().size(), 1u);
        reports.Clear();
    }
    // The stdio member of the file layer keeps to the same limit for what it opens.
    const std::string outside = (Work() / "loose-over.bin").string();
    EXPECT_EQ(PakInterface::Base().FOpen(outside.c_str(), "rb"), nullptr);
    ASSERT_EQ(reports.Taken().size(), 1u);
    EXPECT_NE(reports.Taken()[0].find("holds 67108865 bytes,"), std::string::npos) << reports.Taken()[0];
    PakFile* atLimit = PakInterface::Base().FOpen((Work() / "loose-at-limit.bin").string().c_str(), "rb");
    EXPECT_NE(atLimit, nullptr);
    PakInterface::Base().FClose(atLimit);
}

TEST_F(VfsMpTest, DamagedDirectoryIsLoggedWithTheEntriesBeforeIt)
{
    {
        VFS::ZipWriter writer((Work() / "three.pak").string());
        writer.Add("a.txt", "first");
        writer.Add("b.txt", "second");
        writer.Add("c.txt", "third");
        ASSERT_TRUE(writer.Finish());
    }
    std::string bytes = TestSupport::ReadFile(Work() / "three.pak");
    const std::vector<std::size_t> records = DirectoryRecords(bytes);
    ASSERT_EQ(records.size(), 3u);
    bytes[records[1] + 2] = 'X';
    root.Write("work/three.pak", bytes);

    VFS::MP vfs(false);
    EXPECT_TRUE(vfs.Mount("three.pak", "")) << "the entries before the damage stay readable";
    EXPECT_EQ(Slurp(vfs.Open("./a.txt")), "first");
    EXPECT_EQ(vfs.Open("./c.txt"), nullptr);
    const std::string log = LogFile::Take();
    EXPECT_NE(log.find("three.pak: directory damaged after 1 entries"), std::string::npos) << log;
}

// An end-of-directory record that announces no entry and no comment.
std::string EmptyEndRecord()
{
    return std::string("PK\5\6") + std::string(18, '\0');
}

// The archive with comment (at most 65535 bytes) as its comment.
std::string WithComment(std::string bytes, const std::string& comment)
{
    const std::size_t lengthAt = bytes.size() - 2;
    bytes[lengthAt] = static_cast<char>(comment.size() & 0xff);
    bytes[lengthAt + 1] = static_cast<char>(comment.size() >> 8);
    return bytes + comment;
}

TEST_F(VfsMpTest, TheEndRecordIsFoundWhateverTheCommentHolds)
{
    {
        VFS::ZipWriter writer((Work() / "plain.pak").string());
        writer.Add("a.txt", "first");
        ASSERT_TRUE(writer.Finish());
    }
    const std::string plain = TestSupport::ReadFile(Work() / "plain.pak");
    const std::string longest = RandomBytes(0xFFFF, 5);
    std::string fakeInside = RandomBytes(300, 6);
    fakeInside.replace(100, 22, EmptyEndRecord());

    struct Case {
        const char* archive;
        std::string bytes;
        bool mounts;
        const char* logged; // empty: nothing
    } cases[] = {
        { "longest.pak", WithComment(plain, longest), true, "" },
        { "fake-inside.pak", WithComment(plain, fakeInside), true, "" },
        { "appended.pak", plain + "bytes added after the archive", true, "" },
        { "fake-last.pak", WithComment(plain, "a comment, then a record: " + EmptyEndRecord()), false,
            "\"fake-last.pak\" is damaged: its directory lists no entry" },
        { "nothing.pak", EmptyEndRecord(), false, "nothing.pak: not a zip archive, or damaged" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        root.Write(std::string("work/") + c.archive, c.bytes);
        VFS::MP vfs(false);
        EXPECT_EQ(vfs.Mount(c.archive, ""), c.mounts);
        EXPECT_EQ(Slurp(vfs.Open("./a.txt")), c.mounts ? "first" : "<none>");
        const std::string log = LogFile::Take();
        if (*c.logged == '\0')
            EXPECT_EQ(log, "");
        else
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}

// The file-layer slots on an archive entry behave like stdio on the same bytes.
TEST_F(VfsMpTest, FileLayerSlotsOnAnArchiveEntry)
{
    const std::string content = "0123456789abcdefghij";
    VFS::PakOptions sealed;
    sealed.password = "pw";
    Pack(Work() / "data.pak", { { "f.txt", content } }, sealed);
    const std::string plainFile = root.Write("plain.txt", content);

    PakInterface* const before = GetPakChainHead();
    {
        VFS::MP vfs(false);
        ASSERT_TRUE(vfs.Mount("data.pak", sealed.password));
        ASSERT_NE(GetPakChainHead(), before);
        PakFile* pak = PakFOpen("./f.txt", "rb");
        ASSERT_NE(pak, nullptr);
        std::FILE* file = std::fopen(plainFile.c_str(), "rb");
        ASSERT_NE(file, nullptr);

        char a[8] = {};
        char b[8] = {};
        EXPECT_EQ(PakFRead(a, 3, 2, pak), std::fread(b, 3, 2, file));
        EXPECT_EQ(std::string(a, 6), std::string(b, 6));
        EXPECT_EQ(PakFTell(pak), std::ftell(file));
        struct Seek {
            long offset;
            int origin;
            int cOrigin;
        } seeks[] = { { 4, 0, SEEK_SET }, { 3, 1, SEEK_CUR }, { -5, 2, SEEK_END }, { 0, 2, SEEK_END } };
        for (const Seek& s : seeks) {
            EXPECT_EQ(PakFSeek(pak, s.offset, s.origin), std::fseek(file, s.offset, s.cOrigin));
            EXPECT_EQ(PakFTell(pak), std::ftell(file));
            EXPECT_EQ(PakFGetC(pak), std::fgetc(file)) << s.offset << " " << s.origin;
        }
        EXPECT_NE(PakFEof(pak), 0);
        EXPECT_EQ(PakFSeek(pak, -1, 0), -1) << "before the start";

        // Three bytes pushed back in a row, as the XML parser does.
        PakFSeek(pak, 10, 0);
        const int c1 = PakFGetC(pak);
        const int c2 = PakFGetC(pak);
        const int c3 = PakFGetC(pak);
        EXPECT_EQ(PakUnGetC(c3, pak), c3);
        EXPECT_EQ(PakUnGetC(c2, pak), c2);
        EXPECT_EQ(PakUnGetC(c1, pak), c1);
        EXPECT_EQ(PakFGetC(pak), 'a');
        EXPECT_EQ(PakUnGetC('#', pak), -1) << "the bytes are never changed";
        EXPECT_EQ(PakFGetC(pak), 'b') << "a refused put-back does not stop reading";
        EXPECT_EQ(PakFRead(a, 0, 5, pak), 0u);
        EXPECT_EQ(PakFRead(a, 4, 3, pak), 2u) << "nine bytes remain: two whole items";
        EXPECT_NE(PakFEof(pak), 0);
        EXPECT_EQ(GetPakChainHead()->FGetS(a, sizeof a, pak), nullptr);

        // The mount manager searches archives only for "./" paths, so stdio opens this loose file
        // and the mount manager's member passes its handle on.
        root.Write("work/loose.txt", content);
        PakFile* plain = PakFOpen("./loose.txt", "rb");
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(PakFGetC(plain), '0');
        EXPECT_EQ(PakFSeek(plain, -1, 2), 0);
        EXPECT_EQ(PakFTell(plain), static_cast<long>(content.size() - 1));
        EXPECT_EQ(GetPakChainHead()->FGetS(a, sizeof a, plain), nullptr) << "not supported, even for stdio";
        EXPECT_EQ(PakFClose(plain), 0);

        EXPECT_EQ(PakFClose(pak), 0);
        std::fclose(file);
        EXPECT_EQ(PakFOpen("./missing.txt", "rb"), nullptr);
    }
    EXPECT_EQ(GetPakChainHead(), before);
    EXPECT_EQ(LogFile::Take(), "");
}

TEST_F(VfsMpTest, OpenWriteLocations)
{
    VFS::MP vfs(false);
    const auto writeThrough = [&](const std::string& path, int flags, const char* text) {
        VFS::OStreamPtr out = vfs.OpenWrite(path, flags, std::ios::binary);
        if (!out)
            return false;
        *out << text;
        return true;
    };
    EXPECT_TRUE(writeThrough("profile.xml", 0, "cwd"));
    EXPECT_TRUE(writeThrough("sub\\..\\user.xml", 2, "user"));
    EXPECT_TRUE(writeThrough("res.xml", 4, "res"));
    EXPECT_TRUE(writeThrough((root.Path() / "abs.xml").string(), 0, "abs"));
    EXPECT_EQ(TestSupport::ReadFile(Work() / "profile.xml"), "cwd");
    EXPECT_EQ(TestSupport::ReadFile(root.Path() / "user/user.xml"), "user");
    EXPECT_EQ(TestSupport::ReadFile(root.Path() / "res/res.xml"), "res");
    EXPECT_EQ(TestSupport::ReadFile(root.Path() / "abs.xml"), "abs");

    EXPECT_EQ(vfs.OpenWrite("", 0, std::ios::binary), nullptr);
    EXPECT_EQ(vfs.OpenWrite("missing-folder/x.xml", 0, std::ios::binary), nullptr);
}

TEST_F(VfsMpTest, OpenFromSeveralThreads)
{
    std::map<std::string, std::string> files;
    for (int i = 0; i < 20; ++i)
        files["f" + std::to_string(i) + ".txt"] = Text("file " + std::to_string(i), 50 + i);
    VFS::PakOptions sealed;
    sealed.password = "pw";
    Pack(Work() / "data.pak", files, sealed);
    // A second pack whose one entry is found damaged by whichever thread reads it first.
    {
        VFS::ZipWriter writer((Work() / "damaged.pak").string());
        writer.Add("bad.txt", Text("bad", 200));
        ASSERT_TRUE(writer.Finish());
        std::string bytes = TestSupport::ReadFile(Work() / "damaged.pak");
        bytes[30 + 7 + 40] = static_cast<char>(~bytes[30 + 7 + 40]);
        root.Write("work/damaged.pak", bytes);
    }
    const ContentReports reports;
    VFS::MP vfs(false);
    ASSERT_TRUE(vfs.Mount("data.pak", sealed.password));
    ASSERT_TRUE(vfs.Mount("damaged.pak", ""));

    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 25; ++round) {
                const auto& [name, content] = *std::next(files.begin(), (t * 7 + round) % 20);
                if (Slurp(vfs.Open(("./" + name).c_str())) != content)
                    ++wrong;
                if (round % 5 == t && (vfs.Open("./bad.txt") || vfs.Fault("damaged.pak").empty()))
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(reports.Taken(), std::vector<std::string> { vfs.Fault("damaged.pak") }) << "named once";
}

// The observer hears every file found, loose or packed, by the path it was asked for, and nothing
// of files not found; once exchanged for none it hears nothing more.
TEST_F(VfsMpTest, OpenObserverHearsTheFilesFound)
{
    Pack(Work() / "data.pak", { { "packed/a.txt", "a" } });
    root.Write("work/Loose.txt", "loose");
    root.Write("res/resonly.txt", "res");
    VFS::MP vfs(false);
    ASSERT_TRUE(vfs.Mount("data.pak", ""));

    struct Recorder : VFS::MP::OpenObserver {
        void Opened(const char* path) override { paths.emplace_back(path); }
        std::vector<std::string> paths;
    } recorder;
    EXPECT_EQ(vfs.ExchangeOpenObserver(&recorder), nullptr);
    for (const char* path : { "loose.txt", "./PACKED\\a.txt", "resonly.txt", "missing.txt", "./loose.txt",
             "packed/", "./packed/a.txt" })
        vfs.Open(path);
    EXPECT_EQ(recorder.paths,
        (std::vector<std::string> { "loose.txt", "./PACKED\\a.txt", "resonly.txt", "./packed/a.txt" }));

    EXPECT_EQ(vfs.ExchangeOpenObserver(nullptr), &recorder);
    EXPECT_EQ(Slurp(vfs.Open("loose.txt")), "loose");
    EXPECT_EQ(recorder.paths.size(), 4u);
}

} // namespace

/*
 * Writes archives with ZipWriter and reads them back through minizip, so a separate reader judges
 * the format. Entries go in through Add, and Finish then makes the archive appear under its final
 * name. The tests also require equal input to give equal bytes, and require Finish to fail and
 * leave no file behind after a refused Add or when nothing was added.
 */
#include "velk/_tesk/vfs/ZipWriter.h"

#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "velk/_tesk/vfs/ZipCrypto.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <filesystem>
#include <random>

namespace {

using TestSupport::TempDir;
using VFS::ZipWriter;

struct ListedEntry {
    std::string name;
    unz_file_info64 info;
    std::string content; // read through minizip's own inflate and CRC check; empty when encrypted
};

// Every entry of the archive in directory order, read back with minizip.
std::vector<ListedEntry> ListZip(const std::string& path)
{
    std::vector<ListedEntry> entries;
    unzFile zip = unzOpen64(path.c_str());
    EXPECT_NE(zip, nullptr) << path;
    // EXPECT_NE records the failure and carries on, and ASSERT_NE cannot be used in a function
    // that returns a value, hence the explicit return.
    if (zip == nullptr)
        return entries;
    // An error ends the loop just as the end of the directory does, so the caller has to check the
    // number of entries.
    for (int err = unzGoToFirstFile(zip); err == UNZ_OK; err = unzGoToNextFile(zip)) {
        ListedEntry entry {};
        char name[512];
        EXPECT_EQ(
            unzGetCurrentFileInfo64(zip, &entry.info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
        entry.name = name;
        // Flag bit 0 marks an encrypted entry, which cannot be read here without its password;
        // entries of size zero have nothing to read.
        if ((entry.info.flag & 1) == 0 && entry.info.uncompressed_size > 0) {
            entry.content.resize(entry.info.uncompressed_size);
            EXPECT_EQ(unzOpenCurrentFile(zip), UNZ_OK);
            EXPECT_EQ(
                unzReadCurrentFile(zip, entry.content.data(), static_cast<unsigned>(entry.content.size())),
                static_cast<int>(entry.content.size()));
            // minizip reports a CRC mismatch at close, and only when the entry was read to its
            // end, so the full read above is part of the check.
            EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK) << "CRC of " << entry.name;
        }
        entries.push_back(entry);
    }
    unzClose(zip);
    return entries;
}

std::string RandomBytes(std::size_t n)
{
    // The fixed seed gives the same bytes on each run.
    std::mt19937 random(7);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(random());
    return s;
}

TEST(ZipWriterTest, EntriesReadBackWithMinizip)
{
    TempDir dir;
    const std::string path = dir.Str() + "/out.pak";
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + " of a compressible text\n";
    const std::string noise = RandomBytes(5000);

    ZipWriter writer(path);
    ASSERT_TRUE(writer.Add("texts/a.txt", text));
    ASSERT_TRUE(writer.Add("noise.bin", noise));
    ASSERT_TRUE(writer.Add("empty.txt", ""));
    ASSERT_TRUE(writer.Add("folder/", ""));
    ASSERT_TRUE(writer.Add("sealed.txt", text, "pw"));
    EXPECT_FALSE(std::filesystem::exists(path)) << "visible before Finish";
    ASSERT_TRUE(writer.Finish()) << writer.Error();
    // The temporary name must be gone as well once Finish has succeeded.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    const std::vector<ListedEntry> entries = ListZip(path);
    // Stops the test on a mismatch, because the loop and the checks after it index both arrays by
    // position.
    ASSERT_EQ(entries.size(), 5u);
    // Method 8 is deflate and 0 is stored. The rows stand in the order of the Add calls, which the
    // directory has to keep.
    struct Expect {
        const char* name;
        unsigned long method;
        unsigned long encrypted;
        std::size_t size;
    } expected[] = {
        { "texts/a.txt", 8, 0, text.size() },
        { "noise.bin", 0, 0, noise.size() }, // deflating random bytes does not pay
        { "empty.txt", 0, 0, 0 },
        { "folder/", 0, 0, 0 },
        { "sealed.txt", 8, 1, text.size() },
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].info.compression_method, expected[i].method);
        EXPECT_EQ(entries[i].info.flag & 1, expected[i].encrypted);
        EXPECT_EQ(entries[i].info.uncompressed_size, expected[i].size);
        // The upper half is the DOS date: year 0 counted from 1980, month 1 shifted left by 5 =
        // 0x20, plus day 1 = 0x21. The lower half, the time, is zero.
        EXPECT_EQ(entries[i].info.dosDate, 0x00210000u); // 1980-01-01 00:00 for every entry
    }
    EXPECT_EQ(entries[0].content, text);
    EXPECT_EQ(entries[1].content, noise);
    // Both entries hold the same text, so the sealed one must be compressed before it is
    // encrypted: only the header is added to its size.
    EXPECT_EQ(entries[4].info.compressed_size, entries[0].info.compressed_size + VFS::ZipCrypto::kHeaderSize);
}

TEST(ZipWriterTest, SameInputSameBytes)
{
    TempDir dir;
    // The differing file names also show that the archive's own path does not get into its bytes.
    for (const char* name : { "/one.pak", "/two.pak" }) {
        ZipWriter writer(dir.Str() + name);
        ASSERT_TRUE(writer.Add("a.txt", "alpha alpha alpha alpha"));
        ASSERT_TRUE(writer.Add("b/c.txt", "gamma"));
        ASSERT_TRUE(writer.Finish());
    }
    EXPECT_EQ(TestSupport::ReadFile(dir.Str() + "/one.pak"), TestSupport::ReadFile(dir.Str() + "/two.pak"));
}

TEST(ZipWriterTest, FailuresLeaveNoArchive)
{
    TempDir dir;
    {
        // The parent folder does not exist, so the failure already shows at Add, and Error has to
        // name the path.
        ZipWriter writer(dir.Str() + "/missing/out.pak");
        EXPECT_FALSE(writer.Add("a.txt", "x"));
        EXPECT_FALSE(writer.Finish());
        EXPECT_NE(writer.Error().find(dir.Str() + "/missing/out.pak"), std::string::npos) << writer.Error();
    }
    {
        ZipWriter writer(dir.Str() + "/abandoned.pak");
        ASSERT_TRUE(writer.Add("a.txt", "x"));
        // The refused entry spoils the whole archive: Finish fails below although a.txt was
        // accepted.
        EXPECT_FALSE(writer.Add("dir/", "data")) << "a directory entry holds no data";
        EXPECT_FALSE(writer.Finish());
    }
    {
        ZipWriter writer(dir.Str() + "/empty.pak");
        EXPECT_FALSE(writer.Finish());
        EXPECT_NE(writer.Error().find("nothing to pack"), std::string::npos) << writer.Error();
    }
    // Checked after the scopes above have closed, so the writers are already destroyed; neither an
    // archive nor a temporary file may remain.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

} // namespace

/*
 * Exercises the chain of file sources behind the PakF functions, from the stdio base alone to a
 * chain with another member in front. A call enters at the head; a member serves the handles it
 * owns and passes others to the next one, down to the base. Every handle records its owner, which
 * is how a member recognises its own. MemoryMember is such a link, and it joins the chain for
 * exactly as long as it lives.
 */
#include "velk/_tesk/vfs/PakInterface.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

using TestSupport::TempDir;

// A chain member serving a few named texts from memory; it counts the calls it forwards.
class MemoryMember : public PakInterface {
public:
    explicit MemoryMember(std::map<std::string, std::string> files)
        : mFiles(std::move(files))
    {
        // The old head has to be saved before it is replaced, or the member would forward to
        // itself.
        mNext = GetPakChainHead();
        SetPakChainHead(this);
    }
    // Puts back the head found at construction, so members must be destroyed in the reverse order
    // of their creation.
    ~MemoryMember() override { SetPakChainHead(mNext); }

    PakFile* FOpen(const char* path, const char* mode) override
    {
        // The name must match exactly. Unknown names go down the chain without being counted in
        // forwarded.
        const auto it = mFiles.find(path);
        if (it == mFiles.end())
            return mNext->FOpen(path, mode);
        // Each open gets its own copy of the text and its own position; FClose deletes the record.
        return new Record(this, it->second);
    }
    int FClose(PakFile* file) override
    {
        if (!Owns(file))
            return Forward(&PakInterface::FClose, file);
        delete file;
        return 0;
    }
    int FGetC(PakFile* file) override
    {
        // The ownership test must come before the cast, which is valid only for records made by
        // this member.
        if (!Owns(file))
            return Forward(&PakInterface::FGetC, file);
        Record& r = *static_cast<Record*>(file);
        // Going through unsigned char keeps a 0xFF byte at 255, distinct from the -1 for the end.
        return r.pos < r.data.size() ? static_cast<unsigned char>(r.data[r.pos++]) : -1;
    }
    long FTell(PakFile* file) override
    {
        if (!Owns(file))
            return Forward(&PakInterface::FTell, file);
        return static_cast<long>(static_cast<Record*>(file)->pos);
    }
    std::size_t FRead(void* buffer, std::size_t size, std::size_t count, PakFile* file) override
    {
        if (!Owns(file)) {
            // Forward fits only calls whose sole argument is the handle, so this one counts and
            // passes on by itself.
            ++forwarded;
            return mNext->FRead(buffer, size, count, file);
        }
        Record& r = *static_cast<Record*>(file);
        // Only whole items are read, and leftover bytes stay unread. Asking for 8 items of 1 byte
        // from "MEM" gives min(8, 3 / 1) = 3. size must not be 0.
        const std::size_t items = std::min(count, (r.data.size() - r.pos) / size);
        std::memcpy(buffer, r.data.data() + r.pos, items * size);
        r.pos += items * size;
        return items;
    }

    int forwarded = 0;

private:
    struct Record : PakFile {
        Record(PakInterface* owner, std::string bytes)
            : PakFile(owner)
            , data(std::move(bytes))
        {
        }
        std::string data;
        std::size_t pos = 0;
    };

    // Calls through a member pointer still dispatch virtually, so the next member's own override
    // runs.
    template <typename R> R Forward(R (PakInterface::*slot)(PakFile*), PakFile* file)
    {
        ++forwarded;
        return (mNext->*slot)(file);
    }

    std::map<std::string, std::string> mFiles;
    PakInterface* mNext = nullptr;
};

TEST(PakInterfaceTest, StdioBaseReadsLikeStdio)
{
    TempDir dir;
    dir.Write("Data/Sub/File.bin", "abcdef\nxyz");
    // Engine spelling: backslashes and names in another case reach the file.
    PakFile* f = PakFOpen((dir.Str() + "\\data\\SUB\\file.BIN").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->owner, &PakInterface::Base());

    char buf[16] = {};
    EXPECT_EQ(PakFRead(buf, 1, 3, f), 3u);
    EXPECT_EQ(std::string(buf, 3), "abc");
    EXPECT_EQ(PakFTell(f), 3);
    EXPECT_EQ(PakFGetC(f), 'd');
    // The byte goes back and the position returns to 3, so the next read gives 'd' again.
    EXPECT_EQ(PakUnGetC('d', f), 'd');
    EXPECT_EQ(PakFGetC(f), 'd');

    // The origins are stdio's: 0 start, 1 current position, 2 end. The file has 10 bytes, so 3
    // before the end is offset 7, the 'x'.
    EXPECT_EQ(PakFSeek(f, -3, 2), 0);
    EXPECT_EQ(PakFGetC(f), 'x');
    EXPECT_EQ(PakFSeek(f, 1, 0), 0);
    EXPECT_EQ(PakFSeek(f, 2, 1), 0);
    EXPECT_EQ(PakFTell(f), 3);
    // An unknown origin is refused and leaves the position at 3, from where the line is read next.
    EXPECT_EQ(PakFSeek(f, 0, 7), -1);

    char line[16] = {};
    EXPECT_EQ(PakInterface::Base().FGetS(line, sizeof line, f), line);
    EXPECT_STREQ(line, "def\n");

    EXPECT_EQ(PakFEof(f), 0);
    EXPECT_EQ(PakFRead(buf, 2, 5, f), 1u); // "xyz": one whole 2-byte item
    // The end shows only after a read has run into it, here the attempt at a second item.
    EXPECT_NE(PakFEof(f), 0);
    EXPECT_EQ(PakFGetC(f), -1);
    EXPECT_EQ(PakFClose(f), 0);
}

TEST(PakInterfaceTest, StdioBaseFailureValues)
{
    TempDir dir;
    EXPECT_EQ(PakFOpen((dir.Str() + "/missing.txt").c_str(), "r"), nullptr);
    EXPECT_EQ(PakFOpen(nullptr, "r"), nullptr);
    EXPECT_FALSE(PakInterface::Base().AddPakFile("main.pak"));

    // A handle nobody in the chain owns, and no handle at all, get stdio's failure values.
    PakInterface stranger;
    PakFile foreign(&stranger);
    PakInterface& base = PakInterface::Base();
    char buf[4];
    wchar_t wbuf[4];
    for (PakFile* f : { &foreign, static_cast<PakFile*>(nullptr) }) {
        EXPECT_EQ(PakFClose(f), -1);
        EXPECT_EQ(PakFSeek(f, 0, 0), -1);
        EXPECT_EQ(PakFTell(f), -1);
        EXPECT_EQ(PakFRead(buf, 1, 4, f), 0u);
        EXPECT_EQ(PakFGetC(f), -1);
        EXPECT_EQ(PakUnGetC('a', f), -1);
        // Here the failure value is 0, so a loop that waits only for the end of the file would not
        // stop on such a handle.
        EXPECT_EQ(PakFEof(f), 0);
        EXPECT_EQ(base.FGetS(buf, 4, f), nullptr);
        EXPECT_EQ(base.FGetWS(wbuf, 4, f), nullptr);
    }
}

TEST(PakInterfaceTest, ChainServesOwnHandlesAndForwardsOthers)
{
    TempDir dir;
    const std::string diskPath = dir.Write("disk.txt", "DISK");
    PakInterface* const before = GetPakChainHead();
    {
        MemoryMember member(std::map<std::string, std::string> { { "mem.txt", "MEM" } });
        ASSERT_EQ(GetPakChainHead(), &member);

        PakFile* mem = PakFOpen("mem.txt", "r");
        PakFile* disk = PakFOpen(diskPath.c_str(), "r"); // not the member's: falls through to stdio
        ASSERT_NE(mem, nullptr);
        ASSERT_NE(disk, nullptr);
        EXPECT_EQ(mem->owner, &member);
        EXPECT_EQ(disk->owner, &PakInterface::Base());
        EXPECT_EQ(PakFOpen("neither.txt", "r"), nullptr);

        char buf[8] = {};
        EXPECT_EQ(PakFRead(buf, 1, 8, mem), 3u);
        EXPECT_EQ(std::string(buf, 3), "MEM");
        EXPECT_EQ(PakFGetC(disk), 'D');
        EXPECT_EQ(PakFRead(buf, 1, 2, disk), 2u);
        EXPECT_EQ(std::string(buf, 2), "IS");
        EXPECT_EQ(PakFTell(disk), 3);
        // The three calls on the disk handle: FGetC, FRead and FTell. Those on mem were served by
        // the member itself.
        EXPECT_EQ(member.forwarded, 3);

        EXPECT_EQ(PakFClose(disk), 0);
        EXPECT_EQ(PakFClose(mem), 0);
        // Closing the disk handle was the fourth. Both handles are closed while the member that
        // serves or forwards them still exists.
        EXPECT_EQ(member.forwarded, 4);
    }
    EXPECT_EQ(GetPakChainHead(), before);
}

} // namespace

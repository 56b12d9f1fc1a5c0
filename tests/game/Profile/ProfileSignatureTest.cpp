#include "game/Profile/ProfileSignature.h"

#include "game/Profile/ProfileRecord.h"
#include "velk/_tesk/vfs/Md5.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(ProfileSignatureTest, DigestHexIsLowDigitFirst)
{
    const auto digest = Md5Digest("abc", 3);
    std::istringstream in(std::string(digest.begin(), digest.end()));
    std::ostringstream out;
    WriteStreamAsHex(in, out);
    EXPECT_EQ(out.str(), "09100589c32df40b6d69f3d7821ef727");
    EXPECT_EQ(ComputeProfileSignature(ProfileRecord("Anna")).size(), 32u);
}

TEST(ProfileSignatureTest, DumpLayout)
{
    // 11 salt + 4 version + 4 name + 2 x 2 volumes + 4 options + 4 play time + 3 flags + 8 hint and
    // difficulty + 5 x 4 list counts.
    EXPECT_EQ(DumpProfileForSignature(ProfileRecord("Anna")).size(), 62u);
    EXPECT_EQ(DumpProfileForSignature(ProfileRecord("ab")).size(),
        DumpProfileForSignature(ProfileRecord("a")).size() + 1);
    ProfileRecord tutorial("Anna");
    tutorial.Progress.TutorialDone = true;
    EXPECT_EQ(DumpProfileForSignature(tutorial).size(), 63u);

    const std::string dump = DumpProfileForSignature(ProfileRecord("Anna"));
    EXPECT_EQ(dump.substr(11, 8), std::string("\x29\0\0\0Anna", 8));
    EXPECT_EQ(dump.substr(19, 4), std::string("\x32\0\x64\0", 4)); // music 50, then sound 100

    // Options and progress change the signature; what is not saved does not.
    ProfileRecord changed("Anna");
    changed.ExtraPlayMode = true;
    changed.Changed = false;
    EXPECT_EQ(ComputeProfileSignature(changed), ComputeProfileSignature(ProfileRecord("Anna")));
    changed.Progress.Scenes.push_back("intro");
    EXPECT_NE(ComputeProfileSignature(changed), ComputeProfileSignature(ProfileRecord("Anna")));
}

} // namespace

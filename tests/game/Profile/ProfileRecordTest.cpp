/*
 * Checks how a profile record goes to XML and back through its one field list, run by RecordIo for
 * saving and loading. A fresh record is compared with its exact text, and a filled one must
 * survive a round trip. Other tests cut pieces out of saved text to show which gaps fail the load:
 * settings up to the play time are needed, while progress falls back to defaults.
 */
#include "game/Profile/ProfileRecord.h"

#include "RecordIo.h"
#include "game/Profile/ProfileFile.h"

#include <gtest/gtest.h>

namespace ProfileRecordTest {

namespace {

TEST(ProfileRecordTest, NewRecordGolden)
{
    ProfileRecord record("Anna");
    // The text fixes element order as well as values, since loading reads tags in that order.
    // TutorialDone is false here, so the root element carries no attribute for it.
    EXPECT_EQ(RecordIo::Save(record, "Profile"),
        "<Profile>\n    <Version>41</Version>\n    <Name>Anna</Name>\n    <MusicVolume>50</MusicVolume>\n"
        "    <SoundVolume>100</SoundVolume>\n    <CustomCursors>1</CustomCursors>\n    "
        "<FullScreen>0</FullScreen>\n"
        "    <AspectCorrected>0</AspectCorrected>\n    <Mute>0</Mute>\n    <InGameTime>0</InGameTime>\n"
        "    <CE_Enabled>0</CE_Enabled>\n    <CE_AskExtraPlay>1</CE_AskExtraPlay>\n    "
        "<FirstStart>1</FirstStart>\n"
        "    <HintPercent>100</HintPercent>\n    <Difficulty>-1</Difficulty>\n"
        "    <AutoHideBeltpacks>0</AutoHideBeltpacks>\n    <Photos size=\"0\" />\n    <Page size=\"0\" />\n"
        "    <Scenes size=\"0\" />\n    <LocationResults size=\"0\" />\n</Profile>\n");
}

// Most fields get a value other than their default, so a field dropped in saving or loading shows
// up as a difference. MusicVolume stays at 50.
ProfileRecord Filled()
{
    ProfileRecord record("Anna");
    record.SoundVolume = 30;
    record.Mute = true;
    record.FullScreen = true;
    // Above 2147483647, so the value survives only if the whole path treats it as unsigned.
    record.InGameTime = 4000000000u;
    record.CE_Enabled = true;
    record.CE_AskExtraPlay = false;
    record.FirstStart = false;
    record.Progress.TutorialDone = true;
    record.Progress.HintPercent = 40;
    record.Progress.Difficulty = 1;
    record.Progress.AutoHideBeltpacks = { 0, 2 };
    record.Progress.Photos = { "photo_1" };
    record.Progress.DiaryPages = { "a", "b" };
    record.Progress.Scenes = { "intro", "forest" };
    record.Progress.GetLevelRecord("forest", "hall").completed = true;
    return record;
}

TEST(ProfileRecordTest, RoundTrip)
{
    ProfileRecord record = Filled();
    // Set only to show that it is not saved: the loaded record has it false again.
    record.ExtraPlayMode = true;
    const std::string xml = RecordIo::Save(record, "Profile");
    EXPECT_NE(xml.find("<Profile TutorialDone=\"1\">"), std::string::npos);
    EXPECT_NE(
        xml.find("<Page size=\"2\">\n        <DiaryPages>a</DiaryPages>\n        <DiaryPages>b</DiaryPages>"),
        std::string::npos);
    bool ok = false;
    const ProfileRecord back = RecordIo::Load<ProfileRecord>(xml, &ok, ProfileRecord());
    EXPECT_TRUE(ok);
    EXPECT_FALSE(back.ExtraPlayMode);
    EXPECT_EQ(back.InGameTime, 4000000000u);
    // Saving the loaded record again compares all saved fields at once, without naming them.
    EXPECT_EQ(RecordIo::Save(back, "Profile"), xml);
}

TEST(ProfileRecordTest, HeaderIsRequiredProgressIsNot)
{
    const std::string xml = RecordIo::Save(Filled(), "Profile");
    // Cuts from the tag's opening bracket through the end of that line, so it suits only elements
    // written on one line. The indentation before the tag stays behind, which is harmless
    // whitespace.
    auto without = [&xml](const std::string& tag) {
        const std::size_t start = xml.find("<" + tag);
        const std::size_t end = xml.find('\n', start);
        return xml.substr(0, start) + xml.substr(end + 1);
    };
    bool ok = true;
    // Tags are read in document order: a missing one shifts the values after it, which the
    // signature of the file then rejects; here the record sees a missing version and an element
    // that ends after the settings.
    RecordIo::Load<ProfileRecord>(without("Version"), &ok);
    EXPECT_FALSE(ok);
    RecordIo::Load<ProfileRecord>(xml.substr(0, xml.find("    <InGameTime>")) + "</Profile>\n", &ok);
    EXPECT_FALSE(ok);
    std::string v40 = xml;
    // Replaces the first "41" in the text, which is the version as long as nothing before it holds
    // those digits.
    v40.replace(v40.find("41"), 2, "40");
    RecordIo::Load<ProfileRecord>(v40, &ok);
    EXPECT_FALSE(ok);

    const std::string noProgress = xml.substr(0, xml.find("    <HintPercent>")) + "</Profile>\n";
    const ProfileRecord bare = RecordIo::Load<ProfileRecord>(noProgress, &ok);
    EXPECT_TRUE(ok);
    // The filled record had 40, so 100 shows the default was kept, while Mute below shows the
    // settings were still read.
    EXPECT_EQ(bare.Progress.HintPercent, 100u);
    EXPECT_TRUE(bare.Progress.Scenes.empty());
    EXPECT_TRUE(bare.Mute);

    // Without its "Photos" list the later lists still load.
    ProfileRecord photoless = Filled();
    photoless.Progress.Photos.clear();
    std::string noPhotosXml = RecordIo::Save(photoless, "Profile");
    // The empty list is 19 characters, and the twentieth is its line break. Clearing Photos first
    // is what makes the element a single line.
    noPhotosXml.erase(noPhotosXml.find("<Photos size=\"0\" />"), 20);
    const ProfileRecord noPhotos = RecordIo::Load<ProfileRecord>(noPhotosXml, &ok);
    EXPECT_EQ(noPhotos.Progress.Scenes.size(), 2u);
    EXPECT_EQ(noPhotos.Progress.LocationResults.size(), 1u);
}

} // namespace

} // namespace ProfileRecordTest

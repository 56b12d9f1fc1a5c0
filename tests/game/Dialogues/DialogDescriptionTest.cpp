/*
 * Checks how a dialog's XML becomes a DialogDescription and how that description is trimmed before
 * use. The fixture fills a string table and the current game settings, writes the XML to a work
 * folder and loads it into one shared description. The tests then compare the fields, the error
 * string or the logged reports. Two kinds of bad input are kept apart: a damaged optional number
 * is reported and the load still succeeds, while an invalid element or broken XML fails the whole
 * dialog. Trimming is a separate call that works on a description already loaded.
 */
#include "game/Dialogues/DialogDescription.h"

#include "game/App/GameApp.h"
#include "game/Settings/GameSettings.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ResourceFixtures.h"
#include "support/ScopedLog.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace GameDialog;

// The description is not reset here between loads, so the tests that load in a loop also require
// that a load starts afresh: speakers.at(0) must belong to the latest file, not to the one before.
class DialogDescriptionTest : public ::testing::Test {
protected:
    // The settings must be current before the first Load, because a Text without time or color
    // takes its values from them. 3.5 seconds and the colour 10,20,30,40 appear in no XML here, so
    // a test can tell that the default was used.
    DialogDescriptionTest()
    {
        // The text comes first and its key second; the XML names the key.
        strings.Add("Ahoy there.", "HELLO");
        // In the table this is a backslash followed by the letter n, two characters; the loader
        // has to turn them into one newline.
        strings.Add("Line one\\nline two", "TWO_LINES");
        // This key exists but its text is empty, which is a different failure from a key that is
        // not in the table.
        strings.Add("", "SILENT");
        strings.Finalize();
        GameSettings settings;
        settings.ShowDialogTime = 3.5f;
        settings.DefaultDialogTextColor = Tesk::Color(10, 20, 30, 40);
        GameSettings::SetCurrent(settings);
    }
    // The current settings are static and outlive the test, so plain ones are put back; otherwise
    // tests run later in the same process would see the values above.
    ~DialogDescriptionTest() override { GameSettings::SetCurrent(GameSettings()); }

    // The file's body inside a Dialog element with the character "ferryman".
    bool Load(const std::string& body, const std::string& root = "<Dialog ComplexObjFileName=\"scene.xml\">")
    {
        const std::string path = work.Write("dialog.xml",
            "<?xml version=\"1.0\"?>\n" + root + "<Character id=\"ferryman\" path=\"boat/man\"/>" + body
                + "</Dialog>");
        // Without this, the message of an earlier failed load could satisfy or confuse the check
        // of the next case.
        error.clear();
        return LoadDialogDescription(description, &strings, path, &error);
    }

    TestSupport::ResourceWorkspace work { "DialogDescriptionTest" };
    StringTable strings;
    DialogDescription description;
    std::string error;
};

TEST_F(DialogDescriptionTest, ReadsTheSpeechesInOrder)
{
    ASSERT_TRUE(Load(
        "<Fade mask=\"mask.png\" pos=\"300,200\"/>"
        "<Speaker id=\"ferryman\" pos_start=\"1,2\" pos_talk=\"3,4\" pos_end=\"5\" "
        "color_start=\"255,255,255,0\" color_talk=\"255,255,255,255\" time_transition=\"0.5\" "
        "dialog_border_type=\"Congratulation\">"
        "<Text text=\"HELLO\" time=\"2\" pos=\"512,600\" WindowWidth=\"400\" image=\"pic\" particles=\"\" "
        "RelativeWinPos=\"CB\" Align=\"Left\" color=\"1,2,3,4\"/>"
        "<PSystem name=\"PS_SPRAY\" rect=\"10,20,30,40\"/>"
        "<Text text=\"TWO_LINES\"/>"
        "</Speaker>",
        "<Dialog ComplexObjFileName=\"scene.xml\" DontDisableHint=\"\">"))
        << error;
    EXPECT_EQ(description.sceneFile, "scene.xml");
    // The attribute's value is empty: its presence alone sets the flag. The same holds for
    // particles on the first Text.
    EXPECT_TRUE(description.holdHint);
    EXPECT_TRUE(description.fade);
    EXPECT_EQ(description.fadeMask, "mask.png");
    EXPECT_FLOAT_EQ(description.fadePosition.x, 300);
    EXPECT_EQ(description.characters.at("ferryman").path, "boat/man");
    ASSERT_EQ(description.speakers.size(), 1u);
    const DialogSpeaker& speaker = description.speakers[0];
    EXPECT_FLOAT_EQ(speaker.talkPosition.y, 4);
    EXPECT_FLOAT_EQ(speaker.endPosition.x, 5);
    EXPECT_FLOAT_EQ(speaker.endPosition.y, 0) << "a list of one value sets only x";
    EXPECT_EQ(speaker.endColor, Tesk::Color(255, 255, 255, 255)) << "an absent colour keeps the one before";
    EXPECT_FLOAT_EQ(speaker.transitionTime, 0.5f);
    EXPECT_EQ(speaker.borderType, 1);
    ASSERT_EQ(speaker.particleSystems.size(), 1u);
    EXPECT_EQ(speaker.particleSystems[0].name, "PS_SPRAY");
    EXPECT_EQ(speaker.particleSystems[0].h, 40);
    ASSERT_EQ(speaker.texts.size(), 2u);
    const DialogText& first = speaker.texts[0];
    EXPECT_EQ(first.text, "Ahoy there.");
    EXPECT_FLOAT_EQ(first.time, 2);
    EXPECT_FLOAT_EQ(first.windowWidth, 400);
    EXPECT_EQ(first.picture, "pic");
    EXPECT_TRUE(first.particles);
    // The first letter is the horizontal place and the second the vertical one, so CB means
    // centred at the bottom.
    EXPECT_EQ(first.anchor.flags, RelativeWinPos::HCentre | RelativeWinPos::Bottom);
    EXPECT_EQ(first.alignment, 0);
    EXPECT_EQ(first.color, Tesk::Color(1, 2, 3, 4));
    const DialogText& second = speaker.texts[1];
    EXPECT_EQ(second.text, "Line one\nline two");
    EXPECT_FLOAT_EQ(second.time, 3.5f) << "no time: the game's ShowDialogTime";
    EXPECT_EQ(second.color, Tesk::Color(10, 20, 30, 40)) << "no colour: the game's DefaultDialogTextColor";
    EXPECT_EQ(second.alignment, 2);
    EXPECT_EQ(second.anchor.flags, RelativeWinPos::Left | RelativeWinPos::Top);
}

TEST_F(DialogDescriptionTest, SpeakerValuesAreCarriedOverAndKeptInRange)
{
    // An absent colour takes the one before it in the order start, talk, end, and a short list
    // replaces only its leading components. In the second case talk becomes 1,2,3,4 from start,
    // then color_end 9,9,9 changes three components and keeps the 4, giving 9,9,9,4. Components
    // outside 0 to 255 are clamped, as 300 to 255 and -5 to 0, and a negative transition becomes
    // 0.
    const struct {
        const char* attributes;
        Tesk::Color start, talk, end;
        float transition;
    } cases[] = {
        { "color_start=\"300,-5,7,9\"", { 255, 0, 7, 9 }, { 255, 0, 7, 9 }, { 255, 0, 7, 9 }, 0 },
        { "color_start=\"1,2,3,4\" color_end=\"9,9,9\"", { 1, 2, 3, 4 }, { 1, 2, 3, 4 }, { 9, 9, 9, 4 }, 0 },
        { "color_talk=\"5,6\"", { 0, 0, 0, 255 }, { 5, 6, 0, 255 }, { 5, 6, 0, 255 }, 0 },
        { "time_transition=\"-2\"", { 0, 0, 0, 255 }, { 0, 0, 0, 255 }, { 0, 0, 0, 255 }, 0 },
        { "time_transition=\"0.25\" CrossfadeTime=\"9\"", { 0, 0, 0, 255 }, { 0, 0, 0, 255 },
            { 0, 0, 0, 255 }, 0.25f },
    };
    // Values carry over within one Speaker only, not between loads: the third case expects the
    // start colour 0,0,0,255 although the second file set 1,2,3,4.
    for (const auto& c : cases) {
        ASSERT_TRUE(Load(
            std::string("<Speaker id=\"ferryman\" ") + c.attributes + "><Text text=\"HELLO\"/></Speaker>"))
            << c.attributes << ": " << error;
        const DialogSpeaker& speaker = description.speakers.at(0);
        EXPECT_EQ(speaker.startColor, c.start) << c.attributes;
        EXPECT_EQ(speaker.talkColor, c.talk) << c.attributes;
        EXPECT_EQ(speaker.endColor, c.end) << c.attributes;
        EXPECT_FLOAT_EQ(speaker.transitionTime, c.transition) << c.attributes;
    }
}

TEST_F(DialogDescriptionTest, TextAttributesTable)
{
    // Names are matched with their case, so "left" and "rb" count as unknown and leave the
    // defaults, alignment 2 and anchor 0x11. The high hex digit of the anchor is the horizontal
    // place and the low one the vertical: LC is 0x10 for left plus 0x02 for the vertical centre.
    const struct {
        const char* attributes;
        int alignment;
        int anchor;
    } cases[] = {
        { "Align=\"Right\"", 1, 0x11 },
        { "Align=\"Justify\"", 3, 0x11 },
        { "Align=\"left\"", 2, 0x11 },
        { "RelativeWinPos=\"RB\"", 2, 0x44 },
        { "RelativeWinPos=\"rb\"", 2, 0x11 },
        { "RelativeWinPos=\"XY\"", 2, 0x11 },
        { "RelativeWinPos=\"LC\"", 2, 0x12 },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Load(
            std::string("<Speaker id=\"ferryman\"><Text text=\"HELLO\" ") + c.attributes + "/></Speaker>"))
            << c.attributes << ": " << error;
        const DialogText& text = description.speakers.at(0).texts.at(0);
        EXPECT_EQ(text.alignment, c.alignment) << c.attributes;
        EXPECT_EQ(text.anchor.flags, c.anchor) << c.attributes;
    }
}

// A number that is not one, or lies far out of its range, is reported with the file, the line and
// the attribute; the dialog plays with the value it had.
TEST_F(DialogDescriptionTest, DamagedNumbersAreReportedAndTheValueBeforeKept)
{
    TestSupport::ScopedLog log;
    Plat::FakeMessageBox boxes;
    GameApp app;
    // Items are counted from 1, and a single number is called "the value" instead. Exponents such
    // as 1e9 do not count as decimal numbers. A position outside its range is refused and
    // reported, unlike a colour component, which is clamped.
    const struct {
        const char* attributes; // of the Speaker
        const char* report;
    } cases[] = {
        { "pos_start=\"abc,700\"", "Speaker pos_start \"abc,700\": item 1 \"abc\" is not a decimal number" },
        { "pos_talk=\"3,1e9\"", "Speaker pos_talk \"3,1e9\": item 2 \"1e9\" is not a decimal number" },
        { "pos_end=\"5,99999\"", "Speaker pos_end \"5,99999\": item 2 99999 is not within -4096..4096" },
        { "color_start=\"abc,255,255,0\"",
            "Speaker color_start \"abc,255,255,0\": item 1 \"abc\" is not a whole number" },
        { "color_talk=\"1,2,3,1e9\"",
            "Speaker color_talk \"1,2,3,1e9\": item 4 \"1e9\" is not a whole number" },
        { "time_transition=\"-\"", "Speaker time_transition \"-\": the value \"-\" is not a decimal number" },
        { "time_transition=\"1e9\"",
            "Speaker time_transition \"1e9\": the value \"1e9\" is not a decimal number" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // The bad WindowWidth is the same in all the cases, so its report belongs to no single
        // one; the last check therefore asks only that it is present, not that it appears once.
        ASSERT_TRUE(Load(std::string("<Speaker id=\"ferryman\" ") + c.attributes
            + "><Text text=\"HELLO\" WindowWidth=\"1e9\"/></Speaker>"))
            << error;
        // One set of checks serves all the cases, since a value that a case does not damage is at
        // its default anyway. For color_start "abc,255,255,0" the whole colour stays 0,0,0,255:
        // the good items after the bad one are not taken either.
        const DialogSpeaker& speaker = description.speakers.at(0);
        EXPECT_EQ(speaker.startPosition.x, 0);
        EXPECT_EQ(speaker.talkPosition.y, 0);
        EXPECT_EQ(speaker.endPosition.y, 0);
        EXPECT_EQ(speaker.startColor, Tesk::Color(0, 0, 0, 255));
        EXPECT_EQ(speaker.transitionTime, 0);
        EXPECT_EQ(description.speakers.at(0).texts.at(0).windowWidth, 0);
    }
    // Each report names the file and the line, once.
    const std::string said = TestSupport::ReadFile(log.Dir().Str() + "/error_list.txt");
    for (const auto& c : cases) {
        const std::string report
            = std::string("dialog.xml (line 2): ") + c.report + "; the value before is kept";
        EXPECT_NE(said.find(report), std::string::npos) << report << " in\n" << said;
        // The first and the last match being at the same place means that the report occurs
        // exactly once.
        EXPECT_EQ(said.find(report), said.rfind(report)) << report;
    }
    EXPECT_NE(said.find("dialog.xml (line 2): Text WindowWidth \"1e9\""), std::string::npos) << said;
}

// Each of these fails the whole dialog, and the error says why.
TEST_F(DialogDescriptionTest, InvalidElementsFailTheDialog)
{
    // The Character "ferryman" that Load always writes matters here: a second one with that id is
    // a duplicate, while "keeper" has no Character at all. A time that is not a number fails with
    // the same message as one that is 0 or negative.
    const struct {
        std::string body;
        const char* why;
    } cases[] = {
        { "<Speaker id=\"ferryman\"><Text text=\"HELLO\" time=\"soon\"/></Speaker>", "no time above 0" },
        { "<Speaker id=\"ferryman\"><Text text=\"HELLO\" time=\"0\"/></Speaker>", "no time above 0" },
        { "<Speaker id=\"ferryman\"><Text text=\"HELLO\" time=\"-1\"/></Speaker>", "no time above 0" },
        // 1e39 seconds: beyond what a float holds.
        { "<Speaker id=\"ferryman\"><Text text=\"HELLO\" time=\"1" + std::string(39, '0') + "\"/></Speaker>",
            "no time above 0" },
        { "<Speaker id=\"ferryman\"><Text time=\"1\"/></Speaker>", "no text key" },
        { "<Speaker id=\"ferryman\"><Text text=\"NOBODY_SAID\"/></Speaker>", "NOBODY_SAID" },
        { "<Speaker id=\"ferryman\"><Text text=\"SILENT\"/></Speaker>", "the text \"SILENT\" is empty" },
        { "<Speaker id=\"keeper\"><Text text=\"HELLO\"/></Speaker>", "keeper" },
        { "<Speaker><Text text=\"HELLO\"/></Speaker>", "no id" },
        { "<Character id=\"ferryman\"/>", "twice" },
        { "<Character/>", "neither id nor path" },
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Load(c.body)) << c.body;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.body << ": " << error;
    }
    // Called directly, because Load would first write the file that has to be absent.
    EXPECT_FALSE(LoadDialogDescription(description, &strings, work.Folder() + "none.xml", &error));
    EXPECT_NE(error.find("does not open"), std::string::npos) << error;
}

// However long, a finite time above 0 is the text's.
TEST_F(DialogDescriptionTest, AnyFiniteTimeAboveZeroIsTaken)
{
    // std::to_string writes a float in fixed notation with six decimals, so 1e7 reaches the file
    // as 10000000.000000, without an exponent.
    for (const float time : { 0.01f, 3601.0f, 1e7f }) {
        ASSERT_TRUE(Load("<Speaker id=\"ferryman\"><Text text=\"HELLO\" time=\"" + std::to_string(time)
            + "\"/></Speaker>"))
            << time << ": " << error;
        EXPECT_FLOAT_EQ(description.speakers.at(0).texts.at(0).time, time);
    }
}

TEST_F(DialogDescriptionTest, AnXmlErrorFailsTheLoadAndIsLoggedWithItsLine)
{
    const std::string path = work.Write("broken.xml",
        "<Dialog><Character id=\"a\"/><Speaker id=\"a\"><Text text=\"HELLO\"/></Speaker>\n"
        "<Speaker id=\"a\"><Text text=\"HELLO\"/></Speaker>\n<Speaker id=\"a\" <<< </Dialog>");
    EXPECT_FALSE(LoadDialogDescription(description, &strings, path, &error));
    EXPECT_EQ(error, "the file cannot be read to its end (line 3)");
    // The name is set even when the load fails.
    EXPECT_EQ(description.name, path);
    Debug::FlushTrace();
    Debug::FlushLog();
    const std::string log = work.log.Content();
    const std::size_t line = log.find("broken.xml\": not well-formed XML at line 3");
    EXPECT_NE(line, std::string::npos) << log;
    // Searching from the first match requires this phrase to come after the error it belongs to.
    EXPECT_NE(log.find("the rest of the file is ignored", line), std::string::npos) << log;
}

TEST_F(DialogDescriptionTest, ElementsCountOnlyInTheirPlace)
{
    // The misplaced elements would fail the load if they were read, since their text keys and
    // speaker id are unknown. That the load succeeds shows that a Text directly under Dialog, a
    // Speaker inside another element and a Text inside a Text are passed over.
    ASSERT_TRUE(Load("<Text text=\"NOBODY_SAID\"/><Other><Speaker id=\"nobody\"/></Other>"
                     "<Fade pos=\"3,4\"/><Speaker id=\"ferryman\"><Text text=\"HELLO\"><Text "
                     "text=\"X\"/></Text></Speaker>"))
        << error;
    ASSERT_EQ(description.speakers.size(), 1u);
    EXPECT_EQ(description.speakers[0].texts.size(), 1u);
    EXPECT_TRUE(description.fade);
    EXPECT_FLOAT_EQ(description.fadePosition.x, 0) << "pos without mask is not read";
}

TEST_F(DialogDescriptionTest, TrimmingDropsSilentSpeakersAndBoundsTheTexts)
{
    // Three speakers: one silent from the start, then two with 5000 texts each. The limit of 100
    // falls within the second, so the third loses all its texts and goes too, leaving one. The
    // report counts only the speaker that was silent to begin with.
    std::string body = "<Speaker id=\"ferryman\"/>";
    for (int speaker = 0; speaker < 2; ++speaker) {
        body += "<Speaker id=\"ferryman\">";
        for (int i = 0; i < 5000; ++i)
            body += "<Text text=\"HELLO\" time=\"1\"/>";
        body += "</Speaker>";
    }
    ASSERT_TRUE(Load(body)) << error;
    const std::string cut = TrimDialogDescription(description);
    EXPECT_NE(cut.find("1 speaker(s) without a Text"), std::string::npos) << cut;
    EXPECT_NE(cut.find("only the first 100 texts"), std::string::npos) << cut;
    ASSERT_EQ(description.speakers.size(), 1u);
    EXPECT_EQ(description.speakers[0].texts.size(), kMaxDialogTexts);
    // A second trim finds nothing to cut and reports nothing, so trimming twice does no harm.
    EXPECT_EQ(TrimDialogDescription(description), "");
}

} // namespace

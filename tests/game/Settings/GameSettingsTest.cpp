/*
 * Checks how game settings are read from XML, logged, picked by difficulty and shared between
 * threads. Most tests write a small file into a scratch folder, load it over a base record, then
 * compare both the resulting fields and the text the load added to the log. The process-wide
 * record outlives a single test, so the test that replaces it has to put the defaults back.
 */
#include "game/Settings/GameSettings.h"

#include "support/ScopedLog.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace {

using PerDifficulty = GameSettings::PerDifficulty;

class GameSettingsTest : public ::testing::Test {
protected:
    // Loads a "Settings.xml" with the given content on top of base; returns the record.
    GameSettings LoadText(const std::string& content, GameSettings base = {})
    {
        // The base comes in by value, so a caller can reuse one record for many loads without a
        // result leaking into the next.
        const std::string path = log.Dir().Write("locations/Settings.xml", content);
        // Load is expected to succeed even for empty or broken content; a false result is tested
        // separately, with a file that does not exist.
        EXPECT_TRUE(base.Load(path));
        return base;
    }
    std::string Log() const
    {
        // Without the flush, lines still waiting to be written could be missing from the text that
        // is read back.
        Debug::FlushLog();
        return log.Content();
    }

    TestSupport::ScopedLog log { "GameSettingsTest" };
    VFS::MP files { true };
};

TEST_F(GameSettingsTest, DefaultsHoldBeforeAnyFileIsRead)
{
    // The shared record must equal a fresh one here, which holds only while no earlier test leaves
    // its own values in it.
    for (const GameSettings& s : { GameSettings {}, GameSettings::Current() }) {
        EXPECT_EQ(s.HintRadius, 1.0f);
        for (const PerDifficulty* pair : { &s.HintFillUpTime, &s.HintTimeStep, &s.SkipPuzzleFillUpTime,
                 &s.SkipPuzzleTimeStep, &s.FirstTipTime, &s.TipTime, &s.TipTimeStep })
            EXPECT_EQ(*pair, (PerDifficulty { 0, 0 }));
        EXPECT_EQ(s.CircleSpeed, 40.0f);
        EXPECT_EQ(s.PuzzleFadeColor, Tesk::Color(0, 0, 0, 200));
        EXPECT_EQ(s.PanaramaCoefficient, 0.15f);
        EXPECT_EQ(s.ShowDialogTime, 100.0f);
        EXPECT_EQ(s.DefaultDialogTextColor, Tesk::Color(0, 0, 0, 255));
        EXPECT_EQ(s.AmbientTrackStartDelay, 0.0f);
        EXPECT_EQ(s.AmbientTrackPause, 0.0f);
        EXPECT_EQ(s.FadeInPeriod, 0.0f);
        EXPECT_EQ(s.FadeOutPeriod, 0.0f);
        EXPECT_EQ(s.TransitionLevelTime, 1.0f);
    }
}

// Each attribute of one "Settings" element over a record whose pairs hold 7, 8: what it sets, and
// whether the log names the attribute. A bad value keeps the record's value and is a content error
// of the game's error report; the other remarks are only logged.
TEST_F(GameSettingsTest, AttributesOfTheSettingsElement)
{
    // Each row is loaded over the same base, so rows do not depend on their order. Only the pairs
    // differ from the defaults in that base: a refused single value is therefore seen as its
    // default, such as 1 for HintRadius or 100 for ShowDialogTime.
    const struct {
        std::string attributes;
        std::function<void(const GameSettings&)> check;
        const char* logged; // a text the log must hold; empty: nothing may be logged
        bool error = false; // the text is a content error
    } cases[] = {
        { R"(HintFillUpTime="30,20,10")",
            [](auto& s) {
                // A pair takes the first two numbers; the third, 10, is dropped without a remark.
                EXPECT_EQ(s.HintFillUpTime, (PerDifficulty { 30, 20 }));
            },
            "" },
        { R"(TipTime="5")",
            [](auto& s) {
                // One number replaces only the first half of the pair, and the second keeps the 8
                // of the base.
                EXPECT_EQ(s.TipTime, (PerDifficulty { 5, 8 }));
            },
            "" },
        { R"(TipTimeStep=" 2.5 , 1e1")",
            [](auto& s) {
                // Pairs accept spaces around the items and exponents, so 1e1 reads as 10. The
                // single value HintRadius is stricter and refuses 1e2.
                EXPECT_EQ(s.TipTimeStep, (PerDifficulty { 2.5f, 10 }));
            },
            "" },
        { R"(HintTimeStep="")",
            [](auto& s) {
                EXPECT_EQ(s.HintTimeStep, (PerDifficulty { 7, 8 }));
            },
            "" },
        { R"(HintTimeStep="abc,5")",
            [](auto& s) {
                // A pair is taken whole or not at all: the valid 5 is not stored when the item
                // before it is bad.
                EXPECT_EQ(s.HintTimeStep, (PerDifficulty { 7, 8 }));
            },
            "HintTimeStep \"abc,5\" item 1 is not a number", true },
        { R"(FirstTipTime="3,-1")",
            [](auto& s) {
                EXPECT_EQ(s.FirstTipTime, (PerDifficulty { 7, 8 }));
            },
            "FirstTipTime \"3,-1\" holds a time out of range", true },
        { R"(SkipPuzzleTimeStep="1e40,2")",
            [](auto& s) {
                // 1e40 is a well-formed number but larger than a float can hold, about 3.4e38, so
                // it is reported as out of range and not as a non-number.
                EXPECT_EQ(s.SkipPuzzleTimeStep, (PerDifficulty { 7, 8 }));
            },
            "SkipPuzzleTimeStep \"1e40,2\" item 1 is out of range", true },
        { R"(HintRadius="-0.5")", [](auto& s) { EXPECT_EQ(s.HintRadius, -0.5f); }, "" },
        { R"(HintRadius="1e2")", [](auto& s) { EXPECT_EQ(s.HintRadius, 1.0f); },
            "HintRadius \"1e2\" is not a decimal number", true },
        { R"(CircleSpeed="12.5" PanaramaCoefficient="0.3" TransitionLevelTime="2")",
            [](auto& s) {
                EXPECT_EQ(s.CircleSpeed, 12.5f);
                EXPECT_EQ(s.PanaramaCoefficient, 0.3f);
                EXPECT_EQ(s.TransitionLevelTime, 2.0f);
            },
            "" },
        { R"(ShowDialogTime="-3")", [](auto& s) { EXPECT_EQ(s.ShowDialogTime, 100.0f); },
            "ShowDialogTime \"-3\" is out of range", true },
        { R"(FadeInPeriod="1)" + std::string(60, '0') + R"(")",
            [](auto& s) { EXPECT_EQ(s.FadeInPeriod, 0.0f); }, "is out of range", true },
        // An absent or empty fade colour is no colour at all: 0, 0, 0, 0.
        { R"(HintRadius="2")", [](auto& s) { EXPECT_EQ(s.PuzzleFadeColor, Tesk::Color(0, 0, 0, 0)); }, "" },
        { R"(PuzzleFadeColor="")", [](auto& s) { EXPECT_EQ(s.PuzzleFadeColor, Tesk::Color(0, 0, 0, 0)); },
            "" },
        { R"(PuzzleFadeColor="10, 20, 30, 40, 50")",
            [](auto& s) { EXPECT_EQ(s.PuzzleFadeColor, Tesk::Color(10, 20, 30, 40)); }, "" },
        { R"(PuzzleFadeColor="255,0,0")",
            [](auto& s) { EXPECT_EQ(s.PuzzleFadeColor, Tesk::Color(255, 0, 0, 0)); },
            "gives fewer than four channels" },
        { R"(PuzzleFadeColor="300,0,0,0")",
            [](auto& s) { EXPECT_EQ(s.PuzzleFadeColor, Tesk::Color(0, 0, 0, 200)); },
            "PuzzleFadeColor \"300,0,0,0\" holds a channel outside 0..255", true },
        { R"(DefaultDialogTextColor="1,2,3,4")",
            [](auto& s) { EXPECT_EQ(s.DefaultDialogTextColor, Tesk::Color(1, 2, 3, 4)); }, "" },
        { R"(DefaultDialogTextColor="red")",
            [](auto& s) { EXPECT_EQ(s.DefaultDialogTextColor, Tesk::Color(0, 0, 0, 255)); },
            "DefaultDialogTextColor \"red\" item 1 is not a number", true },
        { R"(HintRadus="3")", [](auto& s) { EXPECT_EQ(s.HintRadius, 1.0f); },
            "unknown attribute \"HintRadus\"" },
    };
    // 7 and 8 differ from each other and from the default 0, so a kept value cannot be mistaken
    // for a reset or swapped one.
    GameSettings base;
    for (PerDifficulty* pair : { &base.HintFillUpTime, &base.HintTimeStep, &base.SkipPuzzleFillUpTime,
             &base.SkipPuzzleTimeStep, &base.FirstTipTime, &base.TipTime, &base.TipTimeStep })
        *pair = { 7, 8 };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // The log grows through the whole test; remembering its length lets each row look only at
        // what its own load added.
        const std::size_t logStart = Log().size();
        c.check(LoadText(std::string("<Settings ") + c.attributes + "/>", base));
        const std::string logged = Log().substr(logStart);
        if (*c.logged != '\0') {
            EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
            // The remark must also say where it comes from: the file, the element and its line,
            // which is 1 because every row is written on a single line.
            EXPECT_NE(logged.find("locations/Settings.xml\": element Settings (line 1)"), std::string::npos)
                << logged;
            // Compared both ways: a bad value must carry the error prefix, and a mere remark, such
            // as an unknown attribute, must not.
            EXPECT_EQ(logged.find("Content error: ") != std::string::npos, c.error) << logged;
        } else {
            EXPECT_EQ(logged, "");
        }
    }
}

// Whole files: every root-level "Settings" element is read in turn; a file that is missing, empty,
// broken or holds other elements keeps what it cannot give and says so in the log.
TEST_F(GameSettingsTest, Files)
{
    GameSettings missing;
    EXPECT_FALSE(missing.Load("./locations/none.xml"));

    // Every row starts from the defaults, HintRadius 1 and CircleSpeed 40. In the first row the
    // second element overrides the radius with 3 but leaves the speed of 5 set by the first. In
    // the last row the first element still counts, giving 2, while the unclosed second one
    // contributes nothing.
    const struct {
        const char* name;
        const char* content;
        float hintRadius;
        float circleSpeed;
        const char* logged;
    } cases[] = {
        { "two elements", R"(<Settings HintRadius="2" CircleSpeed="5"/><Settings HintRadius="3"/>)", 3, 5,
            "" },
        { "empty", "", 1, 40, "holds no \"Settings\" element" },
        { "another root", R"(<Setting HintRadius="2"/>)", 1, 40,
            "element Setting (line 1): unknown element" },
        { "a child", "<Settings HintRadius=\"2\">\n<Hint/></Settings>", 2, 40,
            "element Settings/Hint (line 2): unknown element" },
        { "broken after the first", "<Settings HintRadius=\"2\"/>\n<Settings HintRadius=\"3\"\n<", 2, 40,
            "not well-formed XML at line 3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t logStart = Log().size();
        const GameSettings s = LoadText(c.content);
        EXPECT_EQ(s.HintRadius, c.hintRadius);
        EXPECT_EQ(s.CircleSpeed, c.circleSpeed);
        const std::string logged = Log().substr(logStart);
        // An empty text is found in any string, so the row without a remark is judged by its
        // values alone.
        EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
        if (*c.logged != '\0') {
            EXPECT_NE(logged.find("locations/Settings.xml\""), std::string::npos) << logged;
        }
    }
}

// Every difficulty the player can choose has its own value; a difficulty not chosen yet (-1) reads
// the easiest, one past the hardest reads the hardest, never outside the record.
TEST_F(GameSettingsTest, ForDifficulty)
{
    // The easiest difficulty comes first in the pair, so index 0 gives 30 and index 1 gives 20.
    const PerDifficulty values { 30, 20 };
    EXPECT_EQ(GameSettings::ForDifficulty(values, -1), 30);
    EXPECT_EQ(GameSettings::ForDifficulty(values, 0), 30);
    EXPECT_EQ(GameSettings::ForDifficulty(values, 1), 20);
    EXPECT_EQ(GameSettings::ForDifficulty(values, 2), 20);
}

TEST_F(GameSettingsTest, LogWritesEveryValue)
{
    GameSettings s;
    // Changed values are mixed with untouched defaults, since both must reach the log.
    s.HintFillUpTime = { 45, 90 };
    s.PuzzleFadeColor = { 10, 20, 30, 40 };
    s.Log();
    const std::string logged = Log();
    // The line end is part of each text, so "= 1" cannot match a longer number such as 10.
    for (const char* line : { "Settings: HintRadius = 1\n", "Settings: HintFillUpTime = 45, 90\n",
             "Settings: PuzzleFadeColor = 10, 20, 30, 40\n", "Settings: TransitionLevelTime = 1\n" })
        EXPECT_NE(logged.find(line), std::string::npos) << line;
}

// The process-wide record is written by a loading thread while the main thread reads it: a reader
// always sees one whole record, never a mix of two.
TEST_F(GameSettingsTest, CurrentIsReplacedWhole)
{
    // Atomic because the main thread sets it while the writer polls it.
    std::atomic<bool> stop { false };
    std::thread writer([&] {
        // Within each record the two compared fields are equal: 1 and 1 by default here, 2 and 2
        // in the other. A mix of the two records would show as 1 against 2.
        GameSettings a;
        GameSettings b;
        b.HintRadius = 2;
        b.TransitionLevelTime = 2;
        for (int i = 0; !stop.load(); ++i)
            GameSettings::SetCurrent(i % 2 == 0 ? a : b);
    });
    for (int i = 0; i < 2000; ++i) {
        // One call fills a local copy and both fields are read from it. Two separate calls could
        // rightly return different records, as the writer may replace the record in between.
        const GameSettings s = GameSettings::Current();
        ASSERT_EQ(s.HintRadius, s.TransitionLevelTime);
    }
    // Must come before the join, because the writer loops until it sees the flag.
    stop = true;
    writer.join();
    // Puts the defaults back, as the writer may have finished on either record and other tests
    // read the shared one.
    GameSettings::SetCurrent({});
}

} // namespace

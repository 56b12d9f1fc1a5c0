#include "velk/framework/display/RepeatedFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Area = Fw::RepeatedFrames::Area;

// A frame of parts, each a hash of what it draws and the pixels it covers: shown once, then probed
// with the given parts.
struct Probe {
    Fw::RepeatedFrames frames;
    Fw::RepeatedFrames::Outcome outcome {};

    Probe(const std::vector<std::pair<int, Area>>& shown, const std::vector<std::pair<int, Area>>& now)
    {
        frames.Begin(true);
        for (const auto& [hash, area] : shown)
            frames.AddPart(std::uint64_t(hash), area);
        frames.Finish();
        EXPECT_TRUE(frames.Begin(true));
        for (const auto& [hash, area] : now)
            frames.AddPart(std::uint64_t(hash), area);
        outcome = frames.Finish();
    }
};

bool Within(const Area& inner, const Area& outer)
{
    return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 && inner.y2 <= outer.y2;
}

TEST(RepeatedFramesDamageTest, ChangesFarApartAreDamagedApartAndTheirOldAndNewPlacesTogether)
{
    // A glow in one corner changes its colour, a sign in the other moves a little; the picture
    // between them stays.
    const Probe probe(
        { { 1, { 0, 0, 1024, 768 } }, { 2, { 10, 10, 40, 40 } }, { 3, { 900, 700, 950, 740 } } },
        { { 1, { 0, 0, 1024, 768 } }, { 9, { 10, 10, 40, 40 } }, { 3, { 905, 702, 955, 742 } } });
    ASSERT_EQ(probe.outcome, Fw::RepeatedFrames::Outcome::DrawAgain);
    ASSERT_FALSE(probe.frames.WholeDamaged());
    std::vector<Area> damage = probe.frames.Damage();
    std::sort(damage.begin(), damage.end(), [](const Area& a, const Area& b) { return a.x1 < b.x1; });
    EXPECT_EQ(damage, (std::vector<Area> { { 10, 10, 40, 40 }, { 900, 700, 955, 742 } }));
}

TEST(RepeatedFramesDamageTest, ManyChangesAreDamagedInAFewAreasThatCoverThemAllAndDoNotOverlap)
{
    // Ten sparks along a diagonal, and two that overlap: every one changes.
    std::vector<std::pair<int, Area>> shown;
    std::vector<std::pair<int, Area>> now;
    for (int i = 0; i < 10; ++i) {
        const Area spark { i * 100, i * 70, i * 100 + 20, i * 70 + 20 };
        shown.push_back({ i, spark });
        now.push_back({ i + 100, spark });
    }
    shown.push_back({ 50, { 5, 5, 30, 30 } });
    now.push_back({ 51, { 5, 5, 30, 30 } });
    const Probe probe(shown, now);
    ASSERT_FALSE(probe.frames.WholeDamaged());
    const std::vector<Area>& damage = probe.frames.Damage();
    ASSERT_FALSE(damage.empty());
    EXPECT_LE(damage.size(), Fw::RepeatedFrames::kMostAreas);
    for (std::size_t a = 0; a < damage.size(); ++a)
        for (std::size_t b = a + 1; b < damage.size(); ++b)
            EXPECT_FALSE(damage[a].Overlaps(damage[b]));
    for (const auto& [hash, spark] : now)
        EXPECT_TRUE(
            std::any_of(damage.begin(), damage.end(), [&](const Area& area) { return Within(spark, area); }))
            << "the spark at " << spark.x1 << "," << spark.y1 << " is left out";
}

TEST(RepeatedFramesDamageTest, APartThatComesOrGoesDamagesItsOwnAreaAndNotTheUnchangedPartsAroundIt)
{
    // A backdrop (1), a sign (2) and a glow (3) far apart; sparks (7, 8) come and go.
    const std::pair<int, Area> backdrop { 1, { 0, 0, 1024, 768 } };
    const std::pair<int, Area> sign { 2, { 100, 100, 200, 150 } };
    const std::pair<int, Area> glow { 3, { 900, 700, 950, 740 } };
    const std::pair<int, Area> spark { 7, { 500, 300, 520, 320 } };
    const std::pair<int, Area> secondSpark { 8, { 600, 300, 620, 320 } };
    const std::pair<int, Area> glowMoved { 3, { 905, 702, 955, 742 } };
    struct Case {
        const char* what;
        std::vector<std::pair<int, Area>> shown, now;
        std::vector<Area> damage; // by left edge
    };
    const Case cases[] = {
        { "a spark born at the end", { backdrop, sign }, { backdrop, sign, spark }, { spark.second } },
        { "a spark gone from the middle", { backdrop, spark, glow }, { backdrop, glow }, { spark.second } },
        { "a spark born before the glow, which moved", { backdrop, sign, glow },
            { backdrop, sign, secondSpark, glowMoved }, { secondSpark.second, { 900, 700, 955, 742 } } },
        { "two sparks gone, one born", { backdrop, spark, sign, secondSpark, glow },
            { backdrop, sign, glow, spark }, { spark.second, secondSpark.second } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Probe probe(c.shown, c.now);
        ASSERT_EQ(probe.outcome, Fw::RepeatedFrames::Outcome::DrawAgain);
        ASSERT_FALSE(probe.frames.WholeDamaged());
        std::vector<Area> damage = probe.frames.Damage();
        std::sort(damage.begin(), damage.end(), [](const Area& a, const Area& b) { return a.x1 < b.x1; });
        EXPECT_EQ(damage, c.damage);
    }
}

TEST(RepeatedFramesDamageTest, ChangesInDozensOfPlacesAreDamagedInOneAreaOverThemAll)
{
    std::vector<std::pair<int, Area>> shown;
    std::vector<std::pair<int, Area>> now;
    for (int i = 0; i < 40; ++i) {
        const Area spark { (i % 8) * 120, (i / 8) * 150, (i % 8) * 120 + 10, (i / 8) * 150 + 10 };
        shown.push_back({ i, spark });
        now.push_back({ i + 100, spark });
    }
    const Probe probe(shown, now);
    ASSERT_FALSE(probe.frames.WholeDamaged());
    EXPECT_EQ(probe.frames.Damage(), (std::vector<Area> { { 0, 0, 850, 610 } }));
}

TEST(RepeatedFramesDamageTest, ARedrawThatChangedOutsideTheAreasItWasDrawnInLeavesTheShownFrameUnknown)
{
    Fw::RepeatedFrames frames;
    // A frame of a glow and a spark far apart; probed when probe is asked for and the shown frame
    // is known, else drawn (within drawnWithin when given).
    const auto frame = [&](int glow, int spark, bool probe, const std::vector<Area>* drawnWithin = nullptr) {
        const bool probed = frames.Begin(probe);
        frames.AddPart(std::uint64_t(glow), { 10, 10, 40, 40 });
        frames.AddPart(std::uint64_t(spark), { 900, 700, 950, 740 });
        frames.Finish(drawnWithin);
        return probed;
    };
    frame(1, 1, true);
    ASSERT_TRUE(frame(2, 1, true));
    const std::vector<Area> glowArea = frames.Damage();
    ASSERT_EQ(glowArea, (std::vector<Area> { { 10, 10, 40, 40 } }));
    // Drawn within the glow's area, but the spark changed meanwhile: the next frame is drawn whole.
    frame(2, 2, false, &glowArea);
    EXPECT_FALSE(frame(2, 2, true));
    // Drawn within the glow's area with only the glow changed: the next frame is probed.
    ASSERT_TRUE(frame(3, 2, true));
    frame(3, 2, false, &glowArea);
    EXPECT_TRUE(frame(3, 2, true));
}

} // namespace

// The location's hint request over a small graph of levels whose objects link to each other:
// item hints first, the way to the nearest level through links, the hint state's level, its
// dialogs and the spent hint, the general dialog, the flash light in a dark level, and the reports
// of bad hint states.
#include "game/GAME/LocationHintSearch.h"

#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Hints/Hint.h"
#include "game/Hints/HintQuery.h"
#include "game/Hints/LocationHint.h"
#include "game/Hints/Orb.h"
#include "game/Hints/VisualMode.h"
#include "game/Profile/ProfileManager.h"
#include "support/GameEventLog.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An object at its own x that links to levels (its click's jumps), may take an item and is
// pointed at when the hint state names it.
class LinkObject : public GameObjectPro {
public:
    void CollectHintPoints(HintPointDeque& points, const GameObjectList&, const HintQuery& query) override
    {
        if (!IsEnabled()) {
            return;
        }
        const auto add = [&](int kind) {
            HintPointPtr point(new HintPoint(GetName(), x, 100, 20, 20, true));
            point->SetKind(kind);
            points.push_back(point);
        };
        if (hidden) {
            return; // covered, or out of the hint area
        }
        if (query.objects && takesItem) {
            add(HintPoint::kObject);
        }
        if (query.targets && query.targetNames.count(GetName()) != 0) {
            add(HintPoint::kTarget);
        }
        for (const GameEvent_JumpLevel& jump : GetInfo().mouseClick.mJumps) {
            if (query.jumps && query.levelNames.count(jump.level_name) != 0) {
                add(HintPoint::kJump);
            }
        }
    }

    // Destroyed at once when the test asks.
    bool CanBeRemoved() const override { return true; }

    int x = 0;
    bool takesItem = false;
    bool hidden = false;
};

class SearchLocation : public LocationBoard {
public:
    std::vector<Level_Board*> GetLevels() const override { return levels; }
    Level_Board* GetActiveLevel() const override { return active; }
    const LocationHint* GetLocationHint() const override { return hint.get(); }
    Orb* GetOrb() const override { return orb.get(); }
    bool FindFlashLightButton(Fw::TRect<int>& rect) const override
    {
        rect = flashLight;
        return rect.mWidth > 0;
    }

    std::vector<Level_Board*> levels;
    Level_Board* active = nullptr;
    std::unique_ptr<LocationHint> hint;
    std::unique_ptr<Orb> orb;
    Fw::TRect<int> flashLight; // the HUD's flash-light button; none while empty
};

using Heard = TestSupport::HearAll<GameEvent_Button, GameEvent_Dialog>;

const std::string kGeneral = "Dialog ./dialogs/dialog_hint_normal_levels.xml";
const std::string kSpent = "Button hint spent";

class LocationHintSearchTest : public ::testing::Test {
protected:
    LocationHintSearchTest() { profiles.Get().CreateProfile("Anna", true); }
    ~LocationHintSearchTest() override
    {
        for (Level_Board* level : location.levels) {
            delete level;
        }
    }

    Level_Board& Level(const std::string& name, bool popup = false)
    {
        auto* level = new Level_Board(name, &location);
        level->GetSettings().popup = popup;
        location.levels.push_back(level);
        return *level;
    }
    // An object of level at x that links to the levels named.
    LinkObject& Object(
        Level_Board& level, const std::string& name, int x, const std::vector<std::string>& links = {})
    {
        boost::intrusive_ptr<LinkObject> object(new LinkObject);
        object->GetInfo().name = level.GetName() + "." + name;
        object->x = x;
        object->mCreationIndex = static_cast<int>(level.GetObjects().size());
        for (const std::string& link : links) {
            object->GetInfo().mouseClick.mJumps.emplace_back(link, false, 0, -1.0f, 0.0f);
        }
        level.GetObjects().push_back(object);
        return *object;
    }
    void States(const std::string& xml)
    {
        log.Dir().Write("loc/Hint.xml", "<Hint>" + xml + "</Hint>");
        location.hint = std::make_unique<LocationHint>("./loc");
    }
    // The hint request from level: what it sent, and the x its hint pointed at (-1 for none).
    std::pair<TestSupport::Log, float> Request(Level_Board& level)
    {
        for (Level_Board* each : location.levels) {
            // A plain point shows nothing; it only moves the target to x = -1.
            each->GetHint()->Stop();
            each->GetHint()->Show({ HintPointPtr(new HintPoint("", -1, 0, 0, 0, false)) });
        }
        heard.clear();
        location.active = &level;
        location.UseHint();
        return { heard, level.GetHint()->GetTarget().x };
    }
    std::string Log() const
    {
        Debug::FlushLog();
        return log.Content();
    }

    TestSupport::ScopedLog log { "LocationHintSearchTest" };
    TestSupport::WorkingDirectory cwd { log.Dir().Str() };
    ProfileManagerHolder profiles { "Profiles.xml" };
    SearchLocation location;
    TestSupport::Log heard;
    Heard hear { heard };
};

// a - b - c in a line (links both ways), c - d, and the popup p in puzzle mode beside a.
TEST_F(LocationHintSearchTest, TheWayLeadsThroughLinksToTheNearestLevelWithAnItemHint)
{
    Level_Board& a = Level("a");
    Level_Board& b = Level("b");
    Level_Board& c = Level("c");
    Level_Board& d = Level("d");
    Level_Board& p = Level("p", true);
    p.mPuzzleMode = true;
    Object(a, "to_p", 5, { "p" });
    Object(a, "to_b", 10, { "b" });
    Object(b, "to_a", 20, { "a" });
    Object(b, "to_c", 21, { "c" });
    Object(c, "to_b", 30, { "b" });
    Object(c, "to_d", 31, { "d" });
    Object(d, "to_c", 40, { "c" });
    Object(p, "chest", 50).takesItem = true;
    Object(d, "lock", 41).takesItem = true;

    EXPECT_EQ(GetHintLevels(location), (HintLevels { { "a", &a }, { "b", &b }, { "c", &c }, { "d", &d } }));
    HintLevels remaining = GetHintLevels(location);
    int depth = 0;
    EXPECT_EQ(FindItemHintLevel(&a, remaining, depth), &b);
    EXPECT_EQ(depth, 3);
    EXPECT_EQ(remaining.count("a"), 0u) << "the searched level leaves the map";

    // The way is pointed at, level by level; it does not spend the hint.
    EXPECT_EQ(Request(a), std::make_pair(TestSupport::Log {}, 10.0f));
    EXPECT_EQ(Request(b), std::make_pair(TestSupport::Log {}, 21.0f));
    EXPECT_EQ(Request(c), std::make_pair(TestSupport::Log {}, 31.0f));
    EXPECT_EQ(Request(d), std::make_pair(TestSupport::Log { kSpent }, 41.0f));

    // The puzzle popup holds an item hint but is neither a target nor a step; once out of puzzle
    // mode it is the nearest.
    p.mPuzzleMode = false;
    EXPECT_EQ(Request(a).second, 5.0f);
}

TEST_F(LocationHintSearchTest, TheFirstOfEquallyNearWaysWinsAndANearerOneLaterBeatsIt)
{
    Level_Board& a = Level("a");
    Level_Board& b = Level("b");
    Level_Board& c = Level("c");
    Level_Board& e = Level("e");
    Level_Board& f = Level("f");
    Object(a, "to_b", 10, { "b" });
    Object(a, "to_c_and_e", 11, { "c", "e" });
    Object(b, "to_f", 20, { "f" });
    Object(c, "to_f", 30, { "f" });
    Object(e, "crate", 40).takesItem = true;
    Object(f, "crate", 50).takesItem = true;
    // b and c lead to f at the same distance; e is nearer, through the second link of an object.
    EXPECT_EQ(Request(a).second, 11.0f);

    e.GetObjects().clear();
    EXPECT_EQ(Request(a).second, 10.0f) << "b, met first, wins over c";

    // A disabled object links nowhere.
    static_cast<GameObjectPro&>(*a.GetObjects().front()).mEnabled = false;
    EXPECT_EQ(Request(a).second, 11.0f);
}

// a links to b, then to c; b links on to c, where the item hint is.
TEST_F(LocationHintSearchTest, EachWayIsSearchedWithTheLevelsNotYetOnItsOwnPath)
{
    Level_Board& a = Level("a");
    Level_Board& b = Level("b");
    Level_Board& c = Level("c");
    Object(a, "to_b", 10, { "b" });
    Object(a, "to_c", 11, { "c" });
    Object(b, "to_c", 20, { "c" });
    Object(c, "crate", 30).takesItem = true;
    // The search through b reaches c too, but c stays a way of its own from a, and the nearer.
    EXPECT_EQ(Request(a).second, 11.0f);

    // A link whose object cannot be pointed at is no way: the hint leads through b.
    static_cast<LinkObject&>(*a.GetObjects().back()).hidden = true;
    EXPECT_EQ(Request(a).second, 10.0f);
}

// In the dark the things of a level are not seen: the flash light comes before them, the way out
// does not wait for it.
TEST_F(LocationHintSearchTest, InADarkLevelWithTheLightOffTheFlashLightIsShownFirst)
{
    States(R"(<State name="s" level="cellar"><Object name="bell"/><Dialog path="dark.xml"/></State>)");
    Level_Board& cellar = Level("cellar");
    Level_Board& study = Level("study");
    Object(cellar, "to_study", 900, { "study" });
    LinkObject& lock = Object(cellar, "lock", 20);
    lock.takesItem = true;
    Object(cellar, "bell", 30);
    Object(study, "chest", 40);
    location.orb = std::make_unique<Orb>();
    location.flashLight = { 28, 664, 72, 72 };
    cellar.mOrbMode = std::make_unique<OrbMode>(location.orb.get());
    Fw::XMLElement darkness;
    darkness.mAttributes = { { "color", "0,0,20,230" }, { "show_front_image", "true" } };
    cellar.mOrbMode->ReadAttributes(darkness, "cellar", "cellar/");
    ASSERT_TRUE(cellar.NeedsFlashLight());

    const std::pair<TestSupport::Log, float> flashLight { { kSpent }, 64.0f };
    EXPECT_EQ(Request(cellar), flashLight) << "an item hint in the dark";
    location.orb->SetFlashLight(true);
    EXPECT_EQ(Request(cellar), std::make_pair(TestSupport::Log { kSpent }, 20.0f)) << "lit";

    location.orb->SetFlashLight(false);
    lock.takesItem = false;
    EXPECT_EQ(Request(cellar), std::make_pair(TestSupport::Log { "Dialog dark.xml", kSpent }, 64.0f))
        << "the hint state's object in the dark: its dialogs still play";

    // Nothing left in the cellar: the way out is shown, lit or not.
    cellar.GetObjects().pop_back();
    static_cast<LinkObject&>(*study.GetObjects().front()).takesItem = true;
    EXPECT_EQ(Request(cellar), std::make_pair(TestSupport::Log {}, 900.0f));

    // Without a flash-light button on the HUD the things of the level are shown as they are.
    static_cast<LinkObject&>(*study.GetObjects().front()).takesItem = false;
    lock.takesItem = true;
    location.flashLight = {};
    EXPECT_EQ(Request(cellar).second, 20.0f);
    // A level without darkness never asks for the light.
    location.flashLight = { 28, 664, 72, 72 };
    cellar.mOrbMode.reset();
    EXPECT_EQ(Request(cellar).second, 20.0f);
}

TEST_F(LocationHintSearchTest, AnItemHintComesBeforeTheHintStateEvenInTheStatesLevel)
{
    States(R"(<State name="s" level="a"><Object name="bell"/><Dialog path="d1.xml"/></State>)");
    Level_Board& a = Level("a");
    Object(a, "bell", 10);
    Object(a, "lock", 20).takesItem = true;
    EXPECT_EQ(Request(a), std::make_pair(TestSupport::Log { kSpent }, 20.0f));

    a.GetObjects().pop_back();
    EXPECT_EQ(Request(a), std::make_pair(TestSupport::Log { "Dialog d1.xml", kSpent }, 10.0f));
}

TEST_F(LocationHintSearchTest, TheHintStateLeadsToItsLevelAndShowsItsObjectsAndDialogs)
{
    States(
        R"(<State name="s" level="c"><Object name="bell"/></State>)"
        R"(<State name="talk" level="c" spend_hint="false"><Dialog path="d1.xml"/><Dialog path="d2.xml"/></State>)"
        R"(<State name="talk_spent" level="c"><Dialog path="d3.xml"/></State>)");
    Level_Board& a = Level("a");
    Level_Board& b = Level("b");
    Level_Board& c = Level("c");
    Object(a, "to_b", 10, { "b" });
    Object(a, "to_c", 11, { "c" });
    Object(b, "to_a", 20, { "a" });
    Object(c, "bell", 30);

    HintLevels remaining = GetHintLevels(location);
    int depth = 0;
    EXPECT_EQ(FindStateHintLevel(&b, remaining, depth, location.hint->GetStates()[0]), &a);
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(Request(b), std::make_pair(TestSupport::Log {}, 20.0f));
    EXPECT_EQ(Request(a), std::make_pair(TestSupport::Log {}, 11.0f));
    EXPECT_EQ(Request(c), std::make_pair(TestSupport::Log { kSpent }, 30.0f));

    // Dialogs alone count as something to show: they play in order; the state decides the spending.
    location.hint->SelectState("talk");
    EXPECT_EQ(Request(c), std::make_pair(TestSupport::Log { "Dialog d1.xml", "Dialog d2.xml" }, -1.0f));
    EXPECT_EQ(Request(a).second, 11.0f);
    location.hint->SelectState("talk_spent");
    EXPECT_EQ(Request(c).first, (TestSupport::Log { "Dialog d3.xml", kSpent }));

    // Once its objects are done the state's level has nothing: the general dialog, nothing spent,
    // and the way there is no longer shown.
    location.hint->SelectState("s");
    static_cast<GameObjectPro&>(*c.GetObjects().front()).mEnabled = false;
    EXPECT_EQ(Request(c), std::make_pair(TestSupport::Log { kGeneral }, -1.0f));
    EXPECT_EQ(Request(a), std::make_pair(TestSupport::Log { kGeneral }, -1.0f));
}

TEST_F(LocationHintSearchTest, WithNothingToShowTheGeneralDialogPlays)
{
    Level_Board& a = Level("a");
    Object(a, "to_b", 10, { "b" });
    location.UseHint();
    EXPECT_TRUE(heard.empty()) << "no level is shown";

    EXPECT_EQ(Request(a), std::make_pair(TestSupport::Log { kGeneral }, -1.0f)) << "without hint states";
    States(R"(<State name="s" level="b"><Object name="bell"/></State>)");
    Level_Board& b = Level("b");
    Object(b, "bell", 20);
    b.mPuzzleMode = true; // a normal level: still searched
    EXPECT_EQ(Request(a).second, 10.0f);
}

TEST_F(LocationHintSearchTest, BadHintStatesAreReportedOnceAndTheRequestStillAnswers)
{
    std::string states;
    for (int i = 0; i < 1000; ++i) {
        states += "<State name=\"s" + std::to_string(i) + "\" level=\"a\"><Object name=\"bell\"/></State>";
    }
    States(
        R"(<State name="lost" level="attic"><Object name="bell"/></State>)"
        R"(<State name="empty" level="a"/>)"
        R"(<State name="missing" level="a"><Object name="bell"/><Object name="harp"/><Object name="b.drum"/>)"
        R"(<Object name="gong"/></State>)"
        + states);
    Level_Board& a = Level("a");
    Level("b");
    Object(a, "bell", 10);
    // A destroyed object is gone from its level for good, and that is no fault of the states.
    Object(a, "gong", 20);
    a.DeleteGameObject(a.FindGameObject("a.gong"));

    EXPECT_EQ(Request(a).first, (TestSupport::Log { kGeneral }));
    location.hint->SelectState("empty");
    EXPECT_EQ(Request(a).first, (TestSupport::Log { kGeneral }));
    location.hint->SelectState("missing");
    EXPECT_EQ(Request(a), std::make_pair(TestSupport::Log { kSpent }, 10.0f)) << "what exists is shown";
    location.hint->SelectState("s999");
    EXPECT_EQ(Request(a), std::make_pair(TestSupport::Log { kSpent }, 10.0f));
    location.hint->SelectState("missing");
    Request(a);

    const std::string reported = Log();
    for (const std::string problem : { "./loc/Hint.xml: the hint state \"lost\" names the level \"attic\", "
                                       "which the location does not have",
             "./loc/Hint.xml: the hint state \"empty\" has neither objects nor dialogs",
             "./loc/Hint.xml: the hint state \"missing\" names the object \"a.harp\", which its level does "
             "not have",
             "./loc/Hint.xml: the hint state \"missing\" names the object \"b.drum\", which its level does "
             "not have" }) {
        const std::size_t first = reported.find(problem);
        EXPECT_NE(first, std::string::npos) << problem;
        EXPECT_EQ(reported.find(problem, first + 1), std::string::npos) << "reported once: " << problem;
    }
    EXPECT_EQ(reported.find("\"a.bell\""), std::string::npos);
    EXPECT_EQ(reported.find("\"a.gong\""), std::string::npos);
}

} // namespace

/*
 * Hands attribute maps to GameObject::ReadGameObjectAttributes and checks the values that end up
 * in the object, from plain defaults to malformed text. The fixture replaces the global game
 * settings with known fade periods and puts the old ones back, while a fake message box collects
 * the reports. Two further tests stand apart from the fixture: one looks up text properties, the
 * other loads a whole demo level and starts its objects.
 */
#include "game/GameObjects/GameObject.h"

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/GAME/BoardSettings.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/CISpyObj.h"
#include "game/GameObjects/GameObjectKinds.h"
#include "game/GameObjects/PropertyHelpers.h"
#include "game/Settings/GameSettings.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/framework/resources/XmlParser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class GameObjectAttributesTest : public ::testing::Test {
protected:
    GameObjectAttributesTest()
    {
        // The two periods differ, so a mix-up of fade in and fade out shows. They must be current
        // before an object is read, because its fade defaults come from the settings.
        GameSettings settings = GameSettings::Current();
        settings.FadeInPeriod = 0.75f;
        settings.FadeOutPeriod = 1.5f;
        GameSettings::SetCurrent(settings);
    }
    ~GameObjectAttributesTest() override { GameSettings::SetCurrent(mSaved); }

    // A new object that has read an element with these attributes (and the name "box").
    GameObjectPtr Read(std::map<std::string, std::string> attributes)
    {
        // emplace does not replace an existing key, so a test could pass a name of its own.
        attributes.emplace("name", "box");
        Fw::XMLElement element;
        element.mAttributes = std::move(attributes);
        GameObjectPtr object(new GameObject);
        object->ReadGameObjectAttributes(element, nullptr, "levels/hall/");
        return object;
    }

    // The texts come in the order the boxes were shown and add up over the whole test, so later
    // counts include earlier reports.
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes.Boxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }

    TestSupport::ScopedLog log { "GameObjectAttributesTest" };
    Plat::FakeMessageBox boxes;

private:
    // Members are initialised before the constructor body runs, so this holds the settings from
    // before the fixture changed them.
    GameSettings mSaved = GameSettings::Current();
};

TEST_F(GameObjectAttributesTest, AnElementWithoutAttributesKeepsTheDefaults)
{
    const GameObjectPtr object = Read({});
    const GameObjectInfo& info = object->GetInfo();
    EXPECT_EQ(info.name, "box");
    EXPECT_EQ(info.directory, "levels/hall/");
    EXPECT_FALSE(info.open_by_apply);
    EXPECT_FALSE(info.global_update);
    EXPECT_FLOAT_EQ(info.glow_delay, 0.0f);
    EXPECT_FLOAT_EQ(info.glow_period, -1.0f);
    EXPECT_TRUE(info.first_state_execute);
    EXPECT_TRUE(info.tooltip_advanced);
    // The three sets of state flags start out differently, so each is checked for what is on as
    // well as for what is off.
    EXPECT_TRUE(info.stateTemplate.incoming && info.stateTemplate.enable && info.stateTemplate.visible);
    EXPECT_FALSE(info.stateTemplate.right || info.stateTemplate.enable_to_hint);
    EXPECT_TRUE(info.done.right);
    EXPECT_FALSE(info.done.incoming || info.done.enable || info.done.visible);
    EXPECT_TRUE(info.links.state.visible);
    EXPECT_FALSE(info.links.state.incoming || info.links.state.right || info.links.state.enable);
    // These two are the fixture's settings, whereas mouse_enter has a fixed default.
    EXPECT_FLOAT_EQ(info.visibility.fade_in, 0.75f);
    EXPECT_FLOAT_EQ(info.visibility.fade_out, 1.5f);
    EXPECT_FLOAT_EQ(info.visibility.mouse_enter, 0.0f);
    EXPECT_EQ(info.visibility.cursor_id, -1);
    EXPECT_FALSE(info.visibility.own_cursor);
    EXPECT_EQ(info.visibility.dragging_cursor_id, 2);
    EXPECT_FALSE(object->mOwnParticle);
    EXPECT_EQ(object->mOwnParticleId, "PS_OWN_IPSY");
    EXPECT_FALSE(object->mIncomingOnlyInLevel);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(GameObjectAttributesTest, OnlyTheExactLowerCaseWordsSetAndClearFlags)
{
    // A word that is not recognised leaves the flag at its default, which only shows when flags of
    // both defaults are read. With "TRUE", first_state_execute stays true and right stays false;
    // with "false", both end up false.
    struct Case {
        const char* value;
        bool fromTrue; // a flag that was true
        bool fromFalse; // a flag that was false
    };
    const Case cases[] = { { "true", true, true }, { "false", false, false }, { "TRUE", true, false },
        { "False", true, false }, { "1", true, false }, { "", true, false } };
    for (const Case& c : cases) {
        const GameObjectPtr object = Read({ { "first_state_execute", c.value }, { "incoming", c.value },
            { "right", c.value }, { "open_by_apply", c.value }, { "global_update", c.value },
            { "incoming_only_in_level", c.value }, { "tooltip_advanced", c.value } });
        const GameObjectInfo& info = object->GetInfo();
        EXPECT_EQ(info.first_state_execute, c.fromTrue) << c.value;
        EXPECT_EQ(info.stateTemplate.incoming, c.fromTrue) << c.value;
        EXPECT_EQ(info.stateTemplate.right, c.fromFalse) << c.value;
        EXPECT_EQ(info.open_by_apply, c.fromFalse) << c.value;
        EXPECT_EQ(info.global_update, c.fromFalse) << c.value;
        EXPECT_EQ(object->mIncomingOnlyInLevel, c.fromFalse) << c.value;
        EXPECT_EQ(info.tooltip_advanced, c.fromTrue) << c.value;
    }
}

TEST_F(GameObjectAttributesTest, NegativePeriodsBecomeZeroWithOneReportAndTextKeepsTheSetting)
{
    // The middle value is valid, so only fade_in and mouse_enter are reported, in that order.
    const GameObjectPtr negative
        = Read({ { "fade_in", "-2" }, { "fade_out", "0.5" }, { "mouse_enter", "-0.1" } });
    EXPECT_FLOAT_EQ(negative->GetInfo().visibility.fade_in, 0.0f);
    EXPECT_FLOAT_EQ(negative->GetInfo().visibility.fade_out, 0.5f);
    EXPECT_FLOAT_EQ(negative->GetInfo().visibility.mouse_enter, 0.0f);
    const std::vector<std::string> expected { "FadeInPeriod can't be < 0 box",
        "MouseEnterPeriod can't be < 0 box" };
    ASSERT_EQ(Reports().size(), 2u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(Reports()[i].find(expected[i]), std::string::npos) << Reports()[i];
    }

    // Text that is not a number leaves each value at its default: 0.75 from the settings, 0 and -1
    // for the two glow values.
    const GameObjectPtr text
        = Read({ { "fade_in", "abc" }, { "glow_delay", "soon" }, { "glow_period", "x" } });
    EXPECT_FLOAT_EQ(text->GetInfo().visibility.fade_in, 0.75f);
    EXPECT_FLOAT_EQ(text->GetInfo().glow_delay, 0.0f);
    EXPECT_FLOAT_EQ(text->GetInfo().glow_period, -1.0f);
    // Still the two reports from before: unreadable numbers go to the log and not to a message
    // box.
    EXPECT_EQ(Reports().size(), 2u);
    Debug::FlushLog();
    EXPECT_NE(
        log.Content().find(
            "levels/hall/gameobjects.xml: GameObject 'box': attribute 'fade_in' is not a number: 'abc'"),
        std::string::npos);

    // A negative game setting is mended the same way.
    GameSettings settings = GameSettings::Current();
    settings.FadeOutPeriod = -1.0f;
    GameSettings::SetCurrent(settings);
    // The unreadable text falls back to the setting of -1, and the range check comes after that
    // fallback, so the result is 0 with a report.
    const GameObjectPtr fromSetting = Read({ { "fade_out", "abc" } });
    EXPECT_FLOAT_EQ(fromSetting->GetInfo().visibility.fade_out, 0.0f);
    EXPECT_NE(Reports().back().find("FadeOutPeriod can't be < 0 box"), std::string::npos);

    const GameObjectPtr numbers
        = Read({ { "glow_delay", "1.5" }, { "glow_period", "3" }, { "mouse_enter", "0.25" } });
    EXPECT_FLOAT_EQ(numbers->GetInfo().glow_delay, 1.5f);
    EXPECT_FLOAT_EQ(numbers->GetInfo().glow_period, 3.0f);
    EXPECT_FLOAT_EQ(numbers->GetInfo().visibility.mouse_enter, 0.25f);
}

TEST_F(GameObjectAttributesTest, CursorNamesWithAndWithoutThePrefixGiveTheSameCursor)
{
    // Neither the prefix nor the case of the letters matters.
    for (const char* name : { "QUEST", "IMAGE_CUSTOM_QUEST", "quest" }) {
        const GameObjectPtr object = Read({ { "cursor_id", name }, { "dragging_cursor_id", name } });
        EXPECT_EQ(object->GetInfo().visibility.cursor_id, 15) << name;
        // Naming a cursor also turns own_cursor on, which is off when cursor_id is absent.
        EXPECT_TRUE(object->GetInfo().visibility.own_cursor) << name;
        EXPECT_EQ(object->GetInfo().visibility.dragging_cursor_id, 15) << name;
    }
}

TEST_F(GameObjectAttributesTest, TheOwnParticleIsReadOnlyWhenItIsAskedFor)
{
    // Without use_own_particle the other two attributes are ignored, even though both are present.
    const GameObjectPtr without = Read({ { "own_particle", "SPARK" }, { "own_particle_mask", "mask" } });
    EXPECT_FALSE(without->mOwnParticle);
    EXPECT_EQ(without->mOwnParticleId, "PS_OWN_IPSY");
    EXPECT_TRUE(without->mOwnParticleMask.empty());

    const GameObjectPtr with = Read(
        { { "use_own_particle", "true" }, { "own_particle", "SPARK" }, { "own_particle_mask", "mask" } });
    EXPECT_TRUE(with->mOwnParticle);
    // The attribute gives the bare name, and "PS_" is put in front of it.
    EXPECT_EQ(with->mOwnParticleId, "PS_SPARK");
    EXPECT_EQ(with->mOwnParticleMask, "mask");

    // Asking for the particle without naming one keeps the default id.
    const GameObjectPtr plain = Read({ { "use_own_particle", "true" } });
    EXPECT_EQ(plain->mOwnParticleId, "PS_OWN_IPSY");
}

TEST(GameObjectPropertyHelpersTest, TextPropertiesByAnyCaseAndOnlyAsText)
{
    Velk::AppProps props;
    props.Set("WinTitle", "Lighthouse");
    props.Set("Count", 3);
    // The key is found although its case differs from the one it was set with.
    EXPECT_EQ(GetStringProp(props, "wintitle", "none"), "Lighthouse");
    // A number is not turned into text: the caller's default comes back as if the property were
    // missing.
    EXPECT_EQ(GetStringProp(props, "Count", "none"), "none");
    EXPECT_EQ(GetStringProp(props, "Missing", "none"), "none");

    EXPECT_EQ(GetWinTitle(), "");
    SetAppProps(&props);
    EXPECT_EQ(GetWinTitle(), "Lighthouse");
    // The properties are held by pointer, so this change shows without another SetAppProps.
    props.Set("WinTitle", 1.0f);
    EXPECT_EQ(GetWinTitle(), "");
    // The properties are local to this test, so the global pointer must be cleared before they go.
    SetAppProps(nullptr);
}

// The demo's yard, as the build lays it out for packing: its objects load, start and answer clicks
// as game objects without a report.
TEST(GameObjectDemoTest, TheYardsObjectsLoadAsGameObjectsWithoutAReport)
{
    TestSupport::ScopedLog log { "GameObjectDemoTest" };
    SetAppTitle("Yard");
    Plat::FakeMessageBox boxes;
    GameApp app;
    {
        // The location is loaded by a relative path, so the working directory has to be the staged
        // data before anything is read.
        const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
        VFS::MP files { true };
        LocationInfo lighthouse { 0 };
        ASSERT_TRUE(lighthouse.Load("./locations/", "lighthouse"));
        const auto yard = std::find_if(lighthouse.Levels.begin(), lighthouse.Levels.end(),
            [](const LocationLevelEntry& level) { return level.Path == "yard"; });
        // The entry is dereferenced below, so the test has to stop here when the level is not
        // listed.
        ASSERT_NE(yard, lighthouse.Levels.end());
        Level_Board level("yard", nullptr);
        ASSERT_TRUE(level.GetSettings().Init(lighthouse, *yard, level.GetObjects()));
        int hidden = 0;
        for (const GameObjectPtr& object : level.GetObjects()) {
            // Load comes before PreStart for each object, and after both the object must be in its
            // first state, index 0.
            object->Load(&level);
            object->PreStart();
            EXPECT_EQ(object->GetLevel(), &level);
            EXPECT_EQ(object->GetCurrentState(), 0) << object->GetName();
            if (dynamic_cast<CISpyObj*>(object.get()) != nullptr) {
                ++hidden;
                // Each of these objects has exactly one done action on its click.
                EXPECT_EQ(object->GetInfo().mouseClick.mSetDones.size(), 1u) << object->GetName();
                EXPECT_EQ(object->GetInfo().visibility.cursor_id, -1) << object->GetName();
            }
        }
        EXPECT_EQ(hidden, 10);
        const GameObjectPtr shell = *level.FindGameObject("yard.shell");
        EXPECT_EQ(shell->GetStateText(), "[1]hidden");
        // Runs the click's actions directly, without going through the mouse or a hit test.
        shell->RunMouseClick();
        EXPECT_TRUE(shell->IsDone());
        const GameObjectPtr door = *level.FindGameObject("yard.door");
        EXPECT_EQ(door->GetInfo().states.size(), 1u);
        // As many links as hidden objects were counted above.
        EXPECT_EQ(door->GetInfo().links.list.size(), 10u);
        EXPECT_FALSE(door->GetInfo().links.state.enable);
    }
    // The inner scope has closed, so the level has been destroyed as well by the time the reports
    // are checked.
    EXPECT_TRUE(TestSupport::ReadLines(log.Dir().Str() + "/error_list.txt").empty());
    EXPECT_TRUE(boxes.Boxes().empty());
    SetAppTitle("");
}

} // namespace

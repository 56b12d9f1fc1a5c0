/*
 * Checks how an Orb lays its ray between the emitter and a point, takes its settings from the
 * application properties and announces its flashlight. The fixture writes both scene files into a
 * temporary working folder before a test body builds its Orb. PointAt then drives direction,
 * length, scale and positions, which are read back through the getters, while switching is
 * observed from outside by a subscriber to the button events.
 */
#include "game/Hints/Orb.h"

#include "OverlayFixtures.h"
#include "game/GAME/GameEvents.h"
#include "velk/_tesk/properties/AppProps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr const char* kScene = R"(<SceneGraph><Resources/><Node name="Beam"/></SceneGraph>)";

class ButtonLog : public Tesk::Subscriber<GameEvent_Button> {
public:
    ButtonLog() { Tesk::Generator<GameEvent_Button>::Instance().Subscribe(this, 0); }
    // The generator is shared through Instance(), so the log has to leave it before its vector
    // goes.
    ~ButtonLog() override { UnsubscribeAll(); }
    void OnEvent(GameEvent_Button& event) override { events.push_back(event.name + " " + event.command); }

    std::vector<std::string> events;
};

class OrbTest : public ::testing::Test {
protected:
    OrbTest()
    {
        space.work.Write("locations/!Orb/ray.obj.xml", kScene);
        space.work.Write("locations/!Orb/Orb/orb.obj.xml", kScene);
    }

    OverlayFixtures::Workspace space;
};

TEST_F(OrbTest, AimsTheRayFromTheEmitterAtThePoint)
{
    Orb orb;
    ASSERT_NE(orb.GetRayScale(), nullptr);
    EXPECT_EQ(orb.GetGroup()->GetChildCount(), 2);
    EXPECT_EQ(orb.GetGroup()->GetChildren()[1].get(), orb.GetOrbPosition()); // the orb over the ray

    orb.PointAt(512, 256);
    // Without properties the emitter is at (512, 768) and the light height is 512. So dy = 768 -
    // 256 = 512, the scale is 512 / 512 = 1 and the ray's centre lies halfway, at y = (768 + 256)
    // / 2 = 512.
    EXPECT_FLOAT_EQ(orb.GetDx(), 0);
    EXPECT_FLOAT_EQ(orb.GetDy(), 512);
    EXPECT_FLOAT_EQ(orb.GetRayOrientation()->c, 1);
    EXPECT_FLOAT_EQ(orb.GetRayOrientation()->s, 0);
    EXPECT_FLOAT_EQ(orb.GetRayScale()->scale.y, 1);
    EXPECT_FLOAT_EQ(orb.GetRayScale()->scale.x, 1);
    EXPECT_EQ(orb.GetRayPosition()->position, Vector3(512, 512, 0));
    EXPECT_EQ(orb.GetOrbPosition()->position, Vector3(512, 256, 0));

    // On the emitter's height the ray lies flat, to the right.
    orb.PointAt(1024, 768);
    // The real difference is 0; a tiny positive value takes its place, and the angle still comes
    // out as a quarter turn.
    EXPECT_FLOAT_EQ(orb.GetDy(), 0.000001f);
    EXPECT_FLOAT_EQ(orb.GetLength(), 512);
    EXPECT_NEAR(
        std::atan2(orb.GetRayOrientation()->s, orb.GetRayOrientation()->c), std::numbers::pi / 2, 1e-6);
    EXPECT_FLOAT_EQ(orb.GetRayScale()->scale.y, 1);
    EXPECT_NEAR(orb.GetRayPosition()->position.x, 768, 1e-3);
    EXPECT_NEAR(orb.GetRayPosition()->position.y, 768, 1e-3);

    orb.PointAt(512, 0); // twice the light height
    // Length over light height: 768 / 512 = 1.5.
    EXPECT_FLOAT_EQ(orb.GetRayScale()->scale.y, 1.5f);
}

TEST_F(OrbTest, PropertiesMoveTheEmitterAndSetTheLightHeight)
{
    struct Case {
        int x, y, height;
        float emitterX, emitterY, lightHeight;
    } cases[] = {
        { 100, 700, 256, 100, 700, 256 },
        { -1, -1, -1, 512, 768, 512 }, // -1 counts as absent
        { -1, 5, 0, -1, 5, 0 },
    };
    // The position counts as absent when both coordinates are -1: the third case keeps x = -1
    // because y is 5.
    for (const Case& c : cases) {
        Velk::AppProps props;
        props.Set("OrbEmitterPos", Fw::TPoint<int>(c.x, c.y));
        props.Set("OrbLightHight", c.height);
        SetAppProps(&props);
        Orb orb;
        // The properties are read while the Orb is built, and the pointer must be withdrawn before
        // the local props ends.
        SetAppProps(nullptr);
        EXPECT_EQ(orb.GetEmitterX(), c.emitterX);
        EXPECT_EQ(orb.GetEmitterY(), c.emitterY);
        EXPECT_EQ(orb.GetLightHeight(), c.lightHeight);
        if (c.height == 0) {
            orb.PointAt(300, 5);
            EXPECT_FLOAT_EQ(orb.GetRayScale()->scale.y, 1); // no light height: unscaled
        }
    }
}

TEST_F(OrbTest, SwitchingAnnouncesEachChangeOnly)
{
    ButtonLog log;
    Orb orb;
    EXPECT_FALSE(orb.IsFlashLightOn());
    orb.SwitchFlashLight();
    EXPECT_TRUE(orb.IsFlashLightOn());
    // Already on, so this must add nothing to the log.
    orb.SetFlashLight(true);
    orb.SwitchFlashLight();
    orb.SetFlashLight(false);
    EXPECT_FALSE(orb.IsFlashLightOn());
    EXPECT_EQ(log.events, (std::vector<std::string> { "flash_light turn_on", "flash_light turn_off" }));
}

TEST_F(OrbTest, WithoutTheSceneFilesTheOrbStillFollows)
{
    std::remove((space.work.Folder() + "locations/!Orb/ray.obj.xml").c_str());
    std::remove((space.work.Folder() + "locations/!Orb/Orb/orb.obj.xml").c_str());
    Orb orb;
    EXPECT_EQ(orb.GetRayScale(), nullptr);
    EXPECT_EQ(orb.GetRayPosition(), nullptr);
    EXPECT_EQ(orb.GetGroup()->GetChildCount(), 1);
    // The ray nodes are null here, so PointAt has to move the orb without them.
    orb.PointAt(40, 50);
    EXPECT_EQ(orb.GetOrbPosition()->position, Vector3(40, 50, 0));
    EXPECT_EQ(orb.GetOrbPosition()->child, nullptr);
}

} // namespace

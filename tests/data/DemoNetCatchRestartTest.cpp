// The cellar's net catch kept across a restart: the net carried by the pointer onto the floating
// key nets it and the key is done; saved while the net still holds it or after the net has gone
// back to its hook, the game started again shows the key gone (its picture too) and the net on its
// hook.

#include "LighthouseFixture.h"

#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GAME/Selected_Obj.h"
#include "game/GameObjects/Capture_Obj.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kNetX = 160; // on the net on its hook
constexpr float kNetY = 560;
constexpr float kKeyX = 620; // on the floating key
constexpr float kKeyY = 460;

// The lighthouse with a hand serving its cellar, as the in-level screen puts it together.
class PlayedCellar {
public:
    PlayedCellar()
        : cellar(levels.Level("cellar"))
    {
        cellar.GetSelectionManager().AttachToHand(&hand);
        cellar.GetSelectionManager().SetEnabled(true);
    }

    bool Click(float x, float y)
    {
        GameObj_SelectionManager& pointer = cellar.GetSelectionManager();
        pointer.MouseMove(x, y);
        pointer.UpdateHover();
        pointer.MouseDown();
        return pointer.MouseUp(x, y, 0);
    }
    // Steps of the cellar's objects, as its level updates them while it is played.
    void Run(float seconds)
    {
        for (float t = 0; t < seconds; t += 0.02f) {
            for (const GameObjectPtr& object : cellar.GetObjects()) {
                object->Update(0.02f);
            }
        }
    }
    // The key is gone once it is done and hidden, or once its level let it go.
    bool KeyFloats()
    {
        const auto key = cellar.FindGameObject("cellar.floating_key");
        return key != cellar.GetObjects().end() && (!(*key)->IsDone() || (*key)->IsVisible());
    }
    Capture_Obj& Net() { return dynamic_cast<Capture_Obj&>(levels.Object("cellar.net")); }

    Selected_Obj hand;
    LighthouseLevels levels;
    Level_Board& cellar;
};

class DemoNetCatchRestartTest : public LighthouseTest {
protected:
    DemoNetCatchRestartTest()
        : LighthouseTest("DemoNetCatchRestartTest")
    {
    }
};

TEST_F(DemoNetCatchRestartTest, TheNettedKeyStaysCaughtAcrossARestart)
{
    struct Case {
        const char* when;
        float played; // seconds from the catch to the save; the net lets go after one
    };
    for (const Case& c :
        { Case { "while the net holds the key", 0.4f }, Case { "with the net back", 2.0f } }) {
        SCOPED_TRACE(c.when);
        int shownAtFirst = 0; // the nodes of the cellar's scene, the key among them
        {
            PlayedCellar lighthouse;
            ASSERT_TRUE(lighthouse.KeyFloats());
            shownAtFirst = lighthouse.cellar.GetSceneGroup()->GetChildCount();
            EXPECT_TRUE(lighthouse.Click(kNetX, kNetY));
            ASSERT_EQ(lighthouse.hand.GetSelected(), &lighthouse.Net());
            EXPECT_TRUE(lighthouse.Click(kKeyX, kKeyY));
            lighthouse.Run(c.played);
            EXPECT_FALSE(lighthouse.KeyFloats());
            lighthouse.levels.Save();
        }
        Restart();
        {
            PlayedCellar lighthouse;
            EXPECT_FALSE(lighthouse.KeyFloats());
            EXPECT_EQ(lighthouse.cellar.GetSceneGroup()->GetChildCount(), shownAtFirst - 1)
                << "the key's picture is shown again";
            lighthouse.Run(1.5f);
            EXPECT_FALSE(lighthouse.KeyFloats());
            EXPECT_EQ(lighthouse.hand.GetSelected(), nullptr);
            // Back on its hook, the net is taken again.
            EXPECT_TRUE(lighthouse.Net().HitTest(kNetX, kNetY));
            EXPECT_TRUE(lighthouse.Click(kNetX, kNetY));
            EXPECT_EQ(lighthouse.hand.GetSelected(), &lighthouse.Net());
        }
        // The next case starts from a fresh player.
        GetProfileManager()->DeleteProfile("Ann");
        GetProfileManager()->CreateProfile("Ann", true);
    }
}

} // namespace

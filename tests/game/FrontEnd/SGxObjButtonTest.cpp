/*
 * Drives a menu button through its actions, its mouse events and its text drawing, with a menu
 * world in place for all but the first test. A ButtonInfo record supplies rectangle, text settings
 * and action lists; a scene supplies animation controls, which the button finds by path when it is
 * built and keeps in a map by id. Mouse calls then run the matching list against that map and
 * report to a listener. Playing state, sound counts, listener strings and recorded render calls
 * show the outcome, so the order of the mouse calls matters.
 */
#include "game/FrontEnd/SGxObjButton.h"

#include "game/FrontEnd/MainMenuWorld.h"
#include "support/RecordingRender.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/ButtonListener.h"

#include "velk/core/Events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Writes down the kinds of the control's events (started, stopped, ...).
struct AnimaEvents : Tesk::Subscriber<Tesk::AnimaEvent> {
    void OnEvent(Tesk::AnimaEvent& event) override { kinds.push_back(event.kind); }

    std::vector<int> kinds;
};

// The time counts only when timeGiven is true. Callers without a time pass -1, which would show up
// in the control's time if it were used by mistake.
AnimationAction Action(const char* id, const char* state, float rate, bool timeGiven, float time)
{
    AnimationAction action;
    action.id = id;
    action.state = state;
    action.play_rate = rate;
    action.time_given = timeGiven;
    action.time = time;
    return action;
}

TEST(SGxObjButtonTest, AnActionRetimesRestartsOrStopsTheControlOfItsId)
{
    // No scene is searched here: the control goes straight into the button's map, so the test
    // covers how an action is applied, not how its control is found.
    SGxObjButton button;
    Tesk::AnimaControlPtr glow = new Tesk::AnimaControl(0, 10);
    button.mAnimaControls["glow"] = glow;
    AnimaEvents events;
    glow->Subscribe(&events, 0);

    button.RunAnimationAction(Action("glow", "play", 2.0f, true, 3.0f));
    EXPECT_TRUE(glow->IsPlaying());
    EXPECT_EQ(glow->time, 3.0f);
    EXPECT_EQ(glow->playRate, 2.0f);
    EXPECT_EQ(events.kinds, std::vector<int> { Tesk::AnimaEvent::Started });

    // Moving the time by hand adds no event, as the list checked below shows. The time 7 differs
    // from the 3 of the first action, so a restart from an old start time would be noticed.
    glow->SetTime(7.0f, false);
    button.RunAnimationAction(Action("glow", "play", 1.0f, false, -1.0f));
    EXPECT_TRUE(glow->IsPlaying());
    EXPECT_EQ(glow->time, 7.0f) << "no time given: from where it is";
    EXPECT_EQ(events.kinds,
        (std::vector<int> {
            Tesk::AnimaEvent::Started, Tesk::AnimaEvent::Stopped, Tesk::AnimaEvent::Started }))
        << "a running control is stopped, then started";

    // Stopping still applies the action's time and rate, so the control comes to rest at 1 with
    // rate 0.5.
    button.RunAnimationAction(Action("glow", "stop", 0.5f, true, 1.0f));
    EXPECT_FALSE(glow->IsPlaying());
    EXPECT_EQ(glow->time, 1.0f);
    EXPECT_EQ(glow->playRate, 0.5f);

    // An id without a control changes nothing. The four events are one start, a stop and start
    // from the second action, and the final stop.
    button.RunAnimationAction(Action("missing", "play", 1.0f, true, 0.0f));
    EXPECT_FALSE(glow->IsPlaying());
    EXPECT_EQ(events.kinds.size(), 4u);
}

// Writes down what the button reports, as "kind:id".
struct ButtonEvents : Fw::ButtonListener {
    void ButtonMouseEnter(int id) override { events.push_back("enter:" + std::to_string(id)); }
    void ButtonMouseLeave(int id) override { events.push_back("leave:" + std::to_string(id)); }
    void ButtonPress(int id) override { events.push_back("press:" + std::to_string(id)); }
    void ButtonDepress(int id) override { events.push_back("depress:" + std::to_string(id)); }

    std::vector<std::string> events;
};

// A menu scene with two named animation controls, "Sign/Glow" and "Sign/Swing".
struct MenuScene {
    // The members' initializers make glow and swing before this body runs, so the nodes can take
    // them. Nested names form the path: "Glow" inside the group named "Sign" is reached as
    // "Sign/Glow".
    MenuScene()
    {
        Tesk::SGxVecGroupPtr sign(new Tesk::SGxVecGroup);
        sign->AddChild(new Tesk::SGxName(new Tesk::SGxAnimaControl(new Tesk::SGxNode, glow), "Glow"));
        sign->AddChild(new Tesk::SGxName(new Tesk::SGxAnimaControl(new Tesk::SGxNode, swing), "Swing"));
        root = new Tesk::SGxName(sign, "Sign");
    }

    Tesk::AnimaControlPtr glow = new Tesk::AnimaControl(0, 10);
    Tesk::AnimaControlPtr swing = new Tesk::AnimaControl(0, 10);
    Tesk::SGxNodePtr root;
};

// Gives each mouse event and Init an action with a visible effect, except MouseDown, whose
// "Sign/Nothing" matches no node in MenuScene. The rect holds the centre and size, not the top
// left corner.
ButtonInfo PlayInfo()
{
    ButtonInfo info;
    info.Read({ { "id", "Play" }, { "rect", "512,300,200,60" } });
    info.initActions.push_back(Action("Sign/Swing", "play", 1.0f, false, -1.0f));
    info.mouseEnterActions.push_back(Action("Sign/Glow", "play", 1.0f, true, 0.0f));
    info.mouseLeaveActions.push_back(Action("Sign/Glow", "stop", 1.0f, false, -1.0f));
    info.mouseDownActions.push_back(Action("Sign/Nothing", "play", 1.0f, false, -1.0f));
    info.mouseUpActions.push_back(Action("Sign/Swing", "stop", 1.0f, false, -1.0f));
    return info;
}

TEST(SGxObjButtonTest, BuiltOverItsSceneItBindsTheControlsItsActionsNameAndRunsInit)
{
    // Declared before the button and so destroyed after it; the button's default font belongs to
    // this world's resources.
    MainMenuTest::MainMenuWorld world;
    MenuScene scene;
    ButtonInfo info = PlayInfo();
    SGxObjButton button(&info, scene.root.get(), 11, nullptr);
    // The centre 512,300 less half of 200 x 60 gives the corner 412,270.
    EXPECT_EQ(button.GetRect(), Fw::TRect<int>(412, 270, 200, 60));
    // The five actions name three different ids: Swing and Glow twice each, and Nothing once. Two
    // of them exist in the scene.
    EXPECT_EQ(button.mAnimaControls.size(), 2u) << "an id that finds no control gets no entry";
    EXPECT_EQ(button.mAnimaControls["Sign/Glow"], scene.glow);
    EXPECT_TRUE(scene.swing->IsPlaying()) << "the Init actions run at once";
    EXPECT_FALSE(scene.glow->IsPlaying());
    EXPECT_EQ(button.GetFont(), world.resources.GetFont("FONT_MENU_PLAYER_NAME_BIG")) << "the default font";
    EXPECT_EQ(button.GetFont2(), nullptr) << "no second layer without font2";

    SGxObjButton bare(&info, nullptr, 11, nullptr);
    EXPECT_TRUE(bare.mAnimaControls.empty()) << "no scene, no controls";
}

TEST(SGxObjButtonTest, MouseEventsAnimateReportAndSoundAndOnlyAReleaseOverTheButtonActs)
{
    MainMenuTest::MainMenuWorld world;
    MenuScene scene;
    ButtonInfo info = PlayInfo();
    ButtonEvents listener;
    SGxObjButton button(&info, scene.root.get(), 12, &listener);

    button.MouseEnter();
    EXPECT_TRUE(scene.glow->IsPlaying());
    EXPECT_EQ(world.Plays("SOUND_BUTTON_MOUSE_OVER"), 1);
    // The MouseDown action names no control, so the press must get through without one and still
    // reach the listener.
    button.MouseDown(10, 10, 0, 1);
    button.MouseUp(10, 10, 0, 1);
    // Swing has been playing since the constructor ran the Init actions, so it can be stopped here
    // only by the MouseUp action.
    EXPECT_FALSE(scene.swing->IsPlaying()) << "the MouseUp actions ran";
    EXPECT_EQ(world.Plays("SOUND_BUTTON_MOUSE_PRESS"), 1);
    button.MouseLeave();
    EXPECT_FALSE(scene.glow->IsPlaying());
    EXPECT_EQ(
        listener.events, (std::vector<std::string> { "enter:12", "press:12", "depress:12", "leave:12" }));

    // Pressed, then released beside the button (the manager sends the release to the pressed
    // widget): the release animates but neither reports nor sounds. Sliding off Exit does not quit.
    listener.events.clear();
    // Started again because the release above stopped it; otherwise the check after the loop would
    // hold without any action having run.
    scene.swing->Play();
    // The points are relative to the button, which covers x 0 to 199 and y 0 to 59. They lie one
    // pixel left, just past the right edge, just past the bottom edge, and above the top.
    for (const auto& [x, y] :
        { std::pair { -1, 10 }, std::pair { 200, 10 }, std::pair { 10, 60 }, std::pair { 5, -3 } }) {
        button.MouseDown(10, 10, 0, 1);
        button.MouseUp(x, y, 0, 1);
    }
    EXPECT_FALSE(scene.swing->IsPlaying());
    // Each of the four rounds reports its press and no depress. The sound count below is still the
    // one from the release over the button.
    EXPECT_EQ(listener.events, (std::vector<std::string>(4, "press:12")));
    EXPECT_EQ(world.Plays("SOUND_BUTTON_MOUSE_PRESS"), 1);
}

TEST(SGxObjButtonTest, TextIsAlignedByItsOrientationOnTheButtonsMiddleLine)
{
    MainMenuTest::MainMenuWorld world;
    Fw::Font& font = *world.resources.GetFont("FONT_MENU_PLAYER_NAME_BIG");
    // The baseline for a button 60 high: half its height, plus the distance from the text's top to
    // the baseline, less half the text's height. With padding 2, ascent 20 and height 26 it would
    // be 30 + 22 - 14 = 38.
    const int middle = 30 + font.mVertPadding + font.mAscent - (font.mVertPadding + font.mHeight) / 2;
    const struct {
        const char* ori;
        int x;
    } cases[] = { { "0", 60 }, { "1", 120 }, { "5", 0 }, { "-1", 0 } };
    // Text 80 wide on a button 200 wide leaves 120 pixels: "0" puts half of them on the left, 60,
    // and "1" puts all 120 there. The unknown values 5 and -1 fall back to the left edge.
    for (const auto& c : cases) {
        ButtonInfo info;
        info.Read({ { "rect", "512,300,200,60" }, { "text_ori", c.ori } });
        SGxObjButton button(&info, nullptr, -1, nullptr);
        EXPECT_EQ(button.TextPosition(font, 80, 0, 0), Fw::TPoint<int>(c.x, middle)) << c.ori;
        // Offsets are cut toward zero before they are added: 3.7 moves the text by 3 and -2.2 by
        // -2, where rounding down would give -3.
        EXPECT_EQ(button.TextPosition(font, 80, 3.7f, -2.2f), Fw::TPoint<int>(c.x + 3, middle - 2)) << c.ori;
    }
}

// Draw puts the text where its orientation says: centred, at the right edge or at the left edge of
// the 200 pixel wide button. The glyphs' pictures reach a little beyond the text's width on each
// side, the same for every orientation: the left-aligned text gives that margin.
TEST(SGxObjButtonTest, DrawPlacesTheTextByItsOrientation)
{
    MainMenuTest::MainMenuWorld world;
    const std::string text = "Play the game";
    Fw::Font& font = *world.resources.GetFont("FONT_MENU_PLAYER_NAME_BIG");
    const int width = font.StringWidth(text.c_str(), int(text.size()), 0);
    // The left-aligned case must stay first, since it sets the margin that the other two are
    // measured against.
    const struct {
        const char* ori;
        int x; // where the text starts
    } cases[] = { { "5", 0 }, { "0", (200 - width) / 2 }, { "1", 200 - width } };
    float margin = 0;
    for (const auto& c : cases) {
        ButtonInfo info;
        info.Read({ { "rect", "512,300,200,60" }, { "text_ori", c.ori } });
        SGxObjButton button(&info, nullptr, -1, nullptr);
        button.SetText(text);
        TestSupport::RecordingRender render;
        {
            // The inner scope ends the Graphics before the recorded calls are read.
            Graphics g(&render);
            button.Draw(g);
        }
        // Starts far right of any drawn vertex, so the smallest x over all calls replaces it. With
        // nothing drawn it would stay at 1e6, hence the check that there are calls.
        float left = 1e6f;
        for (const auto& call : render.calls)
            for (std::size_t i = 0; i < call.vertices.size(); ++i)
                left = std::min(left, call.Target(i).x);
        ASSERT_FALSE(render.calls.empty()) << c.ori << ": no text drawn";
        if (c.x == 0)
            margin = left;
        // Subtracting the margin cancels whatever offset the three drawings share; one pixel is
        // allowed for rounding.
        EXPECT_NEAR(left - margin, c.x, 1) << c.ori;
    }
}

TEST(SGxObjButtonTest, SetTextLandsInTheMenusRecord)
{
    MainMenuTest::MainMenuWorld world;
    ButtonInfo info;
    info.Read({ { "id", "PlayerName" } });
    // The button works on the record it is given, not on a copy, so the record must outlive it.
    SGxObjButton button(&info, nullptr, -1, nullptr);
    EXPECT_EQ(info.text, "") << "no key: no text";
    button.SetText("Ada");
    EXPECT_EQ(info.text, "Ada");
}

} // namespace

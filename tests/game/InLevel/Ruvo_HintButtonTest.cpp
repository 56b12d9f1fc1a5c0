/*
 * Drives the hint button and three state buttons by global button events, time steps and mouse
 * input. EntryScene builds one animation per XML entry and binds them to a button, so an entry the
 * button plays shows up as a running control. Tests call Reset before the step they examine, then
 * compare Played with the expected names. Owner callbacks are recorded separately, because playing
 * an entry and telling the owner are different results of a click.
 */
#include "game/InLevel/Ruvo_HintButton.h"

#include "ButtonWorld.h"
#include "game/InLevel/Gui_Board.h"
#include "game/InLevel/Ruvo_StateButtons.h"
#include "velk/_tesk/anima/AnimaControl.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/scene/SGxNode.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Ruvo_HintButtonTest {

namespace {

struct NameRecorder : GuiParent {
    void OnGuiButton(const std::string& name) override { names.push_back(name); }

    std::vector<std::string> names;
};

// A button whose entries each start an animation of the entry's own name in a scene of the test,
// so that the test sees which entries were played.
class EntryScene {
public:
    explicit EntryScene(const std::vector<std::string>& entries)
    {
        for (const std::string& entry : entries) {
            // The map and the scene graph refer to the same control: the button starts it through
            // the graph, the test reads it through the map.
            controls[entry] = new Tesk::AnimaControl(0.0f, 1.0f);
            group->AddChild(new Tesk::SGxName(new Tesk::SGxAnimaControl(nullptr, controls[entry]), entry));
            // For "Full" this adds <Full><Animation id="Full" state="play"/></Full>, whose id
            // matches the name of the node above.
            xml += "<" + entry + "><Animation id=\"" + entry + "\" state=\"play\"/></" + entry + ">";
        }
    }

    void Load(GuiNodeButton& button, const std::string& attributes)
    {
        std::istringstream in("<Buttons><Button " + attributes + ">" + xml + "</Button></Buttons>");
        VFS::LoaderXml file(in, "guis/game_menu/game_buttons.xml");
        ASSERT_TRUE(file.EnterSection("Buttons"));
        ASSERT_TRUE(file.EnterNextChild());
        button.Load(file);
        button.BindAnimations(group.get());
        // Whatever loading and binding started is stopped, so that Played begins empty.
        Reset();
    }

    // The entries played since the last Reset.
    std::vector<std::string> Played() const
    {
        // The names come in the map's alphabetical order, not in the order of playing. Expected
        // lists must be sorted in the same way.
        std::vector<std::string> played;
        for (const auto& [name, control] : controls) {
            if (control->IsPlaying())
                played.push_back(name);
        }
        return played;
    }

    void Reset()
    {
        for (auto& [name, control] : controls)
            control->Stop();
    }

    std::map<std::string, Tesk::AnimaControlPtr> controls;
    Tesk::SGxVecGroupPtr group { new Tesk::SGxVecGroup };
    std::string xml;
};

using Played = std::vector<std::string>;

class Ruvo_HintButtonTest : public ::testing::Test {
protected:
    Ruvo_HintButtonTest()
    {
        scene.Load(
            button, "id=\"hint\" rect=\"50,50,40,40\" hint_enable_time=\"0.5\" hint_close_time=\"0.3\"");
        // The meter starts at 0 and needs 2 s to fill. The Reset after it drops any entry that
        // setting the fill has started.
        button.SetFill(0.0f, 2.0f);
        scene.Reset();
    }
    // A test may point the global properties at an object of its own; the next test must not find
    // that pointer.
    ~Ruvo_HintButtonTest() override { SetAppProps(nullptr); }

    // Steps of 10 ms.
    void Run(float seconds) { button.Advance(seconds * 100.0f); }

    // Declared before the button, which holds its address, so that it is destroyed after it.
    NameRecorder owner;
    Ruvo_HintButton button { &owner };
    EntryScene scene { { "Init", "Full", "Empty", "Filling", "MouseEnter", "MouseDown", "MouseUp" } };
};

TEST_F(Ruvo_HintButtonTest, ItFillsBecomesFullThenReadyAndEmptiesWhenTheHintIsSpent)
{
    EXPECT_EQ(button.GetHintEnableTime(), 0.5f);
    EXPECT_EQ(button.GetHintCloseTime(), 0.3f);
    Tesk::EmitGlobal(GameEvent_Button("hint", "spent"));
    Run(1.0f);
    EXPECT_FALSE(button.IsFull()) << "spent while filling: ignored";
    EXPECT_EQ(scene.Played(), Played {});

    // The meter has run 1.9 s of its 2 s here, and 2.1 s after the next step.
    Run(0.9f);
    EXPECT_FALSE(button.IsFull());
    Run(0.2f);
    EXPECT_TRUE(button.IsFull());
    EXPECT_EQ(scene.Played(), Played { "Full" });
    // At 2.3 s in all the button is full but still within the 0.5 s of hint_enable_time; at 2.5 s
    // it is ready.
    Run(0.2f);
    EXPECT_FALSE(button.IsReady()) << "hint_enable_time after it became full";
    Run(0.2f);
    EXPECT_TRUE(button.IsReady());

    scene.Reset();
    Tesk::EmitGlobal(GameEvent_Button("photo", "spent"));
    EXPECT_TRUE(button.IsFull()) << "another button's name";
    // Only the name decides for the hint button: with its own name even an unknown command empties
    // the full meter.
    Tesk::EmitGlobal(GameEvent_Button("hint", "anything"));
    EXPECT_FALSE(button.IsFull());
    EXPECT_FALSE(button.IsReady());
    EXPECT_TRUE(button.IsClosing());
    EXPECT_EQ(scene.Played(), Played { "Empty" });
    float fill = -1.0f, fillTime = -1.0f;
    button.GetFill(fill, fillTime);
    // Emptying sets the fill back to 0 but keeps the fill time, so the next round takes 2 s again.
    EXPECT_EQ(fill, 0.0f);
    EXPECT_EQ(fillTime, 2.0f);

    scene.Reset();
    // 0.2 s is still within the 0.3 s of hint_close_time, so nothing new is played; the next step
    // passes it and filling starts.
    Run(0.2f);
    EXPECT_EQ(scene.Played(), Played {});
    Run(0.2f);
    EXPECT_FALSE(button.IsClosing());
    EXPECT_EQ(scene.Played(), Played { "Filling" }) << "after hint_close_time";
}

TEST_F(Ruvo_HintButtonTest, TheMeterHoldsWhileDisabledAndStaysFullWhenHintsAreAlwaysSolid)
{
    button.SetDisabled(true);
    // 5 s would fill the 2 s meter more than twice, yet a disabled button gains nothing.
    Run(5.0f);
    float fill = -1.0f, fillTime = -1.0f;
    button.GetFill(fill, fillTime);
    EXPECT_EQ(fill, 0.0f);
    button.SetDisabled(false);
    Run(2.5f);
    EXPECT_TRUE(button.IsFull());

    Velk::AppProps props;
    // With this property set, the same event that empties a full meter in the test above leaves it
    // full.
    props.Set("HintAlwaysSolid", true);
    SetAppProps(&props);
    Tesk::EmitGlobal(GameEvent_Button("hint", "spent"));
    EXPECT_TRUE(button.IsFull());
}

TEST_F(Ruvo_HintButtonTest, ThePointerCountsOnlyOnceTheMeterIsFull)
{
    InLevelTest::ScreenManager manager;
    manager.AddChild(&button);
    // While the meter is filling, a complete click over the button neither reaches the owner nor
    // plays an entry, not even MouseEnter.
    manager.MouseMove(50, 50);
    manager.MouseDown(50, 50, Fw::ClickLeft);
    manager.MouseUp(50, 50, Fw::ClickLeft);
    EXPECT_TRUE(owner.names.empty());
    EXPECT_EQ(scene.Played(), Played {});

    Run(1.9f);
    Run(0.2f);
    ASSERT_TRUE(button.IsFull());
    ASSERT_FALSE(button.IsReady());
    // Becoming full has played "Full", which would otherwise appear among the entries of the
    // click.
    scene.Reset();
    manager.MouseDown(50, 50, Fw::ClickLeft);
    manager.MouseUp(50, 50, Fw::ClickLeft);
    EXPECT_EQ(owner.names, std::vector<std::string> { "hint" }) << "full, not yet ready: the release counts";
    EXPECT_EQ(scene.Played(), (Played { "MouseDown", "MouseUp" }));

    manager.MouseDown(50, 50, Fw::ClickLeft);
    // The state counts at the moment of release: a press on the full button is lost when the meter
    // is emptied before the button goes up, so the owner's count stays at 1.
    Tesk::EmitGlobal(GameEvent_Button("hint", "spent"));
    manager.MouseUp(50, 50, Fw::ClickLeft);
    EXPECT_EQ(owner.names.size(), 1u) << "released after it was emptied";
    // The manager is local and the button belongs to the fixture, so they are separated before the
    // manager goes.
    manager.RemoveChild(&button);
}

TEST(Ruvo_StateButtonsTest, EachButtonAnswersItsOwnNameAndCommand)
{
    EntryScene photoScene { { "Init", "NeedPhoto" } };
    EntryScene diaryScene { { "Init", "NewPage" } };
    EntryScene lightScene { { "Init", "TurnOn" } };
    Ruvo_PhotoButton photo(nullptr);
    Ruvo_DiaryButton diary(nullptr);
    Ruvo_FlashLight light(nullptr);
    photoScene.Load(photo, "id=\"photo\"");
    diaryScene.Load(diary, "id=\"diary\"");
    lightScene.Load(light, "id=\"flash_light\"");
    const struct {
        const char* name;
        const char* command;
        // The entries expected to run in each scene after the event; an empty list means that the
        // button ignored it.
        Played photo, diary, light;
    } cases[] = {
        { "photo", "need", { "NeedPhoto" }, {}, {} },
        { "photo", "done", { "Init" }, {}, {} },
        { "diary", "new_page", {}, { "NewPage" }, {} },
        { "diary", "need", {}, { "Init" }, {} },
        { "flash_light", "turn_on", {}, {}, { "TurnOn" } },
        { "flash_light", "turn_off", {}, {}, { "Init" } },
        { "Photo", "need", {}, {}, {} },
    };
    for (const auto& c : cases) {
        for (EntryScene* scene : { &photoScene, &diaryScene, &lightScene })
            scene->Reset();
        Tesk::EmitGlobal(GameEvent_Button(c.name, c.command));
        EXPECT_EQ(photoScene.Played(), c.photo) << c.name << " " << c.command;
        EXPECT_EQ(diaryScene.Played(), c.diary) << c.name << " " << c.command;
        EXPECT_EQ(lightScene.Played(), c.light) << c.name << " " << c.command;
    }
}

} // namespace

} // namespace Ruvo_HintButtonTest

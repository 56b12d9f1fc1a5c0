// Clicks in the demo's yard: the lighthouse started from the staged demo with the game's resources
// and clicked as a player clicks. Clicks on the bare sand in a hurry take the pointer from the
// player, and the punishment is seen where the pointer wanders, as the drawn yard shows. A click
// ends the keeper's words that the locked door brought, and still reaches the yard.

#include "LighthouseFixture.h"

#include "game/Dialogues/DialogManager.h"
#include "game/GAME/GameEvents.h"
#include "game/Profile/PendingEvents.h"
#include "support/GameResourceManager.h"
#include "support/ImageFixtures.h"
#include "support/ScreenDrawing.h"
#include "velk/_tesk/particles/PSystemResourceSource.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"

#include <algorithm>

namespace {

class DemoYardClicksTest : public LighthouseTest {
protected:
    DemoYardClicksTest()
        : LighthouseTest("DemoYardClicksTest")
    {
        EXPECT_TRUE(resources->ParseResourcesFile("./localized/en/properties/resources.xml"))
            << resources->GetErrorText();
        EXPECT_TRUE(resources->LoadResources("App.Init")) << resources->GetErrorText();
        EXPECT_TRUE(resources->LoadResources("Game")) << resources->GetErrorText();
        LighthouseApp::SetResources(app, resources.get());
        previous = SetPSystemResourceSource(static_cast<Tesk::ResourceManager*>(resources.get()));
        GetCurrentProfileForWrite().Progress.GetLevelRecord("lighthouse", "yard").started = true;
        Tesk::Generator<GameDialog::GameEvent_IsMustShowDialog>::Instance().Subscribe(&dialogsShow, 0);
    }
    ~DemoYardClicksTest() override
    {
        dialogsShow.UnsubscribeAll();
        SetPSystemResourceSource(previous);
        LighthouseApp::SetResources(app, nullptr);
    }

    // Frames of 20 ms, each updated, advanced and drawn (the drawing moves the particles by the
    // time the widgets were advanced).
    static TestSupport::MemoryImagePtr Run(Fw::WidgetManager& screen, float seconds)
    {
        TestSupport::MemoryImagePtr last;
        for (float t = 0; t < seconds; t += 0.02f) {
            Send(Game_Update { 0.02f });
            screen.AdvanceWidgets(2.0f);
            last = TestSupport::DrawScreen(screen);
        }
        return last;
    }

    // The player searches the yard on the screen: the ferryman's exchange at its first start is
    // over, and the lighthouse follows the intro, so no tutorial question comes.
    void Search(LocationBoard& location, Fw::WidgetManager& screen)
    {
        location.mTutorialDone = true;
        screen.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
        location.SetBounds(0, 0, 1024, 768);
        screen.AddChild(&location);
    }

    std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(&work.sounds);
    PSystemResourceSource* previous = nullptr;
    // The in-level screen's answer that dialogs may show.
    struct DialogsShow : Tesk::Subscriber<GameDialog::GameEvent_IsMustShowDialog> {
        void OnEvent(GameDialog::GameEvent_IsMustShowDialog& event) override { event.answer = true; }
    } dialogsShow;
};

TEST_F(DemoYardClicksTest, TenClicksInSixTenthsOfASecondOnTheSandArePunishedInSight)
{
    LighthouseLevels lighthouse;
    LocationBoard& location = lighthouse.Location();
    Level_Board& yard = lighthouse.Yard();
    Fw::WidgetManager screen(nullptr);
    Search(location, screen);
    // Bare sand between the anchor and the starfish, clear of every find.
    const int x = 470;
    const int y = 640;
    screen.MouseMove(x, y);
    // The yard has come in: the sand is drawn.
    const TestSupport::MemoryImagePtr calm = Run(screen, 3.0f);
    ASSERT_GT(calm->GetBits()[y * 1024 + x] & 0xFFFFFF, 0x404040u) << "no sand drawn";
    for (int click = 0; click < 10 && !yard.mMisclick.IsRunning(); ++click) {
        screen.MouseDown(x, y, Fw::ClickLeft);
        screen.MouseUp(x, y, Fw::ClickLeft);
        Run(screen, 0.06f);
    }
    ASSERT_TRUE(yard.mMisclick.IsRunning()) << "the hasty clicks went unpunished";
    const TestSupport::MemoryImagePtr punished = Run(screen, 0.5f);

    // The pointer starts on a circle of 100 pixels round a point 100 pixels left of the clicks,
    // and its centre drifts by 128 pixels a second.
    const auto changedRound
        = [x, y](const TestSupport::MemoryImagePtr& a, const TestSupport::MemoryImagePtr& b) {
              int changed = 0;
              for (int py = std::max(0, y - 200); py < std::min(768, y + 200); ++py)
                  for (int px = std::max(0, x - 300); px < std::min(1024, x + 200); ++px)
                      changed += a->GetBits()[py * 1024 + px] != b->GetBits()[py * 1024 + px] ? 1 : 0;
              return changed;
          };
    EXPECT_GT(changedRound(punished, calm), 500) << "the punishment is not seen round the pointer";
    Run(screen, 4.0f);
    EXPECT_FALSE(yard.mMisclick.IsRunning()) << "the pointer is not given back";
    const TestSupport::MemoryImagePtr after = Run(screen, 1.5f);
    EXPECT_LT(changedRound(after, calm), 100)
        << "the punishment stays in sight once the pointer is given back";
    screen.RemoveChild(&location);
}

// The locked door answers with the keeper's words; the player's next click once they have come, on
// a find, ends them and finds it. Words that must be heard out (the dialog started so) stay.
TEST_F(DemoYardClicksTest, AClickEndsTheKeepersWordsAndStillReachesTheYard)
{
    LighthouseLevels lighthouse;
    LocationBoard& location = lighthouse.Location();
    Fw::WidgetManager screen(nullptr);
    Search(location, screen);
    GameDialog::DialogManager& dialogs = app.GetDialogManager();
    screen.AddChild(&dialogs);
    Run(screen, 0.5f);
    const auto click = [&](int x, int y) {
        screen.MouseMove(x, y);
        Run(screen, 0.1f);
        screen.MouseDown(x, y, Fw::ClickLeft);
        screen.MouseUp(x, y, Fw::ClickLeft);
        Run(screen, 0.1f);
    };
    click(512, 260); // the door, blocked while the search goes on
    ASSERT_TRUE(app.HasDialog(true)) << "the locked door said nothing";
    Run(screen, 0.5f); // the words have come
    // A find on the hidden-object list, clicked in its middle.
    GameObjectList& objects = lighthouse.Yard().GetObjects();
    const auto listed = std::find_if(objects.begin(), objects.end(), [](const GameObjectPtr& object) {
        const auto* spy = dynamic_cast<CISpyObj*>(object.get());
        return spy != nullptr && spy->mInList;
    });
    ASSERT_NE(listed, objects.end());
    const GameObjectPtr find = *listed;
    const Fw::TRect<int> shape = dynamic_cast<CISpyObj&>(*find).GetRect();
    click(shape.mX + shape.mWidth / 2, shape.mY + shape.mHeight / 2);
    EXPECT_FALSE(app.HasDialog(true)) << "the keeper's words stay after the click";
    EXPECT_TRUE(find->IsDone()) << "the click did not reach the yard";

    Run(screen, 2.0f);
    Send(GameEvent_Dialog("./locations/lighthouse/yard/Dialogs/Keeper_door_blocked.xml", 0.0f, false, true));
    Run(screen, 0.5f);
    ASSERT_TRUE(app.HasDialog(true));
    click(470, 640); // the bare sand
    EXPECT_TRUE(app.HasDialog(true)) << "words to be heard out ended with a click beside them";
    screen.RemoveChild(&dialogs);
    screen.RemoveChild(&location);
}

} // namespace

// The demo's dialogs clicked through as players click them, frame by frame over the yard: the
// ferryman's exchange, which darkens the yard, and every other dialog of the demo. Players click at
// every frame, at steady paces, at a delay after each box starts to come up, and at seeded random
// moments, now and then twice at once; others hold their presses across the end of a box's coming.
// Whatever the moment, every text is shown in full for a quarter of a second at least before it
// goes, no frame takes more than one text away, and no click reaches the yard while it is darkened.

#include "LighthouseFixture.h"

#include "game/Dialogues/DialogManager.h"
#include "game/GAME/GameEvents.h"
#include "game/Profile/PendingEvents.h"
#include "platform/fake/FakeClock.h"
#include "support/GameResourceManager.h"
#include "velk/_tesk/particles/PSystemResourceSource.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/GraphicsNullRender.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <random>
#include <set>

namespace {

using namespace GameDialog;

const char* const kFerrymansExchange = "./locations/lighthouse/yard/Dialogs/dialog_begin.xml";
constexpr int kDialogFramesAtMost = 4000; // 80 s: each dialog of the demo plays out well within it

// What the player has seen of the dialogs, frame by frame: each text of each speech, whether it has
// been shown in full (its speech talking with it, its box opaque) and whether it has gone.
class SpeechWatch {
public:
    // Frames of 20 ms that a text shows in full at least before a click may take it away: a
    // quarter of a second.
    static constexpr int kTakeInFrames = 13;

    // After a frame's update, before it is drawn: takes note of what the frame shows. False, with a
    // failure, when a text went without having been shown in full for kTakeInFrames in earlier
    // frames, or when two texts went in this frame.
    bool Observe(const DialogManager& dialogs, const std::string& when)
    {
        ++mFrame;
        std::vector<CDialogPtr> onScreen = dialogs.GetClosingDialogs();
        if (dialogs.GetCurrentDialog())
            onScreen.push_back(dialogs.GetCurrentDialog());
        for (const CDialogPtr& dialog : onScreen) {
            if (!mDialogs.insert(dialog).second)
                continue;
            const auto& speakers = dialog->GetDescription().speakers;
            if (dialog->GetMonologs().size() != speakers.size()) {
                ADD_FAILURE() << when << ": a speech of " << dialog->GetName() << " went before it was seen";
                return false;
            }
            auto speaker = speakers.begin();
            for (const MonologPtr& speech : dialog->GetMonologs()) {
                Speech& watched = mSpeeches.emplace_back(Speech { speech, {} });
                for (const DialogText& text : (speaker++)->texts)
                    watched.texts.push_back({ text.key });
            }
        }
        int went = 0;
        newlyComing = false;
        for (Speech& watched : mSpeeches) {
            const Monolog& speech = *watched.speech;
            const int state = speech.GetState();
            const int current = speech.GetCurrentTextIndex();
            for (int i = 0; i < int(watched.texts.size()); ++i) {
                Text& text = watched.texts[std::size_t(i)];
                const bool gone = state >= Monolog::Leaving || i < current;
                if (gone && !text.gone) {
                    text.gone = true;
                    ++went;
                    if (!text.shown) {
                        ADD_FAILURE() << when << ": \"" << text.key << "\" went without being shown in full";
                        return false;
                    }
                    if (mFrame - text.shownAt < kTakeInFrames) {
                        ADD_FAILURE() << when << ": \"" << text.key << "\" went "
                                      << (mFrame - text.shownAt) * 20 << " ms after it showed in full";
                        return false;
                    }
                }
                const auto& boxes = speech.GetTextBoxes();
                const bool visible = !gone && i == current && i < int(boxes.size())
                    && boxes[std::size_t(i)]->GetColor().a > 0
                    && (state == Monolog::Appearing || state == Monolog::Talking);
                if (visible && !text.coming) {
                    text.coming = true;
                    newlyComing = true;
                }
                if (!text.shown && visible && state == Monolog::Talking
                    && boxes[std::size_t(i)]->GetColor().a == 255) {
                    text.shown = true;
                    text.shownAt = mFrame;
                }
            }
        }
        wentNow = went;
        if (went > 1) {
            ADD_FAILURE() << when << ": " << went << " texts went in one frame";
            return false;
        }
        dimmed = std::any_of(onScreen.begin(), onScreen.end(),
            [](const CDialogPtr& dialog) { return dialog->GetBackground() != nullptr; });
        return true;
    }
    // The texts never shown in full, once the dialogs have gone.
    std::vector<std::string> Unseen() const
    {
        std::vector<std::string> keys;
        for (const Speech& watched : mSpeeches)
            for (const Text& text : watched.texts)
                if (!text.shown)
                    keys.push_back(text.key);
        return keys;
    }
    // Frames since the frame that first showed in full the text that shows in full now; -1 when
    // none does.
    int ShownFor() const
    {
        for (const Speech& watched : mSpeeches)
            for (const Text& text : watched.texts)
                if (text.shown && !text.gone)
                    return mFrame - text.shownAt;
        return -1;
    }
    int TextCount() const
    {
        int count = 0;
        for (const Speech& watched : mSpeeches)
            count += int(watched.texts.size());
        return count;
    }

    bool dimmed = false; // the frame shows a darkened scene
    bool newlyComing = false; // a text's box began to come up in this frame
    int wentNow = 0; // the texts that went in this frame

private:
    struct Text {
        std::string key;
        bool coming = false;
        bool shown = false;
        bool gone = false;
        int shownAt = 0; // the frame that first showed it in full
    };
    struct Speech {
        MonologPtr speech;
        std::vector<Text> texts;
    };
    std::set<CDialogPtr> mDialogs;
    std::vector<Speech> mSpeeches;
    int mFrame = 0;
};

// How a player clicks through a dialog.
struct Clicker {
    enum Mode { Steady, AfterComing, Random } mode;
    int frames; // Steady: the pace; AfterComing: the delay after a box starts to come up
    unsigned seed = 0; // Random: intervals of 1 to 150 frames, one click in five doubled
    bool onTheWords = false; // on the box of the speech to come; otherwise on the level

    std::string Name() const
    {
        const std::string where = onTheWords ? " on the words" : " on the level";
        switch (mode) {
        case Steady:
            return "every " + std::to_string(frames) + " frames" + where;
        case AfterComing:
            return std::to_string(frames) + " frames after each box starts to come" + where;
        case Random:
            return "at random moments, seed " + std::to_string(seed) + where;
        }
        return "";
    }
};

class DemoDialogClicksTest : public LighthouseTest {
protected:
    DemoDialogClicksTest()
        : LighthouseTest("DemoDialogClicksTest")
    {
        EXPECT_TRUE(resources->ParseResourcesFile("./localized/en/properties/resources.xml"))
            << resources->GetErrorText();
        EXPECT_TRUE(resources->LoadResources("App.Init")) << resources->GetErrorText();
        EXPECT_TRUE(resources->LoadResources("Game")) << resources->GetErrorText();
        LighthouseApp::SetResources(app, resources.get());
        previous = SetPSystemResourceSource(static_cast<Tesk::ResourceManager*>(resources.get()));
        Tesk::Generator<GameEvent_IsMustShowDialog>::Instance().Subscribe(&dialogsShow, 0);
    }
    ~DemoDialogClicksTest() override
    {
        dialogsShow.UnsubscribeAll();
        SetPSystemResourceSource(previous);
        LighthouseApp::SetResources(app, nullptr);
    }

    // The yard on the screen with the dialogs above it, as the game stacks them, while it lives;
    // the lighthouse follows the intro, so no tutorial question comes.
    class OnScreen {
    public:
        OnScreen(DemoDialogClicksTest& test, LocationBoard& location)
            : mScreen(test.screen)
            , mLocation(location)
            , mDialogs(test.dialogs)
        {
            location.mTutorialDone = true;
            mScreen.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
            location.SetBounds(0, 0, 1024, 768);
            mScreen.AddChild(&location);
            mScreen.AddChild(&mDialogs);
        }
        ~OnScreen()
        {
            mScreen.RemoveChild(&mDialogs);
            mScreen.RemoveChild(&mLocation);
        }

    private:
        Fw::WidgetManager& mScreen;
        LocationBoard& mLocation;
        DialogManager& mDialogs;
    };

    // What the player's hand does in a frame's input: whole clicks, or the button pressed and held,
    // or released.
    enum class Hand { Clicks, Press, Release };

    // One frame of 20 ms, as the game runs it: the input the player gave since the last frame was
    // shown (clicks presses at (x, y), the pointer moved there; with Press or Release only the
    // button's press or its release), the update, then the drawing. False, with a failure, when a
    // press reached the level while the scene showed darkened, or when the watch saw a rule broken.
    bool Frame(SpeechWatch& watch, const std::string& when, int clicks = 0, int x = 0, int y = 0,
        Hand hand = Hand::Clicks)
    {
        bool sound = true;
        clock.Advance(20);
        screen.BeginInput(Plat::NowMs());
        if (clicks > 0)
            screen.MouseMove(x, y);
        for (int i = 0; i < clicks; ++i) {
            const int code = i == 0 ? Fw::ClickLeft : Fw::ClickLeftDouble;
            if (hand != Hand::Release)
                screen.MouseDown(x, y, code);
            const Fw::Widget* took = screen.mDownWidget;
            pressedOnTheDialogs = took == &dialogs;
            if (hand != Hand::Press)
                screen.MouseUp(x, y, code);
            if (hand != Hand::Release && watch.dimmed && took != nullptr && took != &dialogs) {
                ADD_FAILURE() << when << ": a click at " << x << "," << y
                              << " reached the level under the darkened scene";
                sound = false;
            }
        }
        screen.EndInput();
        Send(Game_Update { 0.02f });
        screen.AdvanceWidgets(2.0f);
        sound = watch.Observe(dialogs, when) && sound;
        Graphics g(&GraphicsNullRender::Instance());
        screen.DrawWidgets(g);
        screen.NoteFramePresented();
        return sound;
    }
    // The centre of the box of the speech to come, or of the last one.
    static bool WordsAt(const DialogManager& dialogs, int& x, int& y)
    {
        const CDialogPtr dialog = dialogs.GetCurrentDialog();
        if (!dialog)
            return false;
        for (const MonologPtr& speech : dialog->GetMonologs()) {
            const auto& boxes = speech->GetTextBoxes();
            if (speech->GetState() <= Monolog::Talking && speech->GetCurrentTextIndex() < int(boxes.size())) {
                const CTextNode& box = *boxes[std::size_t(speech->GetCurrentTextIndex())];
                x = int(box.position.x);
                y = int(box.position.y);
                return true;
            }
        }
        return false;
    }

    // Plays the dialog at path, asked for by the game or, with ask, by the test, clicked by the
    // player at (levelX, levelY) or on its words, to its end. False, with failures, when a rule
    // was broken.
    bool PlayThrough(const std::string& path, bool ask, const Clicker& clicker, int levelX, int levelY)
    {
        SCOPED_TRACE(path + ", clicked " + clicker.Name());
        if (ask)
            Send(GameEvent_Dialog(path, 0.0f, false, false));
        SpeechWatch watch;
        std::mt19937 random(clicker.seed);
        std::uniform_int_distribution<int> interval(1, 150);
        std::uniform_int_distribution<int> fifth(0, 4);
        int nextClick = interval(random); // of the random player
        int comingAt = -1;
        bool started = false;
        for (int frame = 0; frame < kDialogFramesAtMost; ++frame) {
            const std::string when = "frame " + std::to_string(frame);
            int clicks = 0;
            if (started) {
                switch (clicker.mode) {
                case Clicker::Steady:
                    clicks = frame % clicker.frames == 0 ? 1 : 0;
                    break;
                case Clicker::AfterComing:
                    clicks = frame == comingAt + clicker.frames ? 1 : 0;
                    break;
                case Clicker::Random:
                    if (frame >= nextClick) {
                        clicks = fifth(random) == 0 ? 2 : 1;
                        nextClick = frame + interval(random);
                    }
                    break;
                }
            }
            int x = levelX;
            int y = levelY;
            if (clicker.onTheWords)
                WordsAt(dialogs, x, y);
            if (!Frame(watch, when, clicks, x, y))
                return false;
            if (watch.newlyComing)
                comingAt = frame;
            started = started || dialogs.HasDialog(false);
            if (started && !dialogs.HasDialog(false))
                break;
        }
        EXPECT_FALSE(dialogs.HasDialog(false)) << "the dialog did not end";
        EXPECT_GT(watch.TextCount(), 0) << "the dialog did not play";
        EXPECT_EQ(watch.Unseen(), std::vector<std::string>()) << "texts never shown in full";
        // The player's clicks of the next moments land on what stands there now.
        for (int frame = 0; frame < 3; ++frame)
            Frame(watch, "after the dialog");
        return !HasFailure();
    }

    // Paces up to 2.6 s (the pace of an unhurried reader), delays that land in each part of a
    // box's coming (it takes 20 frames) and beyond, and seeded random moments.
    static std::vector<Clicker> Clickers(int steadyPaces, int delays, unsigned seeds)
    {
        const int paces[] = { 1, 130, 2, 50, 3, 25, 5, 8, 13, 34 };
        const int after[] = { 0, 10, 40, 5, 19, 2, 15, 25, 30 };
        std::vector<Clicker> clickers;
        for (int i = 0; i < steadyPaces; ++i)
            clickers.push_back({ Clicker::Steady, paces[i], 0, i % 2 == 1 });
        for (int i = 0; i < delays; ++i)
            clickers.push_back({ Clicker::AfterComing, after[i], 0, i % 2 == 0 });
        for (unsigned seed = 1; seed <= seeds; ++seed)
            clickers.push_back({ Clicker::Random, 0, seed, seed % 2 == 0 });
        return clickers;
    }

    // The finds of the yard's list, and the middle of each one's shape.
    struct Find {
        GameObjectPtr object;
        int x = 0;
        int y = 0;
    };
    static std::vector<Find> ListedFinds(LighthouseLevels& lighthouse)
    {
        std::vector<Find> finds;
        for (const GameObjectPtr& object : lighthouse.Yard().GetObjects()) {
            auto* spy = dynamic_cast<CISpyObj*>(object.get());
            if (spy == nullptr || !spy->mInList)
                continue;
            const Fw::TRect<int> shape = spy->GetRect();
            finds.push_back({ object, shape.mX + shape.mWidth / 2, shape.mY + shape.mHeight / 2 });
        }
        return finds;
    }

    // Plays the ferryman's exchange (asked for by the test with ask), the player clicking at (x, y)
    // 0.1 s after each text showed in full, and again at 0.3 s: the first click acts on nothing, the
    // second takes the text away. The pointer comes to (x, y) from aside for each click, which is a
    // click of its own, not one of a train given for the text before. Returns once the click on the
    // last text has taken it; false, with failures, when a rule was broken.
    bool ClickEachTextTooSoonThenInTime(SpeechWatch& watch, bool ask, int x, int y)
    {
        if (ask)
            Send(GameEvent_Dialog(kFerrymansExchange, 0.0f, false, false));
        constexpr int kTooSoon = 5; // frames of 20 ms after the frame that showed it in full
        constexpr int kInTime = 15;
        int taken = 0;
        for (int frame = 0; frame < kDialogFramesAtMost; ++frame) {
            const std::string when = "frame " + std::to_string(frame);
            const int shownFor = watch.ShownFor();
            const bool click = shownFor == kTooSoon || shownFor == kInTime;
            if (click)
                screen.MouseMove(0, 0);
            if (!Frame(watch, when, click ? 1 : 0, x, y))
                return false;
            if (shownFor == kTooSoon) {
                EXPECT_EQ(watch.wentNow, 0) << when << ": a click 0.1 s after a text showed in full took it";
            }
            if (shownFor == kInTime) {
                EXPECT_EQ(watch.wentNow, 1) << when << ": a click 0.3 s after a text showed in full left it";
                taken += watch.wentNow;
            }
            if (taken == watch.TextCount() && taken > 0)
                return !HasFailure();
        }
        ADD_FAILURE() << "the clicks took " << taken << " texts of " << watch.TextCount();
        return false;
    }

    bool pressedOnTheDialogs = false; // the last press of a frame went to the dialog manager
    std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(&work.sounds);
    PSystemResourceSource* previous = nullptr;
    struct DialogsShow : Tesk::Subscriber<GameEvent_IsMustShowDialog> {
        void OnEvent(GameEvent_IsMustShowDialog& event) override { event.answer = true; }
    } dialogsShow;
    DialogManager& dialogs = app.GetDialogManager();
    Fw::WidgetManager screen { nullptr };
    Plat::FakeClock clock; // moved 20 ms by each frame
};

// The ferryman's exchange at the yard's first start, and again as often as there are players, each
// clicking over a find of the list (the bucket when the list names it) or on the words: every text
// shows in full, and the find stays where it is until the yard is light again, when a click takes it.
TEST_F(DemoDialogClicksTest, TheFerrymansExchangeAtEveryMoment)
{
    LighthouseLevels lighthouse;
    const OnScreen shown(*this, lighthouse.Location());
    // The bucket, when the list names it (the list draws its lines in a random order), or another
    // find of the list.
    GameObjectList& objects = lighthouse.Yard().GetObjects();
    const auto listed = [](const GameObjectPtr& object) {
        const auto* spy = dynamic_cast<CISpyObj*>(object.get());
        return spy != nullptr && spy->mInList;
    };
    auto findAt = std::find_if(objects.begin(), objects.end(), [&listed](const GameObjectPtr& object) {
        return listed(object) && object->GetName() == "yard.bucket";
    });
    if (findAt == objects.end())
        findAt = std::find_if(objects.begin(), objects.end(), listed);
    ASSERT_NE(findAt, objects.end());
    const GameObjectPtr find = *findAt;
    const Fw::TRect<int> shape = dynamic_cast<CISpyObj&>(*find).GetRect();
    const int x = shape.mX + shape.mWidth / 2;
    const int y = shape.mY + shape.mHeight / 2;

    bool ask = false; // the yard asks for it at its first start
    for (const Clicker& clicker : Clickers(10, 9, 12)) {
        if (!PlayThrough(kFerrymansExchange, ask, clicker, x, y))
            return;
        ASSERT_FALSE(find->IsDone()) << "a click on the darkened yard took " << find->GetName()
                                     << "; clicked " << clicker.Name();
        ask = true;
    }
    SpeechWatch watch;
    // The player comes to the find from elsewhere.
    screen.MouseMove(0, 0);
    screen.MouseMove(x, y);
    for (int frame = 0; frame < 25; ++frame)
        Frame(watch, "the yard searched");
    Frame(watch, "the yard searched", 1, x, y);
    EXPECT_TRUE(find->IsDone()) << "the yard does not take the clicks the exchange left it";
}

// Players press a moment after each box starts to come up, while it still comes, and hold the
// button until after it would have come: the press shows the box in full at once, and the release,
// which comes after that, takes nothing away: the text stays in full. The next text of a speech,
// which comes without fading in, is taken by such a click only when it has shown in full for a
// quarter of a second at its press.
TEST_F(DemoDialogClicksTest, APressHeldAcrossTheEndOfAFadeInLeavesTheTextInFull)
{
    LighthouseLevels lighthouse;
    const OnScreen shown(*this, lighthouse.Location());
    // The boxes take 20 frames to come: presses 0.3, 0.34 and 0.38 s into it, released 0.02 to
    // 0.04 s after it would have ended. A press that the screen kept from the dialogs (given as
    // the dialog first showed) is the screen's business: it is not looked at here.
    struct Held {
        int after; // frames after the box started to come
        int frames; // frames held
    };
    const Held helds[] = { { 15, 6 }, { 17, 5 }, { 19, 3 } };
    bool ask = false; // the yard asks for it at its first start
    for (const Held& held : helds) {
        SCOPED_TRACE("pressed " + std::to_string(held.after * 20)
            + " ms after each box started to come, held " + std::to_string(held.frames * 20) + " ms");
        if (ask)
            Send(GameEvent_Dialog(kFerrymansExchange, 0.0f, false, false));
        ask = true;
        SpeechWatch watch;
        int comingAt = -1;
        int pressedAt = -1;
        bool pressedAsItCame = false;
        int heldAcross = 0; // presses given as a box came, released after it had come
        bool started = false;
        for (int frame = 0; frame < kDialogFramesAtMost; ++frame) {
            const std::string when = "frame " + std::to_string(frame);
            int x = 0;
            int y = 0;
            WordsAt(dialogs, x, y);
            const bool press = comingAt >= 0 && frame == comingAt + held.after;
            const bool release = pressedAt >= 0 && frame == pressedAt + held.frames;
            if (press) {
                pressedAt = frame;
                pressedAsItCame = watch.ShownFor() < 0;
            }
            if (!Frame(watch, when, press || release ? 1 : 0, x, y, release ? Hand::Release : Hand::Press))
                return;
            if (press)
                pressedAsItCame = pressedAsItCame && pressedOnTheDialogs;
            if (press && pressedAsItCame) {
                EXPECT_EQ(watch.ShownFor(), 0) << when << ": a press as the box came did not show it in full";
            }
            if (release && pressedAsItCame) {
                EXPECT_EQ(watch.wentNow, 0)
                    << when << ": the release of a press given as the box came took it";
                EXPECT_GT(watch.ShownFor(), 0) << when << ": the text is no longer shown in full";
                ++heldAcross;
            }
            if (watch.newlyComing)
                comingAt = frame;
            started = started || dialogs.HasDialog(false);
            if (started && !dialogs.HasDialog(false))
                break;
        }
        EXPECT_FALSE(dialogs.HasDialog(false)) << "the exchange did not end";
        EXPECT_GT(heldAcross, 0) << "no press was given as a box came";
        EXPECT_EQ(watch.Unseen(), std::vector<std::string>()) << "texts never shown in full";
    }
}

// A player clicks on a find of the darkened yard 0.1 s after each text of the exchange showed in
// full, then again at 0.3 s: the first click acts on nothing, the second takes the text, and the
// find stays.
TEST_F(DemoDialogClicksTest, AClickSoonAfterATextShowedInFullActsOnNothing)
{
    LighthouseLevels lighthouse;
    const OnScreen shown(*this, lighthouse.Location());
    const std::vector<Find> finds = ListedFinds(lighthouse);
    ASSERT_FALSE(finds.empty());
    const Find& find = finds.front();
    SpeechWatch watch;
    ASSERT_TRUE(ClickEachTextTooSoonThenInTime(watch, false, find.x, find.y));
    for (int frame = 0; frame < kDialogFramesAtMost && dialogs.HasDialog(false); ++frame)
        Frame(watch, "the last speech leaves");
    EXPECT_FALSE(dialogs.HasDialog(false)) << "the exchange did not end";
    EXPECT_FALSE(find.object->IsDone()) << "a click on the darkened yard took " << find.object->GetName();
}

// Four clicks within a second at the spot of the click that ended the exchange, a find of the
// yard's list, are the end of the player's train of clicks on the exchange: none of them takes the
// find. Once the train is over, one click takes it.
TEST_F(DemoDialogClicksTest, ABurstAfterTheExchangesEndTakesNothing)
{
    LighthouseLevels lighthouse;
    const OnScreen shown(*this, lighthouse.Location());
    const std::vector<Find> finds = ListedFinds(lighthouse);
    ASSERT_FALSE(finds.empty());
    const Find& find = finds.front();
    SpeechWatch watch;
    ASSERT_TRUE(ClickEachTextTooSoonThenInTime(watch, false, find.x, find.y));
    constexpr int kBurstPace = 12; // frames of 20 ms: four clicks in 0.96 s
    for (int click = 1; click <= 4; ++click) {
        for (int frame = 1; frame < kBurstPace; ++frame)
            Frame(watch, "the burst");
        Frame(watch, "click " + std::to_string(click) + " of the burst", 1, find.x, find.y);
        ASSERT_FALSE(find.object->IsDone()) << "click " << click << " of the burst, "
                                            << click * kBurstPace * 20 << " ms after the click that "
                                            << "ended the exchange, took " << find.object->GetName();
    }
    for (int frame = 0; frame < 50 || dialogs.HasDialog(false); ++frame)
        Frame(watch, "after the burst");
    Frame(watch, "the yard searched", 1, find.x, find.y);
    EXPECT_TRUE(find.object->IsDone()) << "a click a second after the burst took nothing";
}

// Players read each text of the ferryman's exchange and double-click briskly on its words, 0.42 to
// 0.54 s apart at one spot. When the first click moves a speech on to its next text, which shows
// at once in the same box, the second click goes on clicks given for the text before and leaves the
// new one. A single click a moment later moves it on as usual.
TEST_F(DemoDialogClicksTest, ADoubleClickThatTurnsASpeechsPageLeavesTheNextOne)
{
    LighthouseLevels lighthouse;
    const OnScreen shown(*this, lighthouse.Location());
    constexpr int kRead = 40; // frames of 20 ms that a text shows in full before the double-click
    constexpr int kLater = 50; // frames from the second click to the single one
    // The speech the player reads, and the text of it that shows.
    const auto reading = [this]() -> std::pair<const Monolog*, int> {
        const CDialogPtr dialog = dialogs.GetCurrentDialog();
        if (!dialog)
            return { nullptr, -1 };
        for (const MonologPtr& speech : dialog->GetMonologs())
            if (speech->GetState() <= Monolog::Talking)
                return { speech.get(), speech->GetCurrentTextIndex() };
        return { nullptr, -1 };
    };
    bool ask = false; // the yard asks for it at its first start
    for (const int apart : { 21, 24, 27 }) {
        SCOPED_TRACE("clicks " + std::to_string(apart * 20) + " ms apart");
        if (ask)
            Send(GameEvent_Dialog(kFerrymansExchange, 0.0f, false, false));
        ask = true;
        SpeechWatch watch;
        int x = 0;
        int y = 0;
        int secondAt = -1; // the frame of the double-click's second press, once the first turned a page
        int laterAt = -1; // the frame of the single click after it
        std::pair<const Monolog*, int> turnedTo { nullptr, -1 };
        int turns = 0;
        bool started = false;
        for (int frame = 0; frame < kDialogFramesAtMost; ++frame) {
            const std::string when = "frame " + std::to_string(frame);
            const bool first
                = secondAt < 0 && laterAt < 0 && watch.ShownFor() == kRead && WordsAt(dialogs, x, y);
            const bool again = frame == secondAt || frame == laterAt;
            const std::pair<const Monolog*, int> before = reading();
            if (!Frame(watch, when, first || again ? 1 : 0, x, y))
                return;
            if (first && before.first != nullptr
                && reading() == std::pair { before.first, before.second + 1 }) {
                secondAt = frame + apart;
                turnedTo = reading();
                ++turns;
            }
            if (frame == secondAt) {
                EXPECT_EQ(watch.wentNow, 0) << when << ": the double-click's second press moved on the text "
                                            << "its first brought, " << apart * 20 << " ms later";
                EXPECT_EQ(reading(), turnedTo) << when;
                secondAt = -1;
                laterAt = frame + kLater;
            } else if (frame == laterAt) {
                EXPECT_EQ(watch.wentNow, 1) << when << ": a single click a second after the double-click "
                                            << "left the text";
                laterAt = -1;
            }
            started = started || dialogs.HasDialog(false);
            if (started && !dialogs.HasDialog(false))
                break;
        }
        EXPECT_FALSE(dialogs.HasDialog(false)) << "the exchange did not end";
        EXPECT_GT(turns, 0) << "no click moved a speech on to its next text";
        EXPECT_EQ(watch.Unseen(), std::vector<std::string>()) << "texts never shown in full";
    }
}

// Hasty players click on and on over a find of the list, at paces down to every frame, from the
// moment the ferryman's exchange darkens the yard and on to 1.5 s after the yard shows light again:
// the burst was begun for the exchange and takes nothing. After a pause, one click takes the find.
TEST_F(DemoDialogClicksTest, AHastyBurstAsTheExchangeEndsTakesNothing)
{
    LighthouseLevels lighthouse;
    const OnScreen shown(*this, lighthouse.Location());
    std::vector<GameObjectPtr> finds;
    for (const GameObjectPtr& object : lighthouse.Yard().GetObjects()) {
        const auto* spy = dynamic_cast<CISpyObj*>(object.get());
        if (spy != nullptr && spy->mInList)
            finds.push_back(object);
    }
    const int paces[] = { 1, 2, 3, 7, 16, 29 };
    ASSERT_GE(finds.size(), std::size(paces));
    constexpr int kBurstAfterLight = 75; // frames: 1.5 s
    constexpr int kPause = int(Fw::WidgetManager::kTrainGapMs / 20);
    bool ask = false; // the yard asks for it at its first start
    for (std::size_t i = 0; i < std::size(paces); ++i) {
        const int pace = paces[i];
        const GameObjectPtr& find = finds[i];
        SCOPED_TRACE("clicked every " + std::to_string(pace) + " frames on " + find->GetName());
        const Fw::TRect<int> shape = dynamic_cast<CISpyObj&>(*find).GetRect();
        const int x = shape.mX + shape.mWidth / 2;
        const int y = shape.mY + shape.mHeight / 2;
        if (ask)
            Send(GameEvent_Dialog(kFerrymansExchange, 0.0f, false, false));
        ask = true;
        SpeechWatch watch;
        bool darkened = false;
        int lightAt = -1; // the frame that showed the yard light again
        for (int frame = 0;
             frame < kDialogFramesAtMost && (lightAt < 0 || frame <= lightAt + kBurstAfterLight); ++frame) {
            const std::string when = "frame " + std::to_string(frame);
            if (!Frame(watch, when, darkened && frame % pace == 0 ? 1 : 0, x, y))
                return;
            darkened = darkened || dialogs.DimsTheLevel();
            if (darkened && lightAt < 0 && !dialogs.DimsTheLevel())
                lightAt = frame;
        }
        ASSERT_GE(lightAt, 0) << "the exchange did not end";
        ASSERT_FALSE(find->IsDone()) << "the burst begun for the exchange took " << find->GetName();
        for (int frame = 0; frame < kPause; ++frame)
            Frame(watch, "the player pauses");
        Frame(watch, "after the pause", 1, x, y);
        EXPECT_TRUE(find->IsDone()) << "a click after a pause took nothing";
        for (int left = 0; left < kDialogFramesAtMost && dialogs.HasDialog(false); ++left)
            Frame(watch, "the exchange's last speech leaves");
    }
}

// Every other dialog of the demo, clicked at its words and beside them on the yard's sand.
TEST_F(DemoDialogClicksTest, EveryOtherDialogAtEveryMoment)
{
    // The general dialogs, and those of each place in its Dialogs folder.
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
        const std::filesystem::path& file = entry.path();
        const std::string folder = file.parent_path().filename().string();
        const std::string path = file.generic_string();
        if (entry.is_regular_file() && (folder == "Dialogs" || path.starts_with("./dialogs/"))
            && path.ends_with(".xml") && !path.ends_with(".obj.xml") && path != kFerrymansExchange)
            paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    ASSERT_GE(paths.size(), 10u) << "the demo's dialogs were not found";
    GetCurrentProfileForWrite().Progress.GetLevelRecord("lighthouse", "yard").started = true;
    LighthouseLevels lighthouse;
    const OnScreen shown(*this, lighthouse.Location());
    const std::vector<Clicker> clickers = Clickers(6, 6, 4);
    for (const std::string& path : paths) {
        for (const Clicker& clicker : clickers) {
            // Bare sand between the anchor and the starfish, clear of every find.
            if (!PlayThrough(path, true, clicker, 470, 640))
                return;
        }
    }
}

} // namespace

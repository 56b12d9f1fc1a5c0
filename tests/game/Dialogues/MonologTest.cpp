#include "game/Dialogues/Monolog.h"
#include "game/Dialogues/CDialog.h"

#include "game/GAME/GameEvents.h"
#include "support/ImageFixtures.h"
#include "support/ResourceFixtures.h"
#include "velk/_tesk/scene/SGxVisitor.h"
#include "velk/core/Debug.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace GameDialog;

// Boxes of 100 × 40 pixels and a character scene of one visibility node (hidden) over a group.
DialogResources TestResources()
{
    DialogResources resources;
    resources.makeBox = [](const DialogText&, int) {
        Fw::ImagePtr box(new Fw::MemoryImage);
        box->Create(100, 40);
        return box;
    };
    resources.loadScene = [](const std::string& path) -> Tesk::SGxNodePtr {
        if (path.empty() || path == "missing.xml")
            return nullptr;
        return new Tesk::SGxVisibility(new Tesk::SGxVecGroup, 0);
    };
    return resources;
}

DialogText Text(const std::string& key, float seconds)
{
    DialogText text;
    text.key = key;
    text.text = key;
    text.time = seconds;
    return text;
}

DialogSpeaker Speaker(const std::string& id, std::vector<DialogText> texts, float transition)
{
    DialogSpeaker speaker;
    speaker.id = id;
    speaker.startPosition = { 0, 100 };
    speaker.talkPosition = { 100, 100 };
    speaker.endPosition = { 300, 100 };
    speaker.startColor = { 255, 255, 255, 0 };
    speaker.talkColor = { 255, 255, 255, 255 };
    speaker.endColor = { 255, 255, 255, 0 };
    speaker.transitionTime = transition;
    speaker.texts = std::move(texts);
    return speaker;
}

// The keys of GameEvent_OnDlgTxtFinish, in the order heard.
class FinishedTexts : public Tesk::Subscriber<GameEvent_OnDlgTxtFinish> {
public:
    FinishedTexts() { Tesk::Generator<GameEvent_OnDlgTxtFinish>::Instance().Subscribe(this, 0); }
    ~FinishedTexts() override { UnsubscribeAll(); }
    void OnEvent(GameEvent_OnDlgTxtFinish& event) override { keys.push_back(event.text_id); }
    std::vector<std::string> keys;
};

int BoxAlpha(const Monolog& speech)
{
    return speech.GetTextBoxes().at(std::size_t(speech.GetCurrentTextIndex()))->GetColor().a;
}

// Frames of 1/32 s, a time that adds up without rounding.
constexpr float kFrame = 1.0f / 32;

// One speech: 0.5 s to appear, 1 + 2 s of two texts, 0.5 s to leave, on its own clock, which gains
// the frame's time on one update and twice it on the next: a third less time of the game. The texts
// take their turns, and every key is reported.
TEST(MonologTest, AppearsTalksThroughItsTextsAndLeavesOnTime)
{
    FinishedTexts finished;
    Monolog speech(
        Speaker("a", { Text("FIRST", 1), Text("SECOND", 2) }, 0.5f), "scene.xml", "", TestResources());
    speech.SetTimes(0.5f, 3);
    speech.SetState(Monolog::Appearing);
    ASSERT_NE(speech.GetCharacterNode(), nullptr);
    const int frames[] = { 1, 3, 4, 6 };
    for (int frame = 1; frame <= 4; ++frame) {
        ASSERT_TRUE(speech.Update(kFrame));
        EXPECT_EQ(speech.GetClock(), frames[frame - 1] * double(kFrame)) << "frame " << frame;
    }
    for (int frame = 5; frame <= 8; ++frame)
        speech.Update(kFrame);
    EXPECT_EQ(speech.GetState(), Monolog::Appearing);
    EXPECT_EQ(BoxAlpha(speech), 191); // 0.375 / 0.5 of the way
    auto* position = speech.GetCharacterNode()->Find<Tesk::SGxPosition>("");
    ASSERT_NE(position, nullptr);
    EXPECT_FLOAT_EQ(position->position.x, 75);
    EXPECT_EQ(speech.GetCharacterNode()->Find<Tesk::SGxVisibility>("")->visibility, 1) << "made visible";

    int frame = 8;
    while (speech.GetState() == Monolog::Appearing) {
        speech.Update(kFrame);
        ++frame;
    }
    EXPECT_EQ(frame, 11) << "talking after 0.5 s of its clock";
    EXPECT_EQ(speech.GetCurrentTextIndex(), 0);
    while (speech.GetCurrentTextIndex() == 0) {
        speech.Update(kFrame);
        ++frame;
    }
    EXPECT_EQ(frame, 32) << "the second text after the first's second";
    EXPECT_EQ(finished.keys, std::vector<std::string>({ "FIRST" }));
    EXPECT_EQ(BoxAlpha(speech), 255);
    while (speech.GetState() == Monolog::Talking) {
        speech.Update(kFrame);
        ++frame;
    }
    EXPECT_EQ(frame, 75) << "leaving after three seconds of talk";
    while (speech.Update(kFrame)) {
        ++frame;
        EXPECT_EQ(speech.GetState(), Monolog::Leaving);
    }
    EXPECT_EQ(frame + 1, 86) << "finished after 0.5 s of leaving";
    EXPECT_EQ(finished.keys, std::vector<std::string>({ "FIRST", "SECOND" }));
}

// Skipped at 30 % of its appear phase, a speech leaves from 70 % of its leave phase: its box goes
// on from 30 % down.
TEST(MonologTest, ASkipWhileAppearingLeavesFromTheMirroredPoint)
{
    Monolog speech(Speaker("a", { Text("ONLY", 2) }, 1), "", "", TestResources());
    speech.SetTimes(1, 2);
    speech.SetState(Monolog::Appearing);
    for (int frame = 0; frame < 10; ++frame)
        speech.Update(0.02f);
    EXPECT_EQ(BoxAlpha(speech), int(std::nearbyint(0.3 * 255)));
    speech.Leave(true);
    EXPECT_NEAR(speech.GetClock(), 0.7, 1e-5);
    speech.Update(0.0f);
    EXPECT_EQ(speech.GetState(), Monolog::Leaving);
    EXPECT_EQ(BoxAlpha(speech), int(std::nearbyint(0.3 * 255)));
    int frames = 0;
    while (speech.Update(0.02f))
        ++frames;
    EXPECT_EQ(frames, 9) << "0.3 s of leaving left on its clock";
}

// Without a transition a speech talks on its first update and, one update after its talk time,
// finishes with its box at alpha 0 in between.
TEST(MonologTest, NoTransitionShowsAndGoesAtOnce)
{
    Monolog speech(Speaker("a", { Text("ONLY", 0.125f) }, 0), "", "", TestResources());
    speech.SetTimes(0, 0.125f);
    speech.SetState(Monolog::Appearing);
    speech.Update(0);
    EXPECT_EQ(speech.GetState(), Monolog::Talking);
    EXPECT_EQ(BoxAlpha(speech), 255);
    for (int frame = 0; frame < 3; ++frame)
        speech.Update(kFrame);
    EXPECT_EQ(speech.GetState(), Monolog::Leaving);
    EXPECT_EQ(BoxAlpha(speech), 0);
    EXPECT_FALSE(speech.Update(kFrame));
}

// The box sits with the anchor's point at the text position.
TEST(MonologTest, TheAnchorPlacesTheBox)
{
    const struct {
        const char* code;
        float x, y;
    } cases[] = {
        { "LT", 550, 320 },
        { "CT", 500, 320 },
        { "RT", 450, 320 },
        { "LC", 550, 300 },
        { "CC", 500, 300 },
        { "RC", 450, 300 },
        { "LB", 550, 280 },
        { "CB", 500, 280 },
        { "RB", 450, 280 },
    };
    for (const auto& c : cases) {
        DialogText text = Text("T", 1);
        text.position = { 500, 300 };
        text.anchor = RelativeWinPos(c.code);
        Monolog speech(Speaker("a", { text }, 0), "", "", TestResources());
        const CTextNode& box = *speech.GetTextBoxes().at(0);
        EXPECT_FLOAT_EQ(box.position.x, c.x) << c.code;
        EXPECT_FLOAT_EQ(box.position.y, c.y) << c.code;
        EXPECT_FLOAT_EQ(box.position.z, -1100) << c.code;
    }
}

DialogDescription ThreeSpeeches()
{
    DialogDescription description;
    description.name = "three.xml";
    description.sceneFile = "scene.xml";
    description.characters["a"] = { "a", "" };
    description.characters["b"] = { "b", "" };
    description.speakers.push_back(Speaker("a", { Text("A1", 1) }, 0.5f));
    description.speakers.push_back(Speaker("a", { Text("A2", 1) }, 0.5f));
    description.speakers.push_back(Speaker("b", { Text("B1", 1) }, 0.5f));
    return description;
}

// While the first speech leaves, the second appears; the third waits and is not on the screen.
TEST(CDialogTest, SpeechesOverlapOnlyWhileOneLeaves)
{
    CDialog dialog(ThreeSpeeches(), false, TestResources());
    const std::list<MonologPtr> speeches = dialog.GetMonologs();
    ASSERT_EQ(speeches.size(), 3u);
    const Monolog& first = *speeches.front();
    const Monolog& second = **std::next(speeches.begin());
    const Monolog& third = *speeches.back();
    dialog.Advance(0);
    EXPECT_EQ(first.GetState(), Monolog::Appearing);
    EXPECT_EQ(second.GetState(), Monolog::Waiting);
    while (first.GetState() != Monolog::Leaving)
        dialog.Advance(2);
    dialog.Advance(2);
    EXPECT_EQ(second.GetState(), Monolog::Appearing);
    EXPECT_TRUE(dialog.IsParentOf(&second));
    EXPECT_EQ(third.GetState(), Monolog::Waiting);
    EXPECT_FALSE(dialog.IsParentOf(&third));
    EXPECT_TRUE(dialog.HasFewActiveSpeeches() == false);
    // The first and second are the same character: no fade to its end colour between them.
    EXPECT_EQ(first.GetCharacterNode()->color.a, 255);
}

// Ending everything reports every speech as finished, also those never shown, one update later.
TEST(CDialogTest, EndingAllReportsEverySpeech)
{
    FinishedTexts finished;
    CDialog dialog(ThreeSpeeches(), false, TestResources());
    dialog.Advance(0);
    for (const MonologPtr& speech : dialog.GetMonologs())
        speech->Leave(false);
    EXPECT_TRUE(finished.keys.empty());
    dialog.Advance(2);
    EXPECT_EQ(finished.keys, std::vector<std::string>({ "A1", "A2", "B1" }));
    EXPECT_TRUE(dialog.GetMonologs().empty());
}

TEST(CDialogTest, SkippingTellsWhetherItWasTheLastSpeech)
{
    CDialog dialog(ThreeSpeeches(), false, TestResources());
    dialog.Advance(0);
    EXPECT_FALSE(dialog.SkipSpeech());
    EXPECT_FALSE(dialog.SkipSpeech());
    EXPECT_TRUE(dialog.IsLastSpeech());
    EXPECT_TRUE(dialog.SkipSpeech());
    EXPECT_FALSE(dialog.SkipSpeech()) << "nothing left to skip";
    EXPECT_TRUE(dialog.HasUnfinishedSpeech());
}

TEST(CDialogTest, HitsOnlyTheBoxOfASpeechThatShows)
{
    DialogDescription description = ThreeSpeeches();
    description.speakers[0].texts[0].position = { 500, 300 }; // left-top: the box spans 500..599
    CDialog dialog(description, false, TestResources());
    EXPECT_FALSE(dialog.HitTest(510, 310)) << "not yet shown";
    dialog.Advance(0);
    EXPECT_TRUE(dialog.HitTest(510, 310));
    EXPECT_TRUE(dialog.HitTest(500, 300));
    EXPECT_FALSE(dialog.HitTest(600, 310));
    EXPECT_FALSE(dialog.HitTest(510, 340));
}

// The mask's blue channel becomes the background's alpha where the mask lies, centred on the fade
// position; what lies outside the background is cut away.
TEST(CDialogTest, TheFadeMaskCutsTheBackground)
{
    TestSupport::ResourceWorkspace work { "CDialogTest" };
    TestSupport::PngFixture mask;
    mask.width = 4;
    mask.height = 2;
    mask.colorType = 2; // RGB
    mask.rows = { 0, 0, 0, 0, 0, 0x40, 0, 0, 0x80, 0, 0, 0xFF, //
        0x10, 0x10, 0x10, 0x20, 0x20, 0x20, 0x30, 0x30, 0x30, 0x40, 0x40, 0x40 };
    const std::string maskPath = work.Write("dialog_mask.png", TestSupport::WritePngBytes(mask));
    DialogResources resources = TestResources();
    resources.loadOwnImage = [](const std::string&) {
        Fw::ImagePtr back(new Fw::MemoryImage);
        back->Create(6, 3);
        std::uint32_t* pixels = back->LockBits(false);
        std::fill(pixels, pixels + 18, 0xFF112233u);
        back->UnlockBits();
        return back;
    };
    DialogDescription description = ThreeSpeeches();
    description.fade = true;
    description.fadeMask = maskPath;
    description.fadePosition = { 5, 1 }; // the mask's corner at (3, 0): its last column falls outside
    CDialog dialog(description, false, resources);
    ASSERT_NE(dialog.GetBackground(), nullptr);
    Fw::Image& back = *dialog.GetBackground()->image;
    const std::uint32_t* pixels = back.LockBits(true);
    const std::uint32_t expected[18] = {
        0xFF112233,
        0xFF112233,
        0xFF112233,
        0x00112233,
        0x40112233,
        0x80112233, //
        0xFF112233,
        0xFF112233,
        0xFF112233,
        0x10112233,
        0x20112233,
        0x30112233, //
        0xFF112233,
        0xFF112233,
        0xFF112233,
        0xFF112233,
        0xFF112233,
        0xFF112233,
    };
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(pixels[i], expected[i]) << "pixel " << i;
    back.UnlockBits();
    EXPECT_FLOAT_EQ(dialog.GetBackground()->position.z, -1099);
}

// A fade mask that does not load leaves the level undimmed (the fade image alone would cover it);
// it, the scene file and a particle system that are missing are each named in the log.
TEST(CDialogTest, MissingResourcesAreLoggedAndAMissingMaskDimsNothing)
{
    TestSupport::ResourceWorkspace work { "CDialogMissingTest" };
    DialogResources resources = TestResources();
    resources.loadOwnImage = [](const std::string&) {
        Fw::ImagePtr back(new Fw::MemoryImage);
        back->Create(6, 3);
        return back;
    };
    resources.findParticles
        = [](const std::string&) -> const Tesk::particle_system_definition* { return nullptr; };
    DialogDescription description = ThreeSpeeches();
    description.fade = true;
    description.fadeMask = work.Folder() + "/no_mask.png";
    description.sceneFile = "missing.xml";
    description.speakers[0].particleSystems.emplace_back().name = "PS_GONE";
    CDialog dialog(description, false, resources);
    EXPECT_EQ(dialog.GetBackground(), nullptr);
    dialog.Advance(2);
    Debug::FlushTrace();
    Debug::FlushLog();
    const std::string log = work.log.Content();
    for (const std::string& line : { "Dialog \"three.xml\": the fade mask \"" + description.fadeMask
                 + "\" does not load: the level is not dimmed",
             std::string("Dialog \"missing.xml\": the scene file does not load: \"a\" is not shown"),
             std::string("Dialog \"a\": no particle system \"PS_GONE\"") })
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

} // namespace

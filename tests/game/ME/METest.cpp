#include "game/ME/ME.h"

#include "CutSceneFixture.h"
#include "game/ME/SpriteAnima.h"
#include "support/FakeSoundManager.h"
#include "support/GameResourceManager.h"
#include "support/RecordingMusic.h"
#include "velk/_tesk/particles/SGxPSys.h"

#include <algorithm>
#include <memory>

namespace {

class METest : public CutSceneFixture {
protected:
    METest()
        : CutSceneFixture("METest")
    {
        WritePng("pxs/PX_test/sea.png", 32, 16, 0xFF102040u);
    }
    // The board of the parts, attached to a host.
    MEPtr Play(const std::string& parts, const std::string& boardAttributes = {})
    {
        WriteBoard("PX_test", parts, boardAttributes);
        MEPtr movie = new ME("./pxs/PX_test", &music);
        EXPECT_TRUE(movie->IsValid());
        movie->SetHost(host.get(), true);
        return movie;
    }
    // The kinds of the running effects in start order.
    static std::string Running(const ME& movie)
    {
        std::string kinds;
        for (const FXPtr& effect : movie.GetRunning()) {
            kinds += dynamic_cast<SceneFX*>(effect.get())   ? "S"
                : dynamic_cast<StartFX*>(effect.get())      ? "B"
                : dynamic_cast<TransitionFX*>(effect.get()) ? "T"
                                                            : "?";
        }
        return kinds;
    }
    int Calls(const std::string& prefix) const
    {
        return int(std::count_if(recording.calls.begin(), recording.calls.end(),
            [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
    }

    TestSupport::RecordingMusic recording;
    MusicManager music { &recording };
    Tesk::SGxVecGroupPtr host = new Tesk::SGxVecGroup;
};

// Everything up to a Wait starts together at the first update; the next batch waits until all
// started effects are done; a Clear takes everything started so far off before the rest of its
// batch starts; the movie ends at the update after the queue ran empty.
TEST_F(METest, BatchesWaitsAndClears)
{
    MEPtr movie = Play(
        R"(<BorderIn/><Scene/><Scene/><Wait/><TransitionIn/><Clear/><Scene/>)", R"(effect_time="0.09")");
    EXPECT_EQ(movie->GetQueueSize(), 7u);
    EXPECT_FALSE(movie->Update(kCutSceneStep));
    EXPECT_EQ(Running(*movie), "BSS") << "two scenes without a Wait run together";
    int steps = 0;
    while (steps < 100 && Running(*movie) == "BSS") {
        movie->Update(kCutSceneStep);
        ++steps;
    }
    EXPECT_EQ(steps, 5) << "the bars take 0.09 s";
    EXPECT_EQ(Running(*movie), "S") << "the fade was cleared with the rest before the last scene";
    EXPECT_EQ(movie->GetRoot().GetChildCount(), 1);
    EXPECT_TRUE(movie->Update(kCutSceneStep)) << "the last scene is done at once, and the queue is empty";
}

TEST_F(METest, AnEmptyBoardEndsAtItsFirstUpdate)
{
    MEPtr movie = Play("");
    EXPECT_TRUE(movie->Update(kCutSceneStep));
}

// Nothing happens without a host; detaching puts back what the host held.
TEST_F(METest, TheHostHoldsTheMovieWhileAttached)
{
    Tesk::SGxNodePtr before = new Tesk::SGxVecGroup;
    host->AddChild(before);
    MEPtr movie = Play("<Scene/>");
    EXPECT_EQ(host->GetChildCount(), 1);
    EXPECT_TRUE(host->Contains(&movie->GetRoot()));
    movie->Detach();
    EXPECT_TRUE(host->Contains(before.get()));
    EXPECT_FALSE(host->Contains(&movie->GetRoot()));
    EXPECT_FALSE(movie->Update(kCutSceneStep));
    EXPECT_TRUE(movie->GetRunning().empty());
}

// Skip to the end: 0 -> 1 at once, 2 at the next update, which blanks the screen and fades to black
// over one second before the movie ends; only one such skip counts. A skip without end only
// hurries the captions.
TEST_F(METest, SkipStates)
{
    MEPtr movie = Play(R"(<BorderIn/><Scene><Texts><String value="A"/></Texts></Scene><Wait/><Scene/>)");
    movie->Update(kCutSceneStep);
    EXPECT_FALSE(movie->Skip(false));
    EXPECT_EQ(movie->GetSkipState(), ME::kPlaying);
    EXPECT_TRUE(movie->Skip(true));
    EXPECT_EQ(movie->GetSkipState(), ME::kSkipRequested);
    EXPECT_FALSE(movie->Skip(true));
    movie->Update(kCutSceneStep);
    EXPECT_EQ(movie->GetSkipState(), ME::kClosing);
    EXPECT_EQ(Running(*movie), "T");
    EXPECT_FALSE(movie->Skip(true));
    int steps = 1;
    while (steps < 200 && !movie->Update(kCutSceneStep))
        ++steps;
    EXPECT_GE(steps, 50) << "one second of fade, then the end";
    EXPECT_LE(steps, 51);
}

// Pausing counts; while paused nothing advances, the music pauses and drifting stops; resuming
// at level 0 resumes the music when it does not play.
TEST_F(METest, PauseCountsAndPausesTheMusic)
{
    MEPtr movie = Play(R"(<Music path="ending"/><Scene play_time="1"/>)");
    movie->PlayMusic();
    EXPECT_EQ(Calls("fade in 0 0 0.006000 once"), 1);
    recording.playing.insert(0);
    movie->Update(kCutSceneStep);
    movie->Pause(true);
    movie->Pause(true);
    movie->Pause(false);
    EXPECT_EQ(movie->GetPauseLevel(), 1);
    EXPECT_EQ(Calls("pause 0"), 1) << "only while it plays";
    const float elapsed = static_cast<SceneFX&>(*movie->GetRunning()[0]).GetElapsed();
    EXPECT_FALSE(movie->Update(5.0f));
    EXPECT_FLOAT_EQ(static_cast<SceneFX&>(*movie->GetRunning()[0]).GetElapsed(), elapsed);
    movie->Pause(false);
    movie->Pause(false);
    EXPECT_EQ(movie->GetPauseLevel(), 0);
    EXPECT_EQ(Calls("resume 0"), 1);
    movie->Stop();
    EXPECT_EQ(Calls("fade out 0 0.010000 stop"), 1);
}

// A paused movie stops its drifting particle systems; resumed, they drift at their own speed again.
TEST_F(METest, PauseStopsTheDriftOfItsParticleSystems)
{
    WritePng("spark.png", 2, 2, 0xFFFFFFFFu);
    Write("spray.xml", R"(<ParticleSystem><Params ImageId="SPARK"/></ParticleSystem>)");
    Write("resources.xml",
        R"(<ResourceManifest><Resources id="Cut"><Image path="spark.png" id="SPARK"/>)"
        R"(<PSystem path="spray" id="PS_SPRAY"/></Resources></ResourceManifest>)");
    TestSupport::FakeSoundManager sounds;
    const std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(&sounds);
    ASSERT_TRUE(resources->ParseResourcesFile("./resources.xml")) << resources->GetErrorText();
    ASSERT_TRUE(resources->LoadResources("Cut")) << resources->GetErrorText();
    app.SetResourceManager(resources.get());
    MEPtr movie
        = Play(R"(<Scene play_time="5"><PSystem id="PS_SPRAY" rect="100,100,10,10" speed="-3,1"/></Scene>)");
    movie->Update(kCutSceneStep);
    ASSERT_EQ(movie->GetRunning().size(), 1u);
    const auto& systems = static_cast<SceneFX&>(*movie->GetRunning()[0]).GetParticles().GetChildren();
    ASSERT_EQ(systems.size(), 1u);
    const auto& spray = static_cast<const Tesk::SGxPSys&>(*systems[0]);
    EXPECT_EQ(spray.velocity, TVector2<float>(-3.0f, 1.0f));
    movie->Pause(true);
    EXPECT_EQ(spray.velocity, TVector2<float>(0.0f, 0.0f)) << "paused, it drifts on";
    movie->Pause(false);
    EXPECT_EQ(spray.velocity, TVector2<float>(-3.0f, 1.0f));
    movie->Detach();
    app.SetResourceManager(nullptr);
}

// Captions show their texts from the cut-scenes' string table; without one they show their keys.
TEST_F(METest, CaptionsComeFromTheStringTable)
{
    MEPtr withoutTable = Play(R"(<Scene><Texts><String value="KEY_A"/></Texts></Scene>)");
    withoutTable->Update(kCutSceneStep);
    withoutTable->Update(kCutSceneStep);
    auto& scene = static_cast<SceneFX&>(*withoutTable->GetRunning()[0]);
    EXPECT_EQ(scene.GetMoveText().GetShownText(), "KEY_A");
    withoutTable->Detach();

    Write("localized/en/strings/Paralaxes.str.xml",
        R"(<StringTable NotFoundString="?"><String id="KEY_A" text="The lamp turns."/></StringTable>)");
    MEPtr movie = Play(R"(<Scene><Texts><String value="KEY_A"/></Texts></Scene>)");
    movie->Update(kCutSceneStep);
    movie->Update(kCutSceneStep);
    EXPECT_EQ(static_cast<SceneFX&>(*movie->GetRunning()[0]).GetMoveText().GetShownText(), "The lamp turns.");
}

// A sprite whose picture is missing is reported once in the error report, naming the picture, and
// the board plays without it: the game goes on. A missing music track is logged with the board.
TEST_F(METest, AMissingPictureIsReportedOnceAndLeftOut)
{
    Write("localized/en/strings/Paralaxes.str.xml", "<StringTable/>");
    MEPtr movie = Play(R"(<Music path="missing"/>
        <Scene><Anima path="gone.png"/><Anima path="sea.png"/><Anima path="gone.png"/></Scene>)");
    EXPECT_EQ(Logged("its music \"music/missing.ogg\" cannot be loaded"), 1);
    std::string told;
    for (const Plat::FakeMessageBox::Box& box : boxes.Boxes())
        told += box.text + "\n";
    EXPECT_EQ(boxes.Boxes().size(), 1u) << told;
    EXPECT_NE(
        told.find("Can't load image \"./pxs/PX_test/gone.png\": the file is missing"), std::string::npos)
        << told;
    EXPECT_FALSE(app.IsShuttingDown());
    movie->Update(kCutSceneStep);
    Tesk::SGxVecGroup& objects = static_cast<SceneFX&>(*movie->GetRunning()[0]).GetObjects();
    ASSERT_EQ(objects.GetChildCount(), 1);
    EXPECT_EQ(static_cast<SpriteAnima&>(*objects.GetChildren()[0]).GetDescription().path, "sea.png");
}

// On the last caption: once no scene is queued and a running scene has started all of its
// captions.
TEST_F(METest, OnTheLastText)
{
    MEPtr movie
        = Play(R"(<Scene><Texts><String value="A"/><String value="B"/></Texts></Scene><Wait/><Scene/>)");
    EXPECT_FALSE(movie->NoScenePending());
    movie->Update(kCutSceneStep);
    EXPECT_FALSE(movie->IsOnLastText()) << "a scene waits in the queue";
    int steps = 0;
    while (steps < 1000 && !movie->NoScenePending()) {
        movie->Update(kCutSceneStep);
        ++steps;
    }
    EXPECT_TRUE(movie->IsOnLastText());
}

} // namespace

#include "CarriedObjectFixture.h"

#include "game/Profile/GameObjectRecord.h"
#include "game/Profile/LevelRecord.h"

#include <atomic>
#include <climits>
#include <limits>
#include <thread>
#include <vector>

namespace {

using CarriedObjects::LevelFixture;

// A net lying at (100, 100) and a floating key at (400, 100) that the net can catch; a bird that
// the level starts with caught by a trap.
constexpr const char* kCellar = R"(<GameObjects>
  <GameObject name="net" type="CaptureObj" pos_m="3,4">
    <Collision><CollisionRect rect="100,100,50,50"/></Collision>
    <State name="s"/>
  </GameObject>
  <GameObject name="key" type="ClickObj">
    <Collision><CollisionRect rect="400,100,50,50"/></Collision>
    <State name="s"/>
    <CaptureObjects><Object name="net"><SetHintState name="key caught"/></Object></CaptureObjects>
    <Decapture><SetHintState name="key free"/></Decapture>
  </GameObject>
  <GameObject name="trap" type="CaptureObj" captured_obj="bird" deselect="false"
      deselect_on_last_captured="true" release_when_done="true" pos_c="7,8">
    <Collision><CollisionRect rect="600,300,50,50"/></Collision>
    <State name="s"/>
  </GameObject>
  <GameObject name="bird" type="ClickObj">
    <Collision><CollisionRect rect="700,300,50,50"/></Collision>
    <State name="s"/>
    <Decapture><SetHintState name="bird free"/></Decapture>
  </GameObject>
</GameObjects>)";

class Capture_ObjTest : public LevelFixture {
protected:
    Capture_ObjTest()
    {
        WritePicture("net_m", 8);
        WritePicture("net_c", 20, false);
        WritePicture("trap_c", 20, false);
        Build(kCellar);
    }
    void Decapture(const std::string& name, float delay)
    {
        GameEvent_Decapture event;
        event.obj_name = "yard." + name;
        event.generator_name = "yard.key";
        event.delay = delay;
        Tesk::Generator<GameEvent_Decapture>::Instance().Emit(event);
    }
    // The net carried from its place and dropped on the key.
    void CatchKey()
    {
        ASSERT_TRUE(Click(110, 110));
        ASSERT_EQ(Carried(), "yard.net");
        Click(410, 110);
        ASSERT_EQ(Carried(), "");
    }
    std::size_t Count(const std::string& line) const
    {
        return std::count(events.begin(), events.end(), line);
    }
};

TEST_F(Capture_ObjTest, TheNetCatchesTheKeyByMouseAndIsPickedUpAgain)
{
    Capture_Obj& net = Get<Capture_Obj>("net");
    GameObjectPro& key = Get<GameObjectPro>("key");
    CatchKey();
    EXPECT_TRUE(net.mCapturing);
    EXPECT_TRUE(key.mCaptured);
    EXPECT_EQ(Count("HintState key caught"), 1U);
    EXPECT_EQ(net.GetCapturedName(), "");
    // The key can no longer be pointed at; the net's "_c" picture lies on it.
    net.UpdateFade(0);
    const Selectable::Position p = key.GetPos();
    EXPECT_EQ(net.GetCapturePos().x, p.x);
    EXPECT_FLOAT_EQ(net.GetCapturePos().z, p.z - 0.1f);
    EXPECT_EQ(
        net.GetRect(), (Fw::TRect<int> { static_cast<int>(p.x) - 10, static_cast<int>(p.y) - 10, 20, 20 }));
    manager.MouseMove(p.x, p.y);
    EXPECT_EQ(manager.HitTest(), &net);

    // Picking it up ends the capture: one Decapture reaction.
    EXPECT_TRUE(Click(p.x, p.y));
    EXPECT_EQ(Carried(), "yard.net");
    EXPECT_FALSE(net.mCapturing);
    EXPECT_FALSE(key.mCaptured);
    EXPECT_EQ(Count("HintState key free"), 1U);
    EXPECT_EQ(net.GetRect(), (Fw::TRect<int> { 0, 0, 0, 0 }));
}

TEST_F(Capture_ObjTest, DecapturesEndTheCaptureNowOrAfterTheirDelayAcrossASave)
{
    Capture_Obj& net = Get<Capture_Obj>("net");
    CatchKey();
    Decapture("net", 2);
    Decapture("key", 0); // names another object
    net.Update(0.5f);
    EXPECT_TRUE(net.mCapturing);

    GameObjectRecord record;
    net.SaveState(record);
    ASSERT_EQ(record.GE_Decaptures.size(), 1U);
    EXPECT_FLOAT_EQ(record.GE_Decaptures[0].delay, 1.5f);
    EXPECT_EQ(record.CapturedObjName, "yard.key");

    Capture_Obj restored;
    restored.LoadState(record);
    EXPECT_EQ(restored.GetCapturedName(), "yard.key");
    ASSERT_EQ(restored.mDecaptures.size(), 1U);
    EXPECT_FLOAT_EQ(restored.mDecaptures[0].delay, 1.5f);

    net.Update(1.4f);
    EXPECT_TRUE(net.mCapturing);
    net.Update(0.2f);
    EXPECT_FALSE(net.mCapturing);
    EXPECT_TRUE(net.mDecaptures.empty());
    EXPECT_EQ(Count("HintState key free"), 1U);
}

TEST_F(Capture_ObjTest, TwoDecapturesDueInOneUpdateEndOneCaptureAndKeepTheRestInOrder)
{
    Capture_Obj& net = Get<Capture_Obj>("net");
    CatchKey();
    Decapture("net", 0.2f);
    Decapture("net", 3);
    Decapture("net", 0.3f);
    Decapture("net", 5);
    net.Update(0.5f);
    EXPECT_FALSE(net.mCapturing);
    EXPECT_EQ(Count("HintState key free"), 1U);
    ASSERT_EQ(net.mDecaptures.size(), 2U);
    EXPECT_FLOAT_EQ(net.mDecaptures[0].delay, 2.5f);
    EXPECT_FLOAT_EQ(net.mDecaptures[1].delay, 4.5f);

    Decapture("net", 0); // nothing left to end
    EXPECT_EQ(Count("HintState key free"), 1U);
}

TEST_F(Capture_ObjTest, TheLevelStartsWithItsCaptureAndLetsGoBackOntoIt)
{
    Capture_Obj& trap = Get<Capture_Obj>("trap");
    GameObjectPro& bird = Get<GameObjectPro>("bird");
    EXPECT_EQ(trap.GetCapturedName(), "yard.bird");
    EXPECT_EQ(trap.mCapturePos[0], 7);
    EXPECT_EQ(Get<Capture_Obj>("net").mCapturePos[0], 3); // pos_c defaults to pos_m
    EXPECT_EQ(Get<Capture_Obj>("net").mCapturePos[1], 4);

    // The level's start checks put what each capture object holds back in its hold.
    level.PreStartCheckLinks(LevelRecord());
    EXPECT_TRUE(trap.mCapturing);
    EXPECT_TRUE(bird.mCaptured);
    EXPECT_EQ(Carried(), "");

    // Picked up and let go with a right click: back onto the bird.
    trap.UpdateFade(0);
    const Selectable::Position p = bird.GetPos();
    ASSERT_TRUE(Click(p.x, p.y));
    EXPECT_FALSE(bird.mCaptured);
    Click(10, 10, 1);
    EXPECT_EQ(Carried(), "");
    EXPECT_TRUE(trap.mCapturing);
    EXPECT_TRUE(bird.mCaptured);

    // Done with release_when_done: released for good, the "_c" picture stays on the bird.
    trap.BecomeDone();
    EXPECT_FALSE(trap.mCapturing);
    EXPECT_FALSE(bird.mCaptured);
    EXPECT_EQ(trap.mCapturedObject, nullptr);
    EXPECT_EQ(trap.GetCapturePos().x, p.x);
    EXPECT_EQ(Count("HintState bird free"), 2U);
}

TEST_F(Capture_ObjTest, MissingPicturesAndNamesAreLoggedAndTheObjectStillWorks)
{
    // The trap has no "_m" picture: the hand shows nothing for it.
    Capture_Obj& trap = Get<Capture_Obj>("trap");
    EXPECT_NE(LogText().find("yard.trap : no picture"), std::string::npos);
    ASSERT_TRUE(trap.GetNode());
    EXPECT_FALSE(static_cast<Tesk::SGxSprite&>(*trap.GetNode()).image);

    GameObjectRecord record;
    record.CapturedObjName = "yard.gone";
    trap.LoadState(record);
    manager.RestoreCaptures(); // names nothing: no capture, no crash
    EXPECT_FALSE(trap.mCapturing);
    EXPECT_EQ(Carried(), "");
}

TEST_F(Capture_ObjTest, HitTestExaminesTheSevenBySevenWindowAfterTheSixBySixPreTest)
{
    Capture_Obj& net = Get<Capture_Obj>("net");
    CatchKey();
    net.UpdateFade(0);
    ASSERT_TRUE(net.mCaptureSprite);
    const int w = net.mCaptureSprite->GetCelWidth();
    const int left = static_cast<int>(net.mCaptureSprite->position.x) - w / 2;
    const int top = static_cast<int>(net.mCaptureSprite->position.y) - w / 2;
    const float midY = static_cast<float>(top + w / 2);
    // The picture is opaque to its edges. The window reaches 3 pixels either way, but the 6 x 6
    // pre-test square ends 1 pixel short on the left and top: left - 3 misses, right + 3 hits.
    for (const auto& [x, hit] : std::vector<std::pair<int, bool>> {
             { left - 2, true }, { left - 3, false }, { left + w + 2, true }, { left + w + 3, false } }) {
        EXPECT_EQ(net.HitTest(static_cast<float>(x), midY), hit) << "x = left + " << x - left;
    }
    EXPECT_TRUE(net.HitTest(static_cast<float>(left), static_cast<float>(top - 2)));
    EXPECT_FALSE(net.HitTest(static_cast<float>(left), static_cast<float>(top - 3)));
}

// A caught object moved beyond the int range (or to no number at all) by content: the net's
// rectangle and hit test take the nearest int, as level building does.
TEST_F(Capture_ObjTest, ACaughtObjectFarOutsideTheScreenGivesAClampedRect)
{
    Capture_Obj& net = Get<Capture_Obj>("net");
    GameObjectPro& key = Get<GameObjectPro>("key");
    CatchKey();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x, y;
        Fw::TRect<int> rect;
    } cases[] = {
        { 1e20f, -1e20f, { INT_MAX - 10, INT_MIN, 20, 20 } },
        { nan, nan, { -10, -10, 20, 20 } },
        { 3e9f, 100.0f, { INT_MAX - 10, 90, 20, 20 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        key.SetPos(c.x, c.y, key.GetPos().z);
        net.UpdateFade(0);
        EXPECT_EQ(net.GetRect(), c.rect);
        EXPECT_FALSE(net.HitTest(100.0f, 100.0f));
        EXPECT_TRUE(net.HitTest(c.x, c.y)) << "the net is where the key is";
    }
}

// The location-loading thread builds capture objects, each joining the program-wide decaptures as
// it is made, while the game thread drops the capture objects of the location it leaves (each
// leaving them); afterwards each new one takes the decaptures that name it.
TEST(Capture_ObjThreadsTest, BuiltOnTheLoadingThreadWhileOthersAreDroppedTakeTheirDecaptures)
{
    const auto make = [](const std::string& name) {
        boost::intrusive_ptr<Capture_Obj> net(new Capture_Obj);
        net->GetInfo().name = name;
        return net;
    };
    const auto send = [](const std::string& name) {
        GameEvent_Decapture event;
        event.obj_name = name;
        event.delay = 1;
        Tesk::Generator<GameEvent_Decapture>::Instance().Emit(event);
    };
    std::vector<boost::intrusive_ptr<Capture_Obj>> built;
    std::atomic<bool> loading { true };
    std::thread loader([&] {
        for (int i = 0; i < 100; ++i) {
            built.push_back(make("cellar.net" + std::to_string(i)));
        }
        loading = false;
    });
    while (loading) {
        const boost::intrusive_ptr<Capture_Obj> old = make("hall.net");
    }
    loader.join();
    send("cellar.net42");
    EXPECT_EQ(built[42]->mDecaptures.size(), 1u);
    EXPECT_TRUE(built[41]->mDecaptures.empty());
}

} // namespace

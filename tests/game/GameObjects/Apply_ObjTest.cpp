#include "CarriedObjectFixture.h"

#include "velk/_tesk/scene/SGxSpriteParams.h"

#include <algorithm>

namespace {

using CarriedObjects::LevelFixture;

// An oil can lying at (100, 100) and a lamp at (400, 100) that takes it; a glue pot that stays in
// the hand on a drop on nothing.
constexpr const char* kYard = R"(<GameObjects>
  <GameObject name="can" type="ApplyObj" _m="can_hand" pos_m="5,6" fade_out="1">
    <Collision><CollisionRect rect="100,100,50,50"/></Collision>
    <State name="s"/>
    <Deselect><SetHintState name="can let go"/></Deselect>
  </GameObject>
  <GameObject name="glue" type="ApplyObj" deselect="false">
    <Collision><CollisionRect rect="250,100,50,50"/></Collision>
    <State name="s"/>
  </GameObject>
  <GameObject name="lamp" type="ClickObj">
    <Collision><CollisionRect rect="400,100,50,50"/></Collision>
    <State name="s"/>
    <Objects><Object name="can"><SetHintState name="lamp oiled"/></Object></Objects>
  </GameObject>
</GameObjects>)";

class Apply_ObjTest : public LevelFixture {
protected:
    Apply_ObjTest()
    {
        WritePicture("can_hand", 8);
        Build(kYard);
    }
};

TEST_F(Apply_ObjTest, ALeftClickWithAnEmptyHandPicksItUpAndTellsTheKeys)
{
    Apply_Obj& can = Get<Apply_Obj>("can");
    ASSERT_TRUE(can.GetNode());
    EXPECT_EQ(static_cast<Tesk::SGxSprite&>(*can.GetNode()).position.x, 5);
    EXPECT_EQ(static_cast<Tesk::SGxSprite&>(*can.GetNode()).position.y, 6);

    EXPECT_FALSE(Click(110, 110, 1));
    EXPECT_EQ(Carried(), "");

    EXPECT_TRUE(Click(110, 110));
    EXPECT_EQ(Carried(), "yard.can");
    EXPECT_TRUE(can.mCarried);
    EXPECT_EQ(events, (TestSupport::Log { "isSelected yard.can true" }));
    // Never found at its old place while carried.
    EXPECT_EQ(can.GetRect(), (Fw::TRect<int> { -300, -300, 10, 10 }));
    EXPECT_EQ(manager.HitTest(), nullptr);
}

TEST_F(Apply_ObjTest, ClickingItWhileAnotherIsCarriedNeverPicksItUp)
{
    ASSERT_TRUE(Click(260, 110));
    ASSERT_EQ(Carried(), "yard.glue");
    Apply_Obj& can = Get<Apply_Obj>("can");
    manager.MouseMove(110, 110);
    // The can takes no glue: the click is not consumed.
    EXPECT_FALSE(can.OnClick(manager, 0));
    EXPECT_EQ(Carried(), "yard.glue");
    EXPECT_FALSE(can.mCarried);
}

TEST_F(Apply_ObjTest, ADropOnNothingLetsGoUnlessDeselectIsFalse)
{
    ASSERT_TRUE(Click(110, 110));
    events.clear();
    Click(700, 600);
    EXPECT_EQ(Carried(), "");
    EXPECT_EQ(events, (TestSupport::Log { "HintState can let go", "isSelected yard.can false" }));

    ASSERT_TRUE(Click(260, 110));
    Click(700, 600);
    EXPECT_EQ(Carried(), "yard.glue");
    // A right click lets anything go.
    Click(700, 600, 1);
    EXPECT_EQ(Carried(), "");
}

TEST_F(Apply_ObjTest, ADropOnATakerKeepsItInTheHand)
{
    ASSERT_TRUE(Click(110, 110));
    Click(410, 110);
    EXPECT_EQ(Carried(), "yard.can");
}

TEST_F(Apply_ObjTest, DoneWhileCarriedLetsGoAndStaysHidden)
{
    Apply_Obj& can = Get<Apply_Obj>("can");
    can.UpdateFade(0.0f); // its first frame
    ASSERT_TRUE(Click(110, 110));
    events.clear();
    can.BecomeDone();
    EXPECT_EQ(Carried(), "");
    EXPECT_FALSE(can.mCarried);
    EXPECT_NE(std::find(events.begin(), events.end(), "SetDeselect"), events.end());
    can.UpdateFade(0.1f);
    const Tesk::SGxSprite& picture = static_cast<Tesk::SGxSprite&>(*can.GetNode());
    const auto* colour = dynamic_cast<const Tesk::SGxSpriteColor*>(picture.GetParams().at(0).get());
    ASSERT_NE(colour, nullptr);
    // The done object fades out over its second: the fade goes to the hand's picture.
    EXPECT_EQ(colour->color.a, 229);
}

TEST_F(Apply_ObjTest, LettingGoOfAnObjectNotCarriedDoesNothing)
{
    Get<Apply_Obj>("can").OnDeselect();
    EXPECT_TRUE(events.empty());
}

} // namespace

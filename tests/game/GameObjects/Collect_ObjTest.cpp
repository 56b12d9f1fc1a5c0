/*
 * Gives a Collect_Obj two items in the opposite order to its list and checks when it becomes done.
 * Accepting an item does not complete the object: the next Update does, and it announces the
 * completion once.
 */
#include "game/GameObjects/Collect_Obj.h"

#include "support/GameObjectFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace TestSupport;

AppliedObjPtr Item(const std::string& name)
{
    AppliedObjPtr entry(new AppliedObj);
    entry->name = name;
    return entry;
}

TEST(Collect_ObjTest, DoneOneUpdateAfterItsLastItemAndOnlyOnce)
{
    Log said;
    Hear<GameEvent_HintState> hints(said);
    const auto chest = MakeObject<Collect_Obj>("study.chest", { "locked" });
    chest->GetInfo().appliedObjs = { Item("study.key"), Item("study.gear") };
    chest->PreStart();
    // Anything PreStart said is dropped, so the final comparison sees only what the items caused.
    said.clear();
    EXPECT_EQ(chest->mDebugColour, Tesk::Color(255, 0, 255, 255));

    EXPECT_TRUE(chest->AcceptItem("study.gear", true, true));
    chest->Update(0.02f);
    EXPECT_FALSE(chest->IsDone());
    EXPECT_TRUE(chest->AcceptItem("study.key", true, true));
    EXPECT_FALSE(chest->IsDone()) << "not inside the click that applied the last item";
    chest->Update(0.02f);
    EXPECT_TRUE(chest->IsDone());
    // The list is incomplete again, yet the log below still holds one announcement.
    chest->GetInfo().appliedObjs.front()->used = false;
    chest->Update(0.02f);
    EXPECT_EQ(said, (Log { "HintState done" }));

    // Without items it never completes by itself.
    const auto empty = MakeObject<Collect_Obj>("study.shelf", { "idle" });
    empty->PreStart();
    for (int i = 0; i < 10; ++i) {
        empty->Update(0.02f);
    }
    EXPECT_FALSE(empty->IsDone());
}

} // namespace

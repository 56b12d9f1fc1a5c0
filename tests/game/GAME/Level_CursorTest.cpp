/*
 * Tests how a cursor carries a selected item: timed selection events, the fade of the carried
 * picture, and where that picture is painted. The fixture attaches the cursor's hand to a
 * selection manager and registers two stub items, so events can pick them by name and hovering can
 * offer one to the other. Time moves only through explicit Advance calls, and drawing goes to an
 * in-memory image whose pixels are counted.
 */
#include "game/GAME/Level_Cursor.h"

#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GameObjects/Selectable.h"
#include "support/ImageFixtures.h"
#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"

#include <gtest/gtest.h>

namespace {

// A selectable that is always under the pointer, with a 4 x 4 picture as its drag image.
class Item : public Selectable {
public:
    explicit Item(std::string name)
        : name(std::move(name))
    {
    }
    const std::string& GetName() const override { return name; }
    bool CanSelect(const SelectionPointerState&) override { return true; }
    float GetZ() override { return 0; }
    bool TryApplyItem(const std::string&, const SelectionPointerState&) override { return true; }
    // Each call builds a new sprite. Its opaque white pixels are non-zero, which lets the drawing
    // test count them against a zero-filled target.
    Tesk::SGxNodePtr GetNode() override
    {
        return new Tesk::SGxSprite(TestSupport::MakeFilled(4, 4, TestSupport::Opaque(0xFFFFFF)));
    }

    std::string name;
};

class Level_CursorTest : public ::testing::Test {
protected:
    Level_CursorTest()
    {
        manager.AttachToHand(&cursor.GetSelectedObj());
        manager.SetEnabled(true);
        manager.AddSelectable(&item);
        manager.AddSelectable(&lock);
        manager.MouseMove(1, 1);
    }

    // Members are destroyed in reverse order, so the cursor, whose hand the manager is attached
    // to, outlives the manager.
    Level_Cursor cursor { "lighthouse" };
    GameObj_SelectionManager manager;
    Item item { "yard.key" };
    Item lock { "yard.lock" };
};

TEST_F(Level_CursorTest, DelayedSelectionsWaitForTheirTimeAndImmediateOnesActAtOnce)
{
    Send(GameEvent_SetSelected { "yard.key", 0.3f });
    EXPECT_EQ(cursor.GetPendingSelections().size(), 1u);
    // Two steps of 10 must fall short of the 0.3 delay and four must reach it. Nothing is checked
    // after the third, so the exact step that fires is left open.
    cursor.Advance(10);
    cursor.Advance(10);
    EXPECT_EQ(cursor.GetSelectedObj().GetSelected(), nullptr);
    cursor.Advance(10);
    cursor.Advance(10);
    EXPECT_EQ(cursor.GetSelectedObj().GetSelected(), &item);
    EXPECT_TRUE(cursor.GetPendingSelections().empty());

    Send(GameEvent_SetSelected { "yard.lock", 0 });
    EXPECT_EQ(cursor.GetSelectedObj().GetSelected(), &lock);
    // An unknown name leaves the previous selection in place instead of clearing the hand.
    Send(GameEvent_SetSelected { "yard.nobody", 0 });
    EXPECT_EQ(cursor.GetSelectedObj().GetSelected(), &lock);
}

TEST_F(Level_CursorTest, TheCarriedImagePulsesOnlyOverSomethingThatTakesIt)
{
    struct Case {
        int mode;
        float seconds;
        int alpha;
    };
    // In mode 1 alpha drops from 255 to 155 over a quarter second and is back by 0.5, so 0.125
    // gives the midpoint, 205. Modes 2 and 0 are sampled at 0.25, where mode 1 is at its lowest,
    // and must stay at 255.
    for (const Case& c :
        { Case { 1, 0.0f, 255 }, Case { 1, 0.125f, 205 }, Case { 1, 0.25f, 155 }, Case { 1, 0.5f, 255 },
            Case { 1, 0.75f, 155 }, Case { 2, 0.25f, 255 }, Case { 0, 0.25f, 255 } }) {
        EXPECT_EQ(Level_Cursor::CarriedAlpha(c.mode, c.seconds), c.alpha) << c.mode << " " << c.seconds;
    }
    for (float t = 0; t < 1.0f; t += 0.01f) {
        const int alpha = Level_Cursor::CarriedAlpha(Level_Cursor::kModeApply, t);
        EXPECT_GE(alpha, 155);
        EXPECT_LE(alpha, 255);
    }

    cursor.Advance(10);
    EXPECT_EQ(cursor.GetMode(), Level_Cursor::kModeEmpty);
    cursor.GetSelectedObj().Select(&item);
    cursor.Advance(10);
    EXPECT_EQ(cursor.GetMode(), Level_Cursor::kModeCarried);
    manager.UpdateHover(); // the lock would take the key
    cursor.Advance(10);
    EXPECT_EQ(cursor.GetMode(), Level_Cursor::kModeApply);
}

TEST_F(Level_CursorTest, TheCarriedImageIsDrawnAtThePointerWhileTheHandIsVisible)
{
    constexpr int kSize = 64;
    const auto draw = [&]() {
        TestSupport::MemoryImagePtr target = TestSupport::MakeFilled(kSize, kSize, 0);
        Fw::MemoryImageRender render(*target);
        Graphics g(&render);
        cursor.Draw(g);
        int painted = 0;
        const std::uint32_t* bits = target->LockBits(true);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (bits[y * kSize + x] != 0) {
                    // A 4 x 4 picture centred on (40, 20) starts at 40 - 2 = 38 and 20 - 2 = 18,
                    // covering 38 to 41 by 18 to 21, or 16 pixels.
                    EXPECT_TRUE(x >= 38 && x < 42 && y >= 18 && y < 22) << x << "," << y;
                    ++painted;
                }
            }
        }
        target->UnlockBits();
        return painted;
    };
    // No other call in this test passes the point (40, 20) that the draws are checked against, so
    // keep it ahead of them.
    EXPECT_FALSE(cursor.IsOpaqueAt(40, 20));
    EXPECT_EQ(draw(), 0); // nothing carried
    cursor.GetSelectedObj().Select(&item);
    EXPECT_EQ(draw(), 16);
    // The item stays selected here; hiding the hand alone must stop the painting.
    cursor.GetSelectedObj().mVisible = false;
    EXPECT_EQ(draw(), 0);
}

} // namespace

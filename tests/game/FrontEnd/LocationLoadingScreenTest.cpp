#include "game/FrontEnd/LocationLoadingScreen.h"

#include "game/App/LocationLoadingThread.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

namespace {

// The location's cut-scene board below the loading screen, counting the clicks that reach it.
struct Board : Fw::Widget {
    Board() { SetBounds(0, 0, 1024, 768); }
    void MouseUp(int, int, int, int) override { ++clicks; }
    int clicks = 0;
};

// The loading screen draws its bar where the board's skip button lies: a click there, or anywhere,
// goes to the board, whose button skips once the location has loaded.
TEST(LocationLoadingScreenTest, ClicksReachTheBoardBelow)
{
    Fw::WidgetManager manager(nullptr);
    manager.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
    Board board;
    LocationLoadingScreen loading(nullptr);
    manager.AddChild(&board);
    manager.AddChild(&loading);
    const Fw::TPoint<int> bar = loading.GetBarCentre();
    for (const Fw::TPoint<int> at : { bar, Fw::TPoint<int> { 100, 100 } }) {
        manager.MouseDown(at.mX, at.mY, Fw::ClickLeft);
        manager.MouseUp(at.mX, at.mY, Fw::ClickLeft);
    }
    EXPECT_EQ(board.clicks, 2);
    manager.RemoveChild(&loading);
    manager.RemoveChild(&board);
}

} // namespace

/*
 * Checks the developer panel that lists an object's states as rows and forces the object into the
 * one clicked. The rows are built in the constructor from the object's states, with "Links" in
 * front while links are pending and "Done" at the end, so the object has to be set up before the
 * panel is made. A click goes through the row to the object, and the selection is kept by the
 * panel. The last test covers how Game_Board holds one such panel at a time.
 */
#include "game/InLevel/DevelopObjectControl.h"

#include "InLevelFixture.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/InLevel/Game_Board.h"
#include "support/GameObjectFixtures.h"

namespace {

class DevelopObjectControlTest : public InLevelFixture {
protected:
    // Reads the captions in row order, so one comparison covers both the texts and their places.
    std::vector<std::string> Captions(const DevelopObjectControl& panel) const
    {
        std::vector<std::string> captions;
        for (const auto& row : panel.GetRows())
            captions.push_back(row->GetCaption());
        return captions;
    }

    // The name "off" is used for states 0 and 2 on purpose, to show what a click on a repeated
    // name does.
    boost::intrusive_ptr<GameObjectPro> lamp
        = TestSupport::MakeObject<GameObjectPro>("yard.lamp", { "off", "on", "off" });
};

TEST_F(DevelopObjectControlTest, RowsListTheStatesBetweenLinksAndDone)
{
    DevelopObjectControl plain(*lamp, 100, 100);
    EXPECT_EQ(Captions(plain), (std::vector<std::string> { "off", "on", "off", "Done" }));
    // Read while the panel is built, so the first panel keeps its four rows and a second one is
    // needed to see "Links".
    lamp->mLinksPending = true;
    DevelopObjectControl waiting(*lamp, 100, 100);
    EXPECT_EQ(Captions(waiting), (std::vector<std::string> { "Links", "off", "on", "off", "Done" }));
    for (const auto& row : waiting.GetRows())
        EXPECT_EQ(row->mParent, &waiting);
    EXPECT_EQ(waiting.GetRect(), (Fw::TRect<int> { 0, 0, 1024, 768 })) << "the panel covers the board";
}

// State rows take the object's debug colour, also while the object is disabled.
TEST_F(DevelopObjectControlTest, StateRowsShowTheObjectsDebugColour)
{
    lamp->mDebugColour = Tesk::Color(255, 0, 255, 255);
    for (const bool enabled : { true, false }) {
        lamp->mEnabled = enabled;
        DevelopObjectControl panel(*lamp, 100, 100);
        ASSERT_EQ(panel.GetRows().size(), 4u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(panel.GetRows()[i]->GetColour(), lamp->mDebugColour)
                << "row " << i << ", enabled " << enabled;
        // The "Done" row keeps its own red, whatever the object's colour.
        EXPECT_EQ(panel.GetRows()[3]->GetColour(), Tesk::Color(255, 0, 0, 255));
    }
}

TEST_F(DevelopObjectControlTest, ClickedRowsForceTheObject)
{
    // Adds the "Links" row, which shifts the others: 1 and 3 are "off", 2 is "on" and 4 is "Done".
    lamp->mLinksPending = true;
    DevelopObjectControl panel(*lamp, 100, 100);
    const auto& rows = panel.GetRows();
    rows[2]->MouseDown(0, 0, 0, 1);
    EXPECT_EQ(lamp->GetCurrentState(), 1);
    EXPECT_TRUE(rows[2]->mSelected);
    // Every state of that name is entered in turn: the last one stays.
    rows[1]->MouseDown(0, 0, 0, 1);
    // "off" enters state 0 and then state 2, so the object ends in 2.
    EXPECT_EQ(lamp->GetCurrentState(), 2);
    EXPECT_FALSE(rows[2]->mSelected);
    rows[0]->MouseDown(0, 0, 0, 1);
    EXPECT_EQ(panel.GetSelectedRow(), nullptr) << "\"Links\" selects nothing";
    EXPECT_FALSE(rows[1]->mSelected);
    EXPECT_EQ(lamp->GetCurrentState(), 2);
    // Done has to come last here, since it blocks later changes of state.
    rows[4]->MouseDown(0, 0, 0, 1);
    EXPECT_TRUE(lamp->IsDone());
    rows[2]->MouseDown(0, 0, 0, 1);
    EXPECT_EQ(lamp->GetCurrentState(), 2) << "a done object keeps its state";
}

TEST_F(DevelopObjectControlTest, APressOnThePanelClosesIt)
{
    Game_Board board;
    // A null panel is accepted and leaves the board without one.
    board.ShowObjectControl(nullptr);
    EXPECT_EQ(board.mObjectControl, nullptr);
    // Handed over as a raw pointer; the test does not delete it.
    auto* panel = new DevelopObjectControl(*lamp, 100, 100);
    board.ShowObjectControl(panel);
    EXPECT_EQ(panel->mParent, &board);
    // A second panel replaces the first.
    auto* second = new DevelopObjectControl(*lamp, 300, 100);
    board.ShowObjectControl(second);
    EXPECT_EQ(board.mObjectControl, second);
    // The press lands on the panel itself, beside the rows, and removes it from the board's
    // children as well.
    second->MouseDown(5, 5, 0, 1);
    EXPECT_EQ(board.mObjectControl, nullptr);
    EXPECT_EQ(board.FirstChild(), nullptr);
}

} // namespace

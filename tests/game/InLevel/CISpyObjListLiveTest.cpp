/*
 * Checks how a list of wanted objects reacts over time when objects are found: its rows strike,
 * count down, fade and refill from the groups still waiting. The fixture builds a level, announces
 * finds and advances the list in small fixed steps, so expected times can be worked out by hand.
 * State is read straight from the rows, effects are picked out of the particle group by emission
 * rate, and drawing is checked through a recording font and render. The level must exist and have
 * its font before the list is built.
 */
#include "game/InLevel/CISpyObjList.h"

#include "ISpyLevelFixture.h"
#include "RecordingFont.h"
#include "game/GAME/ObjCollision.h"
#include "support/RateDefinitions.h"
#include "support/RecordingRender.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/render/Graphics.h"

#include "velk/core/DeveloperMode.h"
#include <optional>

namespace {

using TestFont = RecordingFont;

class CISpyObjListLiveTest : public ISpyLevelFixture {
protected:
    // The swap is done in the constructor body, when effects is already constructed. The
    // destructor puts the previous source back before effects is destroyed, so the global pointer
    // does not outlive it.
    CISpyObjListLiveTest() { previous = SetPSystemResourceSource(&effects); }
    ~CISpyObjListLiveTest() override { SetPSystemResourceSource(previous); }

    // The level, built with the test font.
    void Start(int objectCount, const std::string& ispy)
    {
        MakeLevel(objectCount, ispy);
        // Set between the two calls, because MakeLevel creates the list and Build fills its rows.
        list->mFont = &font;
        list->Build();
    }

    // The object announces its find itself, again on every call.
    static void Find(CISpyObj& object) { object.BecomeDone(); }

    // Steps of 1/64 s (exact in floats) until seconds have passed.
    void Run(float seconds)
    {
        // Adding 0.5 rounds to the nearest whole step: 2.1 s is 134.4 steps, so 134 are run.
        for (int i = 0; i < static_cast<int>(seconds * 64.0f + 0.5f); ++i) {
            list->Update(kStep);
        }
    }

    // Effect nodes in the particle group made from the definition of that rate.
    std::vector<Tesk::SGxPSys*> Effects(float rate) const
    {
        std::vector<Tesk::SGxPSys*> found;
        for (const Tesk::SGxNodePtr& node : list->GetParticleGroup()->GetChildren()) {
            auto* system = dynamic_cast<Tesk::SGxPSys*>(node.get());
            // Comparing floats with == works here because the rates are small whole numbers, which
            // floats hold exactly. Stopped systems count too, as long as they are still in the
            // group.
            if (system != nullptr && system->definition.rate.rate == rate) {
                found.push_back(system);
            }
        }
        return found;
    }

    static constexpr float kStep = 1.0f / 64.0f;
    // Definitions of the list's three effects, told apart by their emission rates.
    TestSupport::RateDefinitions effects { { "PS_ISPY", 11 }, { "PS_ISPY_TRACK", 12 },
        { "PS_NEW_TASK", 13 } };
    PSystemResourceSource* previous = nullptr;
    TestFont font;
};

TEST_F(CISpyObjListLiveTest, OneObjectRowFromItsFindToTheNextGroup)
{
    // One row and one column leave room for a single group, so the second group has to wait until
    // the first row is finished.
    Start(2, OneObjectGroups({ 2, 1 }, R"(<GUI_ISpyRow int="1"/><GUI_ISpyCol int="1"/>)"));
    // Placed by a collision box of 40 x 30 centred on (310, 205), its position at (300, 200).
    Object(0).GetInfo().collision = new ObjCollision;
    Object(0).GetInfo().collision->AddRect(310, 205, 40, 30, 0.0f);
    Object(0).GetInfo().collision->SetPos(300.0f, 200.0f, 0.0f);
    Find(Object(0));
    EXPECT_EQ(list->foundCount, 1);
    EXPECT_EQ(list->mRows[0].state, RowFound);
    ASSERT_EQ(Effects(11).size(), 1u);
    // The burst sits at the object's position, not at the centre of its collision box (310, 205).
    EXPECT_EQ(Effects(11)[0]->position, (TVector2<float> { 300.0f, 200.0f }));

    // The trail flies from the object to the cell for half a second, then stops emitting.
    const TVector2<float> cell = list->CellCenter(0);
    // 16 steps are half of the half-second flight, so the trail should be halfway between object
    // and cell.
    Run(0.25f);
    const std::vector<Tesk::SGxPSys*> trail = Effects(12);
    ASSERT_EQ(trail.size(), 1u);
    EXPECT_NEAR(trail[0]->position.x, 300.0f + (cell.x - 300.0f) * 0.5f, 0.01f);
    EXPECT_NEAR(trail[0]->position.y, 200.0f + (cell.y - 200.0f) * 0.5f, 0.01f);
    EXPECT_FALSE(trail[0]->stopped);

    struct Change {
        ISpyRowState state;
        float at;
    };
    std::vector<Change> changes;
    ISpyRowState state = list->mRows[0].state;
    // Starts at 16 because Run has already made 16 updates. That makes (i + 1) * kStep the time
    // since the find: i = 31 gives 0.5 s.
    for (int i = 16; i < 64 * 5; ++i) {
        list->Update(kStep);
        if (list->mRows[0].state != state) {
            state = list->mRows[0].state;
            changes.push_back({ state, static_cast<float>(i + 1) * kStep });
        }
        // By now 41 updates, about 0.64 s, have passed, so the flight is over. The row may have
        // dropped the node or merely stopped it; both are accepted.
        if (i == 40) {
            EXPECT_TRUE(list->mRows[0].tracks[0].node == nullptr || list->mRows[0].tracks[0].node->stopped);
        }
    }
    const Change expected[] = { { RowStriking, 0.5f }, { RowStruck, 1.0f }, { RowFadeOut, 2.0f },
        { RowEmpty, 2.8f }, { RowFadeIn, 3.0f }, { RowShown, 4.0f } };
    ASSERT_EQ(changes.size(), std::size(expected));
    for (std::size_t k = 0; k < changes.size(); ++k) {
        EXPECT_EQ(changes[k].state, expected[k].state) << k;
        // States change only on whole updates, and 2.8 s falls between two of them (179.2 steps),
        // hence the tolerance.
        EXPECT_NEAR(changes[k].at, expected[k].at, 2 * kStep) << k;
    }
    EXPECT_EQ(list->mRows[0].group.name, "g1");
    EXPECT_TRUE(Object(1).mInList);
    EXPECT_TRUE(list->mGroups.empty());
    EXPECT_EQ(Effects(13).size(), 1u); // over the new row's text
}

TEST_F(CISpyObjListLiveTest, ThreeObjectRowCountsDownAndFadesAfterTheLast)
{
    Start(3,
        R"(<GameObjects><Group name="coins"><Object name="o0"/><Object name="o1"/><Object name="o2"/></Group></GameObjects>)");
    ASSERT_EQ(list->mRows.size(), 1u);
    EXPECT_EQ(list->RowText(list->mRows[0]), "3 Coins");
    Find(Object(0));
    Run(1.0f);
    EXPECT_EQ(list->mRows[0].state, RowStruck);
    EXPECT_EQ(list->RowText(list->mRows[0]), "3 Coins");
    // Goes two steps past the 2 s mark, where a row with objects left returns to RowShown with the
    // lower count instead of fading out.
    Run(1.0f + 2 * kStep);
    EXPECT_EQ(list->mRows[0].state, RowShown);
    EXPECT_EQ(list->RowText(list->mRows[0]), "2 Coins");
    EXPECT_EQ(Effects(13).size(), 1u);

    Find(Object(1));
    Run(2.1f);
    EXPECT_EQ(list->RowText(list->mRows[0]), "1 Coins");
    Find(Object(2));
    Run(2.0f + 2 * kStep);
    EXPECT_EQ(list->mRows[0].state, RowFadeOut);
    EXPECT_EQ(list->RowText(list->mRows[0]), "1 Coins"); // stays at 1 while the last is struck
    EXPECT_EQ(list->foundCount, 3);

    // With no group waiting the cell stays empty and nothing is drawn.
    Run(2.0f);
    // 2 s is longer than the 0.8 s fade, and no group is left to take the cell.
    EXPECT_EQ(list->mRows[0].state, RowEmpty);
    TestSupport::RecordingRender render;
    Graphics graphics(&render);
    list->Draw(graphics);
    EXPECT_TRUE(font.drawn.empty());
    EXPECT_TRUE(render.calls.empty());
}

TEST_F(CISpyObjListLiveTest, ASecondFindRestartsTheStrikeAndIsCountedOnce)
{
    Start(2,
        R"(<GameObjects><Group name="coins"><Object name="o0"/><Object name="o1"/></Group></GameObjects>)");
    Find(Object(0));
    Run(0.75f);
    EXPECT_EQ(list->mRows[0].state, RowStriking);
    Find(Object(1));
    EXPECT_EQ(list->mRows[0].state, RowFound);
    EXPECT_EQ(list->mRows[0].timer, 0.0f);
    EXPECT_EQ(list->foundCount, 2);

    // The same object announced again strikes again but is not counted twice.
    Run(0.3f);
    Find(Object(1));
    EXPECT_EQ(list->mRows[0].state, RowFound);
    // After 0.3 s the row would still be in RowFound anyway, so only the zero timer proves that
    // the strike began again.
    EXPECT_EQ(list->mRows[0].timer, 0.0f);
    EXPECT_EQ(list->foundCount, 2);

    // A name that no row holds changes nothing.
    Tesk::EmitGlobal(GameEvent_CISpyObj_isDone { "yard.elsewhere" });
    EXPECT_EQ(list->foundCount, 2);
}

TEST_F(CISpyObjListLiveTest, ColourApproachesTheOrdinaryOneWhenThePopupOpens)
{
    TestSupport::TestContainer box("box");
    MakeLevel(1, R"(<GameObjects><Group name="g0"><Object name="o0"/></Group></GameObjects>)");
    // Start is not used here because the container has to be set before Build, which gives the row
    // its starting colour for a closed popup.
    Object(0).SetContainer(&box);
    list->Build();
    EXPECT_EQ(list->mRows[0].color, (ISpyColor { 255, 208, 46, 255 }));
    box.open = true;
    list->Update(0.1f);
    EXPECT_FLOAT_EQ(list->mRows[0].color[0], 255.0f);
    // A step of 0.1 s moves a channel by 25.5: 208 becomes 233.5 and 46 becomes 71.5. The next
    // step would take green to 259, so it stops at its target of 242.
    EXPECT_FLOAT_EQ(list->mRows[0].color[1], 233.5f);
    EXPECT_FLOAT_EQ(list->mRows[0].color[2], 71.5f);
    list->Update(0.1f);
    EXPECT_FLOAT_EQ(list->mRows[0].color[1], 242.0f);
    list->Update(0.6f);
    EXPECT_EQ(list->mRows[0].color, (ISpyColor { 255, 242, 226, 255 }));
}

TEST(ApproachValueTest, MovesAtMost255PerSecondAndNeverPasses)
{
    EXPECT_FLOAT_EQ(ApproachValue(0.0f, 100.0f, 0.1f), 25.5f);
    EXPECT_FLOAT_EQ(ApproachValue(100.0f, 0.0f, 0.1f), 74.5f);
    // One second allows a move of 255, far more than the 10 left, so the result lands on the
    // target.
    EXPECT_FLOAT_EQ(ApproachValue(90.0f, 100.0f, 1.0f), 100.0f);
    EXPECT_FLOAT_EQ(ApproachValue(110.0f, 100.0f, 1.0f), 100.0f);
    EXPECT_FLOAT_EQ(ApproachValue(50.0f, 50.0f, 0.5f), 50.0f);
}

TEST_F(CISpyObjListLiveTest, CellCentresWithTwoColumns)
{
    Start(0,
        R"(<GameObjects><Properties><GUI_ISpyCol int="2"/><GUI_ISPY_DX int="100"/><GUI_ISPY_StartPos point="10,20"/></Properties></GameObjects>)");
    // Line spacing 24: the font's height 20 and offset 4.
    EXPECT_EQ(list->CellCenter(0), (TVector2<float> { 60.0f, 32.0f }));
    // Cells are numbered along the row first: index 3 is the second row's second column, x = 10 +
    // 100 × 1.5 and y = 20 + 24 × 1.5.
    EXPECT_EQ(list->CellCenter(1), (TVector2<float> { 160.0f, 32.0f }));
    EXPECT_EQ(list->CellCenter(3), (TVector2<float> { 160.0f, 56.0f }));
    EXPECT_EQ(list->CellCenter(4), (TVector2<float> { 60.0f, 80.0f }));
}

TEST_F(CISpyObjListLiveTest, DrawsTextsCentredInTheirCellsAndTheGrowingStrike)
{
    Start(2, OneObjectGroups({ 2, 1 }));
    // States and timers are set by hand, without any update, so that Draw sees exact moments:
    // halfway through the half-second strike and halfway through the one-second fade-in.
    list->mRows[0].state = RowStriking;
    list->mRows[0].timer = 0.25f;
    list->mRows[1].state = RowFadeIn;
    list->mRows[1].timer = 0.5f;
    list->mRows[1].color = { 10.7f, 20.2f, 30.9f, 255.0f };
    TestSupport::RecordingRender render;
    Graphics graphics(&render);
    list->Draw(graphics);

    // "Group 0" is 70 pixels wide; cell 0 is centred at (270, 695) with the defaults.
    ASSERT_EQ(font.drawn.size(), 2u);
    EXPECT_EQ(font.drawn[0].text, "Group 0");
    EXPECT_FLOAT_EQ(font.drawn[0].x, 235.0f);
    EXPECT_FLOAT_EQ(font.drawn[0].y, 703.0f); // 695 - 12 + 4 + 16
    EXPECT_EQ(font.drawn[0].color, Tesk::Color(255, 242, 226, 255));
    EXPECT_FLOAT_EQ(font.drawn[1].x, 515.0f);
    // Colour fractions are cut off, not rounded: 10.7 becomes 10, and half of 255 becomes 127.
    EXPECT_EQ(font.drawn[1].color, Tesk::Color(10, 20, 30, 127));

    // Half of the strike: (70 + 20) × 0.5 from 10 pixels left of the text, two lines.
    ASSERT_EQ(render.calls.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const auto& line = render.calls[k];
        EXPECT_EQ(line.kind, Velk::PrimLineList);
        EXPECT_EQ(line.state.color, Tesk::Color(235, 60, 0, 255));
        EXPECT_FLOAT_EQ(line.Target(0).x, 225.0f);
        EXPECT_FLOAT_EQ(line.Target(0).y, 693.0f + k);
        EXPECT_FLOAT_EQ(line.Target(1).x, 270.0f);
        EXPECT_FLOAT_EQ(line.Target(1).y, 693.0f + k);
    }
}

TEST_F(CISpyObjListLiveTest, TracksStopWhenTheLevelLeavesTheScreen)
{
    Start(1, OneObjectGroups({ 1 }));
    Find(Object(0));
    list->Update(kStep);
    // Holding the node by its own pointer keeps it readable after list.reset() has destroyed the
    // row.
    const Tesk::SGxPSysPtr trail = list->mRows[0].tracks[0].node;
    ASSERT_TRUE(trail);
    list->StopTracks();
    EXPECT_TRUE(trail->stopped);
    list->ResumeTracks();
    EXPECT_FALSE(trail->stopped);
    list.reset();
    EXPECT_TRUE(trail->stopped);
}

TEST_F(CISpyObjListLiveTest, MissingDefinitionsMakeNoEffectsAndAreReportedInDeveloperMode)
{
    // Emptied before the find, so that both effect lookups fail.
    effects.definitions.clear();
    Start(1, OneObjectGroups({ 1 }));
    Velk::gDeveloperMode = true;
    Find(Object(0));
    list->Update(kStep);
    list->Update(kStep);
    // The flag is global, so it is switched off again before the checks and does not carry over
    // into other tests.
    Velk::gDeveloperMode = false;
    EXPECT_EQ(list->GetParticleGroup()->GetChildCount(), 0);
    int reports = 0;
    for (const auto& box : boxes.Boxes()) {
        // The search text is also the beginning of the PS_ISPY_TRACK message, so one search counts
        // both reports.
        reports += box.text.find("Can't find ParticleSystem  PS_ISPY") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 2); // the burst's and the trail's, each once and not on every frame
}

} // namespace

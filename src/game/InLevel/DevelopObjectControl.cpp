/*
 * Builds a column of clickable rows from a game object's state names and turns row clicks into
 * state changes on that object. The constructor collects the rows, measures the widest caption and
 * places the rows as children of a panel that spans the screen. A row press goes through the owner
 * interface to OnSlotClicked, which moves the highlight and calls the object; a press that reaches
 * the panel itself asks the board to close it. The object is held by reference, so it must outlive
 * the panel.
 */
#include "game/InLevel/DevelopObjectControl.h"

#include "game/GAME/GameObjectState.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/InLevel/GameBoardRules.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/InLevelResources.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>

namespace {

constexpr int kDevelopScreenWidth = 1024;
constexpr int kDevelopScreenHeight = 768;
const Tesk::Color kLinksColour(255, 255, 0, 255);
const Tesk::Color kDoneColour(255, 0, 0, 255);
constexpr const char* kLinksCaption = "Links";
constexpr const char* kDoneCaption = "Done";

// Without a font a caption measures 0, so the panel can still be built: each row is then 4 by 2
// pixels.
int TextWidth(Fw::Font* font, const std::string& text)
{
    return font != nullptr ? font->StringWidth(text.c_str(), static_cast<int>(text.size()), 0) : 0;
}

} // namespace

slot::slot(SlotInterface& owner, std::string caption, const Tesk::Color& colour, Fw::Font* font)
    : mOwner(owner)
    , mFont(font)
    , mCaption(std::move(caption))
    , mColour(colour)
{
}

void slot::MouseDown(int, int, int, int)
{
    mOwner.OnSlotClicked(*this);
}

void slot::Draw(Graphics& g)
{
    Tesk::Color bar = mColour;
    bar.a = mSelected ? 220 : 100;
    g.SetColor(bar);
    g.FillRect(0, 0, mWidth, mHeight);
    g.SetColor(mHovered ? Tesk::Color(255, 255, 255, 255) : Tesk::Color(128, 128, 128, 255));
    g.DrawRect(0, 0, mWidth, mHeight);
    if (mFont == nullptr)
        return;
    g.SetFont(mFont);
    g.SetColor(Tesk::Color(255, 255, 255, 255));
    // Each half is rounded down by itself: a 104-pixel row with a 100-pixel caption gives 52 - 50,
    // a margin of 2.
    const int left = mWidth / 2 - TextWidth(mFont, mCaption) / 2;
    // The caption's baseline centres its line in the row.
    const int baseline = (mHeight - mFont->mHeight) / 2 + mFont->mAscent;
    DrawString(g, mCaption.c_str(), static_cast<int>(mCaption.size()), static_cast<float>(left),
        static_cast<float>(baseline));
}

DevelopObjectControl::DevelopObjectControl(GameObjectPro& object, int x, int y)
    : mObject(object)
    , mFont(FindInLevelFont("FONT_DEVELOP_TEXT_12", "The developer object panel"))
{
    SetBounds(0, 0, kDevelopScreenWidth, kDevelopScreenHeight);
    const int lineHeight = mFont != nullptr ? mFont->mHeight + mFont->mVertPadding : 0;
    // The object's own debug colour, whether or not it is enabled now.
    const Tesk::Color stateColour = object.mDebugColour;
    mHasLinksRow = object.mLinksPending;
    if (mHasLinksRow)
        mRows.push_back(std::make_shared<slot>(*this, kLinksCaption, kLinksColour, mFont));
    const auto& states = object.GetInfo().states;
    for (const auto& state : states)
        mRows.push_back(std::make_shared<slot>(*this, state->name, stateColour, mFont));
    mRows.push_back(std::make_shared<slot>(*this, kDoneCaption, kDoneColour, mFont));
    int width = 0;
    for (const auto& row : mRows)
        width = std::max(width, TextWidth(mFont, row->GetCaption()));
    PlaceNear(x, y, width, lineHeight, static_cast<int>(states.size()));
}

DevelopObjectControl::~DevelopObjectControl()
{
    mRows.clear();
}

void DevelopObjectControl::PlaceNear(int x, int y, int width, int lineHeight, int stateCount)
{
    width += 4;
    lineHeight += 2;
    // The "Links" row is not counted.
    const int height = lineHeight * (stateCount + 1);
    const GameBoardRules::Point at = GameBoardRules::PlaceObjectPanel(x, y, width, height);
    for (std::size_t i = 0; i < mRows.size(); ++i) {
        const int row = static_cast<int>(i);
        // Rows are one pixel apart: with a line height of 16 they start at 0, 17 and 34 below the
        // panel's top.
        mRows[i]->SetBounds(at.x, at.y + row * lineHeight + row, width, lineHeight);
        AddChild(mRows[i].get());
    }
}

void DevelopObjectControl::Draw(Graphics& g)
{
    g.SetColor(Tesk::Color(0, 0, 0, 150));
    g.FillRect(0, 0, mWidth, mHeight);
}

void DevelopObjectControl::MouseDown(int, int, int, int)
{
    // The panel closes only while it is the board's current one; CloseObjectControl leaves the
    // deletion to the application, so this handler can still return.
    if (auto* board = dynamic_cast<Game_Board*>(mParent); board != nullptr && board->mObjectControl == this)
        board->CloseObjectControl();
}

void DevelopObjectControl::OnSlotClicked(slot& row)
{
    if (mSelectedRow != nullptr)
        mSelectedRow->mSelected = false;
    // Rows are told apart by address, not by caption, so a state that is itself named "Done" or
    // "Links" still reaches SetStateByName.
    if (&row == mRows.back().get()) {
        mSelectedRow = &row;
        row.mSelected = true;
        mObject.BecomeDone();
        return;
    }
    // The links row leaves the object as it is and just drops the highlight.
    if (mHasLinksRow && &row == mRows.front().get()) {
        mSelectedRow = nullptr;
        return;
    }
    mSelectedRow = &row;
    row.mSelected = true;
    mObject.SetStateByName(row.GetCaption());
}

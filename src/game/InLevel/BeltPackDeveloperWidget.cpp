/*
 * Lays out the location's cells once, in the constructor, and serves drawing, hovering and clicks
 * from that vector. FindCell is the hit test the pointer methods share. mHovered points into
 * mCells, so adding cells after construction could leave it dangling. A click hands nothing over
 * directly: it emits a global event that asks for the item.
 */
#include "game/InLevel/BeltPackDeveloperWidget.h"

#include "game/InLevel/InLevelResources.h"
#include "game/Inventory/BeltPackItemInfo.h"
#include "game/Inventory/BeltPackItemNode.h"
#include "game/Profile/PendingEvents.h"
#include "velk/core/Events.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/font/TextLayout.h"
#include "velk/framework/render/Graphics.h"

namespace {

constexpr float kMargin = 150.0f;
constexpr float kTop = 100.0f;
constexpr float kDepth = -1000.0f;
constexpr int kTextY = 40;

} // namespace

BeltPackDeveloperWidget::BeltPackDeveloperWidget(std::string locationName)
    : mFont(FindInLevelFont("FONT_DEVELOP_TEXT_16", "The developer belt-pack grid"))
    , mLocationName(std::move(locationName))
{
    // The bounds come first because the row wrap below reads mWidth.
    SetBounds(0, 0, 1024, 768);
    const float size = static_cast<float>(mCellSize);
    const int half = mCellSize / 2;
    float penX = kMargin;
    float penY = kTop;
    const std::vector<BeltPackItemInfo>& items = GetBeltPackItems();
    for (int index = 0; index < static_cast<int>(items.size()); ++index) {
        if (items[index].location != mLocationName) {
            continue;
        }
        // The pen marks the cell's centre, so the first cell, at (150, 100), has its corner at
        // (119, 69).
        mCells.push_back(Cell { static_cast<std::int32_t>(penX) - half,
            static_cast<std::int32_t>(penY) - half, mCellSize, mCellSize, penX, penY, kDepth, index });
        penX += size;
        // With a width of 1024 the limit is 874: the twelfth centre is at 832, the next would be
        // at 894, so a row holds twelve cells.
        if (penX >= static_cast<float>(mWidth) - kMargin) {
            penX = kMargin;
            penY += size;
        }
    }
}

const BeltPackDeveloperWidget::Cell* BeltPackDeveloperWidget::FindCell(int x, int y) const
{
    for (const Cell& cell : mCells) {
        // Right and bottom edges are exclusive, so neighbours never both match: the first cell
        // covers x 119 to 180, the second starts at 181.
        if (cell.left <= x && x < cell.left + cell.width && cell.top <= y && y < cell.top + cell.height) {
            return &cell;
        }
    }
    return nullptr;
}

void BeltPackDeveloperWidget::Draw(Graphics& g)
{
    for (const Cell& cell : mCells) {
        const bool hovered = mHovered != nullptr && mHovered->item == cell.item;
        g.SetColor(hovered ? Tesk::Color(255, 255, 255, 140) : Tesk::Color(0, 0, 0, 140));
        g.FillRect(cell.left + 1, cell.top + 1, cell.width - 2, cell.height - 2);
        g.SetColor(Tesk::Color(255, 255, 255, 210));
        g.DrawRect(cell.left, cell.top, cell.width, cell.height);
        g.SetColor(Tesk::Color(255, 255, 255, 90));
        g.DrawRect(cell.left + 1, cell.top + 1, cell.width - 2, cell.height - 2);
    }
    // A second pass, so that a picture larger than its cell is not covered by the next cell's
    // background.
    for (const Cell& cell : mCells) {
        const BeltPackItemInfo& item = GetBeltPackItem(cell.item);
        if (item.node != nullptr) {
            // The wrapper places the item's node for this draw only; the node itself is not moved.
            Tesk::SGxNodePtr place = new Tesk::SGxPosition(item.node, cell.centreX, cell.centreY, cell.z);
            DrawNodeTree(g, place.get());
        }
    }
    if (mHovered != nullptr && mFont != nullptr) {
        const std::string& id = GetBeltPackItem(mHovered->item).id;
        g.SetFont(mFont);
        g.SetColor(Tesk::Color(255, 255, 255, 255));
        DrawTextLine(g, id.c_str(), static_cast<int>(id.size()), { mWidth / 2, kTextY },
            TextAlignCentre | TextTop, 0, nullptr);
    }
}

void BeltPackDeveloperWidget::OnMouseMove(int x, int y)
{
    if (const Cell* cell = FindCell(x, y)) {
        mHovered = cell;
    }
}

bool BeltPackDeveloperWidget::IsOpaqueAt(int x, int y)
{
    if (FindCell(x, y) != nullptr) {
        return true;
    }
    // The hit test also ends the hover, since OnMouseMove only ever sets it.
    mHovered = nullptr;
    return false;
}

void BeltPackDeveloperWidget::MouseDown(int x, int y, int button, int /*clicks*/)
{
    const Cell* cell = FindCell(x, y);
    if (cell == nullptr) {
        return;
    }
    GameEvent_BeltPack event;
    event.action = GameEvent_BeltPack::born;
    event.id = GetBeltPackItem(cell->item).id;
    // The item starts from the cell's centre, wherever in the cell the click fell.
    event.x = cell->centreX;
    event.y = cell->centreY;
    event.delay = 0.0f;
    event.bp_number = button;
    Tesk::EmitGlobal(event);
}

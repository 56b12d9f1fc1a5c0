#pragma once

#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/widgets/Widget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Fw {
class Font;
}

// A developer tool: a full-screen grid of every belt-pack item of the location with its picture;
// clicking a cell gives a new item of it to the belt pack of the mouse button's number. Points
// outside the cells fall through to the screen below.
class BeltPackDeveloperWidget : public Tesk::SGxWidget<Fw::Widget> {
public:
    struct Cell {
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        float centreX = 0.0f;
        float centreY = 0.0f;
        float z = 0.0f;
        // The entry of the item table by index: the table only grows, and may move its entries.
        int item = -1;
    };

    // The grid of the items whose location is locationName, in item-table order, from (150, 100)
    // in rows of 62-pixel cells.
    explicit BeltPackDeveloperWidget(std::string locationName);

    void Draw(Graphics& g) override;
    void OnMouseMove(int x, int y) override;
    bool IsOpaqueAt(int x, int y) override;
    void MouseDown(int x, int y, int button, int clicks) override;

    const std::vector<Cell>& GetCells() const { return mCells; }
    const Cell* GetHovered() const { return mHovered; }
    Fw::Font* mFont = nullptr;

private:
    const Cell* FindCell(int x, int y) const;

    const Cell* mHovered = nullptr;
    std::vector<Cell> mCells;
    std::int32_t mCellSize = 62;
    std::string mLocationName;
};

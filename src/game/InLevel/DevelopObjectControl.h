#pragma once

#include "velk/core/Color.h"
#include "velk/framework/widgets/Widget.h"

#include <memory>
#include <string>
#include <vector>

class GameObjectPro;
class slot;
namespace Fw {
class Font;
}

// The owner of the developer panel's rows: told which row was clicked.
class SlotInterface {
public:
    virtual ~SlotInterface() = default;
    virtual void OnSlotClicked(slot& row) = 0;
};

// One row of the developer object panel: a caption on a tinted bar.
class slot : public Fw::Widget {
public:
    slot(SlotInterface& owner, std::string caption, const Tesk::Color& colour, Fw::Font* font);

    void MouseEnter() override { mHovered = true; }
    void MouseLeave() override { mHovered = false; }
    void MouseDown(int x, int y, int button, int clicks) override;
    // The bar (stronger while selected), its outline (white while hovered) and the centred caption.
    void Draw(Graphics& g) override;

    const std::string& GetCaption() const { return mCaption; }
    const Tesk::Color& GetColour() const { return mColour; }

    bool mSelected = false;

private:
    SlotInterface& mOwner;
    Fw::Font* mFont;
    bool mHovered = false;
    std::string mCaption;
    Tesk::Color mColour;
};

// Developer mode: the panel that a middle click on a game object opens beside the pointer. It lists
// the object's states and forces the object into the clicked one, or into its Done state. It covers
// the whole board, so the level gets no clicks while it is shown; a press outside its rows closes it
// through the in-level screen. It does not follow later changes of the object's states.
class DevelopObjectControl : public Fw::Widget, public SlotInterface {
public:
    // Rows: "Links" (only while the object waits for its links), one per state, "Done".
    DevelopObjectControl(GameObjectPro& object, int x, int y);
    ~DevelopObjectControl() override;

    // Dims the level behind the panel.
    void Draw(Graphics& g) override;
    // Closes the panel (Game_Board::CloseObjectControl).
    void MouseDown(int x, int y, int button, int clicks) override;
    void OnSlotClicked(slot& row) override;

    const std::vector<std::shared_ptr<slot>>& GetRows() const { return mRows; }
    slot* GetSelectedRow() const { return mSelectedRow; }

private:
    // Sizes the rows and places them beside the pointer (x, y), or centred when they fit nowhere.
    void PlaceNear(int x, int y, int width, int lineHeight, int stateCount);

    GameObjectPro& mObject;
    std::vector<std::shared_ptr<slot>> mRows;
    slot* mSelectedRow = nullptr;
    Fw::Font* mFont;
    bool mHasLinksRow = false; // the first row is "Links"
};

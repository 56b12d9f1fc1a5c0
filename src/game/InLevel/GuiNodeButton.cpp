#include "game/InLevel/GuiNodeButton.h"

#include "game/InLevel/Gui_Board.h"
#include "game/Inventory/HookInterface.h"
#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/archive/ValueText.h"

#include <cstdint>

namespace {

constexpr int kHookSourceRelease = 3;

// A "x, y, w, h" attribute given by centre and size, as a rectangle by corner and size; fallback
// when the attribute is missing or not four integers.
Fw::TRect<int> ReadCentredRect(VFS::IOArchive& element, const char* name, const Fw::TRect<int>& fallback)
{
    std::string text;
    std::int32_t read[4] = {};
    if (!element.SerializeAttribString(name, text) || !VFS::ReadWholeValue(text, read))
        return fallback;
    return { read[0] - read[2] / 2, read[1] - read[3] / 2, read[2], read[3] };
}

} // namespace

GuiNodeButton::GuiNodeButton(GuiParent* owner)
    : mOwner(owner)
{
}

void GuiNodeButton::Load(VFS::IOArchive& element)
{
    element.SerializeAttribString("id", mName);
    const Fw::TRect<int> bounds = ReadCentredRect(element, "rect", { 0, 0, 0, 0 });
    const Fw::TRect<int> collision = ReadCentredRect(element, "collision_rect", bounds);
    ReadAttributes(element);
    Init(bounds, collision);
}

void GuiNodeButton::ReadAttributes(VFS::IOArchive& element)
{
    BaseAnimaSoundable::Load(element, mName);
}

void GuiNodeButton::Init(const Fw::TRect<int>& bounds, const Fw::TRect<int>& collision)
{
    SetRect(bounds);
    mCollision = { collision.mX - bounds.mX, collision.mY - bounds.mY, collision.mWidth, collision.mHeight };
    Play("Init");
}

bool GuiNodeButton::IsOpaqueAt(int x, int y)
{
    return x >= mCollision.mX && x < mCollision.mX + mCollision.mWidth && y >= mCollision.mY
        && y < mCollision.mY + mCollision.mHeight;
}

void GuiNodeButton::MouseEnter()
{
    Widget::MouseEnter();
    Play("MouseEnter");
}

void GuiNodeButton::MouseLeave()
{
    Widget::MouseLeave();
    Play("MouseLeave");
}

void GuiNodeButton::MouseDown(int x, int y, int button, int clicks)
{
    Widget::MouseDown(x, y, button, clicks);
    Play("MouseDown");
}

void GuiNodeButton::MouseUp(int x, int y, int button, int clicks)
{
    if (mHook != nullptr) {
        const Fw::TPoint<int> screen = GetScreenPos();
        if (mHook->OnMouse(screen.mX + x, screen.mY + y, button, clicks, kHookSourceRelease))
            return;
    }
    Widget::MouseUp(x, y, button, clicks);
    Play("MouseUp");
    if (mOwner != nullptr)
        mOwner->OnGuiButton(mName);
}

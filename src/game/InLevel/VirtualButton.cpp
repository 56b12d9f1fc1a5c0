#include "game/InLevel/VirtualButton.h"

#include "game/InLevel/WidgetResources.h"
#include "game/Misc/NumberAttributes.h"
#include "velk/_tesk/archive/IOArchive.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/render/Graphics.h"

#include <cstdint>

namespace {

const Tesk::Color kVirtualOverlayText { 255, 255, 0, 190 };
const Tesk::Color kVirtualOverlayFill { 255, 255, 0, 100 };
// The farthest centre and the longest side of a button: its owners are at most 2048 x 1536.
constexpr int kMaxButtonSide = 2048;
constexpr NumberRange kCentre { -kMaxButtonSide, kMaxButtonSide };
constexpr NumberRange kSide { 1, kMaxButtonSide };

} // namespace

VirtualButton::VirtualButton(const std::string& name, const std::string& command, VirtualButtonParent* owner)
    : mOwner(owner)
    , mName(name)
    , mCommand(command)
{
}

void VirtualButton::ReadAttributes(VFS::IOArchive& element)
{
    // A damaged rectangle is reported and the default kept: one of absurd size would lie over the
    // whole of its owner and take every click, so that the owner could not even be closed.
    std::int32_t rect[4] = { 100, 100, 100, 100 };
    ReadNumbers(element, "rect", { kCentre, kCentre, kSide, kSide }, rect);
    SetBounds(rect[0] - rect[2] / 2, rect[1] - rect[3] / 2, rect[2], rect[3]);
    Load(element);
    element.LeaveSection();
}

void VirtualButton::BindNode(Tesk::SGxNode* node)
{
    BindAnimations(node);
}

void VirtualButton::Draw(Graphics& g)
{
    if (GetDeveloperViewLevel() < 1)
        return;
    g.SetColor(kVirtualOverlayText);
    if (Fw::Font* font = FindWidgetFont("FONT_DEVELOP_TEXT_12")) {
        g.SetFont(font);
        const int width = font->StringWidth(mName.data(), int(mName.size()), 0);
        DrawString(g, mName.c_str(), int(mName.size()), float(mWidth / 2 - width / 2), float(mHeight / 2));
    }
    g.DrawRect(0, 0, mWidth, mHeight);
    if (mHovered) {
        g.SetColor(kVirtualOverlayFill);
        g.FillRect(0, 0, mWidth, mHeight);
    }
}

void VirtualButton::MouseEnter()
{
    Widget::MouseEnter();
    Play("MouseEnter");
}

void VirtualButton::MouseLeave()
{
    Widget::MouseLeave();
    Play("MouseLeave");
}

void VirtualButton::MouseDown(int x, int y, int button, int clicks)
{
    Widget::MouseDown(x, y, button, clicks);
    Play("MouseDown");
}

void VirtualButton::MouseUp(int x, int y, int button, int clicks)
{
    Widget::MouseUp(x, y, button, clicks);
    Play("MouseUp");
    if (mOwner != nullptr)
        mOwner->OnButton(mCommand);
}

/*
 * Draws rows of in-level widgets into one picture and compares it with a stored golden image.
 * Helpers compute the button, overlay and check box faces pixel by pixel, so these need no image
 * files. The test places the widgets, puts them into their states by writing fields or calling
 * methods, and has DrawScreen draw one manager after the other through a software renderer. Single
 * widgets are picked by their index in the list, so the order of creation matters. All widgets
 * leave their managers before they are destroyed.
 */
#include "ButtonWorld.h"
#include "game/InLevel/CCheckbox.h"
#include "game/InLevel/CFillingButton.h"
#include "game/InLevel/PSButtonWidget.h"
#include "game/InLevel/VirtualButton.h"
#include "game/InLevel/WidgetResources.h"
#include "platform/SysFontRasterizer.h"
#include "support/GoldenImage.h"
#include "support/ImageFixtures.h"
#include "support/SolidFillRender.h"
#include "velk/framework/font/SysFont.h"
#include "velk/framework/render/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using TestSupport::MemoryImagePtr;

// Clamps each channel before packing, so callers can add shades freely: a blue of 210 + 80 = 290
// becomes 255 and does not spill into the green bits.
std::uint32_t Rgb(int r, int g, int b)
{
    return 0xFF000000u | std::uint32_t(std::clamp(r, 0, 255)) << 16
        | std::uint32_t(std::clamp(g, 0, 255)) << 8 | std::uint32_t(std::clamp(b, 0, 255));
}

// A button face: darker towards the bottom, with a light top edge and a dark bottom edge.
MemoryImagePtr Face(int w, int h, int r, int g, int b)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // With h = 24 the integer division gives 30 - 2 = 28 in row 1 and 30 - 57 = -27 in row
            // 22. The max keeps a face of one row from dividing by zero.
            const int shade = 30 - 60 * y / std::max(h - 1, 1);
            pixels.push_back(y == 0 ? Rgb(r + 80, g + 80, b + 80)
                    : y == h - 1    ? Rgb(r / 3, g / 3, b / 3)
                                    : Rgb(r + shade, g + shade, b + shade));
        }
    }
    return TestSupport::MakeImage(w, h, pixels);
}

// The recharge overlay: a warm colour shaded across and down, so that the part drawn shows which
// edge it grows from.
MemoryImagePtr Charge(int size)
{
    std::vector<std::uint32_t> pixels;
    // At size 32, green runs from 120 to 244 across and blue from 40 to 164 down. Both stay below
    // 255, so the clamp flattens no part of the shading.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels.push_back(Rgb(255, 120 + 4 * x, 40 + 4 * y));
    return TestSupport::MakeImage(size, size, pixels);
}

// A check box face in the given frame colour; with a tick when checked.
MemoryImagePtr Box(bool checked, std::uint32_t frame)
{
    std::vector<std::uint32_t> pixels(16 * 16, Rgb(240, 240, 230));
    // One index walks all four sides: edge 0 and 15 serve first as row and then as column. The
    // corners are written twice with the same colour.
    for (int i = 0; i < 16; ++i) {
        for (int edge : { 0, 15 })
            pixels[std::size_t(edge * 16 + i)] = pixels[std::size_t(i * 16 + edge)] = frame;
    }
    if (checked) {
        // The short stroke of the tick runs down from (3, 8) to (6, 11).
        for (int i = 0; i < 4; ++i)
            pixels[std::size_t((8 + i) * 16 + 3 + i)] = Rgb(20, 140, 40);
        // The long stroke runs up from (6, 10) to (12, 4), joining the short one at its lower end.
        for (int i = 0; i < 7; ++i)
            pixels[std::size_t((10 - i) * 16 + 6 + i)] = Rgb(20, 140, 40);
    }
    return TestSupport::MakeImage(16, 16, pixels);
}

// The managers' widgets drawn by the software renderer over a slate background, one manager after
// the other; the developer view level of each pass is given with it.
MemoryImagePtr DrawScreen(
    const std::vector<std::pair<Fw::WidgetManager*, int>>& passes, int width, int height)
{
    MemoryImagePtr target = TestSupport::MakeFilled(width, height, 0);
    TestSupport::SolidFillRender renderer(*target);
    std::uint32_t* bits = target->LockBits(false);
    // The background goes in through the raw bits, which are unlocked again before the first pass
    // draws.
    std::fill(bits, bits + width * height, Rgb(43, 58, 74));
    target->UnlockBits();
    for (const auto& [manager, viewLevel] : passes) {
        // The view level is set outside the renderer and outlives a pass, so each pass sets its
        // own, and the level returns to 0 after the last one to leave later tests unaffected.
        SetDeveloperViewLevel(viewLevel);
        Graphics g(&renderer);
        manager->DrawWidgets(g);
    }
    SetDeveloperViewLevel(0);
    return target;
}

// The four button kinds in their states: image buttons idle, hovered, pressed and disabled, and
// frame-drawn idle and pressed (its label in the developer font); recharging buttons growing from
// each edge at 40 %, full, and disabled; check boxes unchecked, checked, hovered, disabled, and
// drawn without images; virtual buttons with the developer overlay, the second under the pointer.
TEST(InLevelButtonsGoldenTest, TheButtonKindsInTheirStatesMatchTheExpectedPicture)
{
    constexpr int kWidth = 450;
    constexpr int kHeight = 240;
    InLevelTest::ButtonWorld world;
    boost::intrusive_ptr<Fw::SysFont> font(
        new Fw::SysFont("DejaVu Sans", 11, Plat::kCharsetAnsi, false, false, false));

    InLevelTest::ScreenManager manager;
    std::vector<std::unique_ptr<Fw::Widget>> widgets;
    // The manager gets the plain pointer while the list owns the widget. Indices follow the calls:
    // 0 to 5 are push buttons, 6 to 11 recharging buttons, 12 to 15 check boxes with images, 16
    // and 17 check boxes without.
    const auto Add = [&](Fw::Widget* w) {
        manager.AddChild(w);
        widgets.emplace_back(w);
    };

    const MemoryImagePtr normal = Face(64, 24, 50, 90, 160);
    const MemoryImagePtr over = Face(64, 24, 80, 130, 210);
    const MemoryImagePtr down = Face(64, 24, 30, 60, 120);
    const MemoryImagePtr disabled = Face(64, 24, 100, 100, 100);
    // Buttons 0 to 3 get images and the font; 4 and 5 get neither, which selects the frame-drawn
    // look.
    for (int i = 0; i < 6; ++i) {
        auto* button = new PSButtonWidget(i, nullptr, nullptr);
        button->SetBounds(10 + 72 * i, 20, 64, 24);
        button->mLabel = i < 4 ? "Play" : "Menu";
        button->SetColor(1, i < 4 ? Tesk::Color::White : Tesk::Color(20, 30, 60, 255));
        button->SetColor(2, i < 4 ? Tesk::Color(255, 230, 120, 255) : Tesk::Color(150, 40, 20, 255));
        if (i < 4) {
            button->SetFont(font.get());
            button->mNormalImage = normal;
            button->mOverImage = over;
            button->mDownImage = down;
            button->mDisabledImage = disabled;
        }
        Add(button);
    }
    auto* hovered = static_cast<PSButtonWidget*>(widgets[1].get());
    // No pointer moves over this manager, so the hovered and pressed looks are written straight
    // into the fields.
    hovered->mHovered = true;
    for (int i : { 2, 5 }) {
        auto* pressed = static_cast<PSButtonWidget*>(widgets[std::size_t(i)].get());
        // Pressed alone would not show the down look: with the pointer off the button, the over
        // image is drawn instead.
        pressed->mHovered = pressed->mPressed = true;
    }
    auto* off = static_cast<PSButtonWidget*>(widgets[3].get());
    // Two separate switches: the disabled look chooses the image, while the enabled switch fades
    // the label.
    off->SetDisabled(true);
    off->SetEnabled(false);

    const MemoryImagePtr slot = Face(40, 40, 40, 50, 60);
    // The first four entries cover each direction once; the last two repeat GrowUp because they
    // show the full and the disabled state.
    const int directions[6] = { CFillingButton::GrowRight, CFillingButton::GrowLeft, CFillingButton::GrowDown,
        CFillingButton::GrowUp, CFillingButton::GrowUp, CFillingButton::GrowUp };
    for (int i = 0; i < 6; ++i) {
        auto* button = new CFillingButton(3, "hint", nullptr, directions[i], Charge(32), nullptr);
        button->SetBounds(10 + 48 * i, 60, 40, 40);
        button->mNormalImage = slot;
        button->SetFillTime(10.0f);
        // A fill of 4 out of a fill time of 10 is the 40 % picture; button 4 gets the whole 10.
        button->SetFill(i == 4 ? 10.0f : 4.0f);
        if (i == 5)
            button->SetEnabled(false);
        Add(button);
    }

    const MemoryImagePtr unchecked = Box(false, Rgb(40, 40, 40));
    const MemoryImagePtr checked = Box(true, Rgb(40, 40, 40));
    const MemoryImagePtr hoverUnchecked = Box(false, Rgb(230, 160, 30));
    const MemoryImagePtr hoverChecked = Box(true, Rgb(230, 160, 30));
    const MemoryImagePtr disabledUnchecked = Box(false, Rgb(150, 150, 150));
    const MemoryImagePtr disabledChecked = Box(true, Rgb(150, 150, 150));
    const char* texts[4] = { "Sound", "Music", "Hover", "Widescreen" };
    for (int i = 0; i < 4; ++i) {
        auto* box = new CCheckbox(texts[i], "FONT_DEVELOP_TEXT_12", unchecked, checked, hoverUnchecked,
            hoverChecked, 20 + i, nullptr);
        box->SetImages(disabledUnchecked, disabledChecked);
        box->SetBounds(10 + 100 * i, 120, 96, 16);
        box->mTextX = 22;
        box->mTextY = 12;
        box->mTextColor = Tesk::Color::White;
        Add(box);
    }
    // Index 13 is the second check box, after 6 push and 6 recharging buttons and "Sound" at 12.
    auto* music = static_cast<CCheckbox*>(widgets[13].get());
    music->SetChecked(true, false);
    auto* hover = static_cast<CCheckbox*>(widgets[14].get());
    hover->MouseEnter();
    auto* wide = static_cast<CCheckbox*>(widgets[15].get());
    wide->SetChecked(true, false);
    wide->SetDisabled(true);
    for (int i = 0; i < 2; ++i) {
        // Null images lead to the drawn box; of the two, only the second is checked.
        auto* box = new CCheckbox("", "", nullptr, nullptr, nullptr, nullptr, 30 + i, nullptr);
        box->SetBounds(10 + 26 * i, 150, 16, 16);
        box->SetChecked(i == 1, false);
        Add(box);
    }

    InLevelTest::ScreenManager overlays;
    VirtualButton lamp("lamp", "open", nullptr);
    VirtualButton door("door", "open", nullptr);
    lamp.SetBounds(10, 180, 90, 50);
    door.SetBounds(110, 180, 90, 50);
    overlays.AddChild(&lamp);
    overlays.AddChild(&door);
    // The door covers x 110 to 199 and y 180 to 229, so this point is inside it and to the right
    // of the lamp, which ends at x 99.
    overlays.MouseMove(150, 210);

    const MemoryImagePtr target = DrawScreen({ { &manager, 0 }, { &overlays, 1 } }, kWidth, kHeight);
    TestSupport::ExpectMatchesGolden(*target, "inlevel_buttons_golden.png");

    // The managers hold plain pointers and are destroyed after the widgets, since they are
    // declared earlier, so every child is taken out first.
    overlays.RemoveChild(&lamp);
    overlays.RemoveChild(&door);
    for (const auto& w : widgets)
        manager.RemoveChild(w.get());
}

} // namespace

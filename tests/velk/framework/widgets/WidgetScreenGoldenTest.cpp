/*
 * Draws real widgets through a WidgetManager into a memory image and compares the result with a
 * stored golden picture. Helpers paint the button, check box and slider images in code, so the
 * input pixels are fixed by the numbers here. Each test places its widgets, puts them into the
 * wanted hover, press, focus or selection state, and only then calls DrawScreen, which draws the
 * manager's widgets once. A change to a colour, position or state below therefore changes the
 * expected picture too.
 */
#include "platform/SysFontRasterizer.h"
#include "support/FontFixtures.h"
#include "support/GoldenImage.h"
#include "support/ImageFixtures.h"
#include "support/SolidFillRender.h"
#include "velk/framework/font/SysFont.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"
#include "velk/framework/widgets/ButtonWidget.h"
#include "velk/framework/widgets/Checkbox.h"
#include "velk/framework/widgets/EditWidget.h"
#include "velk/framework/widgets/ListWidget.h"
#include "velk/framework/widgets/ScrollbarWidget.h"
#include "velk/framework/widgets/Slider2.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using TestSupport::MemoryImagePtr;

// Packs an opaque pixel with alpha on top, then red, green and blue. The clamp lets Bevel
// overshoot: a blue of 210 + 90 = 300 becomes 255 instead of spilling into the green byte.
std::uint32_t Rgb(int r, int g, int b)
{
    return 0xFF000000u | std::uint32_t(std::clamp(r, 0, 255)) << 16
        | std::uint32_t(std::clamp(g, 0, 255)) << 8 | std::uint32_t(std::clamp(b, 0, 255));
}

// A raised box: a vertical gradient from top to bottom, a light top-left edge and a dark
// bottom-right edge.
MemoryImagePtr Bevel(int w, int h, int r, int g, int b)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Runs from +30 in the top row to -30 in the bottom one: with h = 24, row 11 gets 30 -
            // 660 / 23 = 2. The max keeps a picture one row high from dividing by zero.
            const int shade = 30 - 60 * y / std::max(h - 1, 1);
            std::uint32_t p = Rgb(r + shade, g + shade, b + shade);
            if (x == 0 || y == 0)
                p = Rgb(r + 90, g + 90, b + 90);
            // Tested after the light edge, so the dark colour wins in the top-right and
            // bottom-left corners, where both conditions hold.
            if (x == w - 1 || y == h - 1)
                p = Rgb(r / 3, g / 3, b / 3);
            pixels.push_back(p);
        }
    }
    return TestSupport::MakeImage(w, h, pixels);
}

// A check box face; with a tick when checked.
MemoryImagePtr Box(bool checked)
{
    std::vector<std::uint32_t> pixels(16 * 16, Rgb(240, 240, 230));
    for (int i = 0; i < 16; ++i) {
        for (int edge : { 0, 15 }) {
            // The first index walks along row 0 or 15, the second down column 0 or 15, which
            // together give a frame one pixel wide.
            pixels[std::size_t(edge * 16 + i)] = Rgb(40, 40, 40);
            pixels[std::size_t(i * 16 + edge)] = Rgb(40, 40, 40);
        }
    }
    if (checked) {
        // The short stroke falls from column 3, row 8 to column 6, row 11. Each step also paints
        // the pixel below, so the stroke is two pixels thick.
        for (int i = 0; i < 4; ++i)
            pixels[std::size_t((8 + i) * 16 + 3 + i)] = pixels[std::size_t((9 + i) * 16 + 3 + i)]
                = Rgb(20, 140, 40);
        // The long stroke rises from column 6, row 10 to column 12, row 4, and joins the short one
        // in column 6.
        for (int i = 0; i < 7; ++i)
            pixels[std::size_t((10 - i) * 16 + 6 + i)] = pixels[std::size_t((11 - i) * 16 + 6 + i)]
                = Rgb(20, 140, 40);
    }
    return TestSupport::MakeImage(16, 16, pixels);
}

// A track in thirds of 10: a left cap, a middle with a groove, a right cap (transparent corners).
MemoryImagePtr Track()
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 30; ++x) {
            // Cuts a 2 × 2 block out of each corner: columns 0, 1, 28 and 29 in rows 0, 1, 6 and
            // 7.
            const bool corner = (x < 2 || x > 27) && (y < 2 || y > 5);
            const bool groove = y >= 3 && y <= 4 && x >= 4 && x <= 25;
            pixels.push_back(corner ? 0u : groove ? Rgb(30, 30, 40) : Rgb(150, 160, 180));
        }
    }
    return TestSupport::MakeImage(30, 8, pixels);
}

// The manager's widgets drawn by Render over a slate background.
template <class Render> MemoryImagePtr DrawScreen(Fw::WidgetManager& manager, int width, int height)
{
    MemoryImagePtr target = TestSupport::MakeFilled(width, height, 0);
    Render renderer(*target);
    // The slate is written straight into the pixels and the lock released before drawing starts,
    // so the widgets land on the background and not on the zero fill.
    std::uint32_t* bits = target->LockBits(false);
    std::fill(bits, bits + width * height, Rgb(43, 58, 74));
    target->UnlockBits();
    Graphics g(&renderer);
    manager.DrawWidgets(g);
    return target;
}

// Buttons in the four looks (normal, hovered, pressed, disabled) with captions, two check boxes,
// a slider and a volume slider, drawn through the widget manager by the software renderer.
TEST(WidgetScreenGoldenTest, ButtonsCheckBoxesAndSlidersMatchTheExpectedPicture)
{
    constexpr int kWidth = 300;
    constexpr int kHeight = 110;
    TestSupport::TestRenderImages renderImages;
    boost::intrusive_ptr<Fw::SysFont> font(
        new Fw::SysFont("DejaVu Sans", 11, Plat::kCharsetAnsi, false, false, false));

    // The faces have the same 64 × 24 size as the button bounds set below.
    MemoryImagePtr normal = Bevel(64, 24, 50, 90, 160);
    MemoryImagePtr over = Bevel(64, 24, 80, 130, 210);
    MemoryImagePtr down = Bevel(64, 24, 30, 60, 120);
    MemoryImagePtr disabled = Bevel(64, 24, 100, 100, 100);
    MemoryImagePtr unchecked = Box(false);
    MemoryImagePtr checked = Box(true);
    MemoryImagePtr track = Track();
    MemoryImagePtr thumb = Bevel(10, 16, 200, 200, 210);

    Fw::WidgetManager manager(nullptr);
    // Both rectangles are equal, so mouse positions can be given in the same coordinates as the
    // widget bounds.
    manager.SetMouseMapping({ 0, 0, kWidth, kHeight }, { 0, 0, kWidth, kHeight });
    std::vector<std::unique_ptr<Fw::ButtonWidget>> buttons;
    const char* labels[4] = { "Play", "Options", "Credits", "Quit" };
    for (int i = 0; i < 4; ++i) {
        auto button = std::make_unique<Fw::ButtonWidget>(i, nullptr);
        button->mNormalImage = normal;
        button->mOverImage = over;
        button->mDownImage = down;
        button->mDisabledImage = disabled;
        button->mLabel = labels[i];
        button->SetFont(font.get());
        button->SetColor(1, Tesk::Color::White);
        button->SetColor(2, Tesk::Color(255, 230, 120, 255));
        button->SetColor(3, Tesk::Color(190, 190, 190, 255));
        // A step of 72 leaves gaps of 8 between buttons 64 wide: they start at 10, 82, 154 and
        // 226, and the last ends at 290, inside the 300 of the picture.
        button->SetBounds(10 + 72 * i, 10, 64, 24);
        // The manager is handed a bare pointer while the vector owns the button, so the vector has
        // to live until the drawing is done.
        manager.AddChild(button.get());
        buttons.push_back(std::move(button));
    }
    Fw::Checkbox off(unchecked, checked, 10, nullptr);
    Fw::Checkbox on(unchecked, checked, 11, nullptr);
    off.SetBounds(10, 50, 16, 16);
    on.SetBounds(34, 50, 16, 16);
    on.SetChecked(true, false);
    Fw::Slider slider(track.get(), thumb.get(), 12, nullptr);
    slider.SetBounds(70, 48, 120, 20);
    slider.SetValue(0.25f);
    Fw::Slider2 volume(track.get(), thumb.get(), 13, 6, 6, nullptr);
    volume.SetBounds(70, 78, 120, 24);
    volume.SetValueNotify(0.6f);
    // The list type is spelled out because the addresses have different pointer types, from which
    // no common element type could be deduced.
    for (Fw::Widget* w : std::initializer_list<Fw::Widget*> { &off, &on, &slider, &volume })
        manager.AddChild(w);

    // The second button under the mouse, the third held down, the fourth disabled.
    manager.MouseMove(90, 20);
    // The mouse at x = 90 is over the second button, which spans 82 to 145. One mouse cannot hold
    // the third as well, so its flags are set directly.
    buttons[2]->mPressed = true;
    buttons[2]->mHovered = true;
    buttons[3]->SetDisabled(true);

    MemoryImagePtr target = DrawScreen<Fw::MemoryImageRender>(manager, kWidth, kHeight);
    TestSupport::ExpectMatchesGolden(*target, "widgets_golden.png");
}

// A list scrolled by its bar, with a selected, a hovered, a coloured and a wrapped line, above an
// edit field holding a name with a selection.
TEST(WidgetScreenGoldenTest, ListWithScrollBarAndEditFieldWithSelectionMatchTheExpectedPicture)
{
    constexpr int kWidth = 200;
    constexpr int kHeight = 170;
    TestSupport::TestRenderImages renderImages;
    boost::intrusive_ptr<Fw::SysFont> font(
        new Fw::SysFont("DejaVu Sans", 11, Plat::kCharsetAnsi, false, false, false));

    Fw::WidgetManager manager(nullptr);
    manager.SetMouseMapping({ 0, 0, kWidth, kHeight }, { 0, 0, kWidth, kHeight });
    Fw::ListWidget list(37, font.get(), nullptr);
    Fw::ScrollbarWidget bar(-11, nullptr);
    bar.SetBounds(0, 0, 15, 15);
    list.SetBounds(10, 10, 180, 112);
    list.SetScrollbar(&bar, false, true);
    for (int i = 0; i < 12; ++i)
        list.AddLine("Player " + std::to_string(i + 1), false);
    // Lines count from 0, so index 5 is the one added as "Player 6".
    list.SetLine(5, "Player 6 has a name long enough to wrap");
    list.SetLineColor(6, Tesk::Color(160, 40, 40, 255));
    manager.AddChild(&list);
    bar.SetValue(2);
    list.SetSelected(3);
    manager.MouseMove(40, 10 + 4 + 2 * list.mItemHeight + 3); // over the third row: line 4

    Fw::EditWidget edit(38, nullptr);
    edit.SetFont(font.get());
    edit.SetBounds(10, 134, 180, 24);
    edit.SetText("Ann Smith", true);
    // Set after the text: positions 4 to 9 of "Ann Smith" select "Smith", with the caret at the
    // end of the nine characters.
    edit.mAnchor = 4;
    edit.mCaret = 9;
    manager.AddChild(&edit);
    manager.SetFocusWidget(&edit);

    MemoryImagePtr target = DrawScreen<TestSupport::SolidFillRender>(manager, kWidth, kHeight);
    TestSupport::ExpectMatchesGolden(*target, "edit_list_golden.png");
    // Both widgets are declared after the manager and so destroyed before it; they are taken out
    // while all three still exist.
    manager.RemoveChild(&edit);
    manager.RemoveChild(&list);
}

} // namespace

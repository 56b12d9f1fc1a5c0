#include "ScenePictures.h"

#include "ArtCanvas.h"

namespace Mkart {

namespace {

using namespace Palette;

// A mesh bag hanging from a hoop whose left end is (x, y), w wide and h deep: the hoop, then
// strings down and across, narrowing to the bottom.
void MeshBag(ArtCanvas& canvas, double x, double y, double w, double h)
{
    cairo_t* cr = canvas.Cr();
    cairo_set_line_width(cr, 1.5);
    canvas.SetColour(Paper, 0.8);
    for (int i = 0; i <= 6; ++i) {
        const double top = x + w * i / 6;
        cairo_move_to(cr, top, y);
        cairo_line_to(cr, x + w * 0.25 + w * 0.5 * i / 6, y + h);
    }
    for (int k = 1; k <= 5; ++k) {
        const double inset = w * 0.25 * k / 5;
        cairo_move_to(cr, x + inset, y + h * k / 5);
        cairo_line_to(cr, x + w - inset, y + h * k / 5);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 4);
    canvas.SetColour(Brass);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    cairo_stroke(cr);
}

// A wooden pole from (x0, y0) to (x1, y1).
void Pole(ArtCanvas& canvas, double x0, double y0, double x1, double y1, double width)
{
    cairo_t* cr = canvas.Cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width);
    canvas.SetColour(WoodMid);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

} // namespace

bool DrawNet(const std::string& path)
{
    // The pole leans from the upper left down to the hoop, the bag hangs below it.
    ArtCanvas canvas(120, 300);
    Pole(canvas, 20, 8, 66, 210, 8);
    MeshBag(canvas, 36, 210, 70, 84);
    return canvas.WritePng(path);
}

bool DrawNetCarried(const std::string& path)
{
    // Held short by the pole, the hoop forward under the pointer.
    ArtCanvas canvas(96, 96);
    Pole(canvas, 86, 6, 56, 40, 6);
    MeshBag(canvas, 16, 40, 56, 50);
    return canvas.WritePng(path);
}

bool DrawNetWithKey(const std::string& path)
{
    // The bag closed round the key that it lifts, its pole standing up out of the water.
    ArtCanvas canvas(120, 160);
    Pole(canvas, 60, 4, 60, 70, 8);
    FloatingKey(canvas, 56, 112, 0.7);
    MeshBag(canvas, 15, 70, 90, 84);
    return canvas.WritePng(path);
}

} // namespace Mkart

#pragma once

#include "velk/core/Color.h"
#include "velk/core/Geometry.h"
#include "velk/framework/image/Image.h"

#include <array>
#include <string>
#include <vector>

class Graphics;

namespace Fw {
class Font;
class ResourceManager;
} // namespace Fw

// The nine images of a box frame, in the order left/centre/right of the top row, the middle row
// and the bottom row. The corners are drawn as they are, the edges and the centre stretched.
enum BorderPiece { BorderLT, BorderCT, BorderRT, BorderLC, BorderCC, BorderRC, BorderLB, BorderCB, BorderRB };
using TextBoxBorders = std::array<Fw::Image*, 9>;

// How the lines of a box are placed in it.
enum TextBoxAlignment {
    TextBoxLeft = 0,
    TextBoxRight = 1,
    TextBoxCentred = 2,
    // Wrapped lines stretched to the widest line, drawn from the left; any other value also draws
    // from the left.
    TextBoxJustified = 3,
};

// Makes one text-box image: the text (word-wrapped to a width when one is given) in a frame of
// nine images, with an optional picture under the text. It borrows the frame images and the font;
// they must outlive it. Lives for one box; main thread.
class InfoWindowCreator {
public:
    // Boxes larger than this on either side are cut to it (and reported): the logical screen is
    // 1024 x 768, so only a runaway text gets there.
    static constexpr int kMaxBoxSide = 4096;

    // A null image counts as one of size 0 x 0.
    void SetBorders(const TextBoxBorders& borders) { mBorders = borders; }
    // The font of that id; throws Fw::ResourceManagerException ("Font resource not found: <id>")
    // when the manager does not have it. False when it is declared but not loaded.
    bool SetFont(Fw::ResourceManager& resources, const std::string& fontId);
    void SetFont(Fw::Font* font) { mFont = font; }

    // Render with the picture at picturePath (none when the path is empty or names no image).
    Fw::ImagePtr CreateImage(const std::string& text, const Tesk::Color& color,
        const std::string& picturePath, float width, int alignment);
    // The box of text in color. A width other than 0 wraps the text's paragraphs to that many pixels
    // (justified for TextBoxJustified); otherwise only the text's own newline bytes break lines.
    Fw::ImagePtr Render(
        const std::string& text, const Tesk::Color& color, Fw::Image* picture, float width, int alignment);
    // The box of the text as it is laid out: a new renderer image of the frame around the lines,
    // with the picture's first cel centred at the bottom of the inner area.
    Fw::ImagePtr RenderImage(
        const std::string& text, const Tesk::Color& color, Fw::Image* picture, int alignment);

private:
    int PieceWidth(BorderPiece piece) const;
    int PieceHeight(BorderPiece piece) const;
    // The frame's nine images around the inner rectangle of a W x H image.
    void DrawFrame(Graphics& g, int w, int h) const;

    TextBoxBorders mBorders {};
    Fw::Font* mFont = nullptr;
};

// The lines stacked from the top of rect, each placed by the alignment (TextBoxRight flush right,
// TextBoxCentred centred, else from the left), one line step apart, in the context's font and
// colour. Colour escapes do not count in a line's width.
void DrawTextLines(
    Graphics& g, const std::vector<std::string>& lines, const Fw::TRect<int>& rect, int alignment);

// The step between the lines of a box: FontLineHeight plus the font's vertical padding.
int TextBoxLineStep(const Fw::Font* font);

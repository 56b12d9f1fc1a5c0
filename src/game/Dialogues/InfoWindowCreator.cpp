/*
 * Builds a text box as one image: a frame of nine pieces, coloured text lines and, below them, an
 * optional picture. CreateImage loads the picture and Render wraps the text to the asked width;
 * RenderImage then measures the lines, sizes the image and draws into it. Measuring and drawing
 * both take their line step from TextBoxLineStep, and the inner area must be derived from the same
 * border pieces in both, or text and picture no longer fit the frame. SetFont comes before these
 * calls, since the font decides widths and heights.
 */
#include "game/Dialogues/InfoWindowCreator.h"

#include "game/App/ImageLoader.h"
#include "game/Dialogues/ColoredText.h"
#include "game/Dialogues/TextWrapping.h"
#include "velk/core/Debug.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"
#include "velk/framework/resources/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// The wrap width in whole pixels (truncated); 0, which wraps nothing, for a width that is not a
// number or lies beyond any box.
int WrapWidth(float width)
{
    // Checked before the cast, because converting a float that does not fit an int is undefined
    // behaviour.
    if (!std::isfinite(width) || std::fabs(width) > 1e9f) {
        return 0;
    }
    return static_cast<int>(width);
}

// A new renderer image of the application's image factory, as a memory image that the software
// renderer can draw into.
boost::intrusive_ptr<Fw::MemoryImage> NewBoxImage()
{
    Velk::RenderImageFactory* factory = Velk::RenderImageFactory::Instance();
    Fw::ImagePtr image = factory != nullptr ? factory->CreateImage() : nullptr;
    if (auto* memory = dynamic_cast<Fw::MemoryImage*>(image.get())) {
        // The returned pointer takes its own reference before the local one is released, so the
        // image survives the return.
        return memory;
    }
    return new Fw::DDImage;
}

// Cuts a side of the box to kMaxBoxSide; the report names the text by its first words.
int LimitSide(long long side, const char* which, std::string_view text)
{
    // Sides arrive as long long so that a text with very many lines cannot overflow before it is
    // cut. A negative side becomes 0.
    if (side <= InfoWindowCreator::kMaxBoxSide) {
        return static_cast<int>(std::max(side, 0LL));
    }
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Text box " << side << " pixels " << which << ", cut to "
                            << InfoWindowCreator::kMaxBoxSide << ": \"" << text.substr(0, 60) << "\"\n";
    return InfoWindowCreator::kMaxBoxSide;
}

} // namespace

int TextBoxLineStep(const Fw::Font* font)
{
    return font != nullptr ? FontLineHeight(font) + font->mVertPadding : 0;
}

bool InfoWindowCreator::SetFont(Fw::ResourceManager& resources, const std::string& fontId)
{
    // When the font is not found this throws, and the font set earlier stays in place.
    mFont = resources.GetFontOrThrow(fontId);
    return mFont != nullptr;
}

Fw::ImagePtr InfoWindowCreator::CreateImage(const std::string& text, const Tesk::Color& color,
    const std::string& picturePath, float width, int alignment)
{
    Fw::ImagePtr picture;
    if (ImageLoader* images = ImageLoader::Get()) {
        picture = images->LoadImage(picturePath, false);
    }
    // A picture that fails to load costs only the picture: the box is still made. An empty path
    // means none was wanted and is not reported.
    if (!picturePath.empty() && picture == nullptr) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "Text box picture \"" << picturePath << "\" does not load: \""
                                << std::string_view(text).substr(0, 60) << "\" shows without it\n";
    }
    return Render(text, color, picture.get(), width, alignment);
}

Fw::ImagePtr InfoWindowCreator::Render(
    const std::string& text, const Tesk::Color& color, Fw::Image* picture, float width, int alignment)
{
    // Width 0 keeps the text's own line breaks. Any other width splits it into paragraphs and
    // words and wraps them anew; justifying is passed to that wrapping alone, so it has no effect
    // at width 0.
    if (width == 0) {
        return RenderImage(text, color, picture, alignment);
    }
    const std::vector<std::vector<std::string>> words
        = SplitParagraphsIntoWords(SplitColoredText(text, "\n", false, false), " ", true);
    return RenderImage(WrapParagraphs(words, mFont, WrapWidth(width), alignment == TextBoxJustified), color,
        picture, alignment);
}

Fw::ImagePtr InfoWindowCreator::RenderImage(
    const std::string& text, const Tesk::Color& color, Fw::Image* picture, int alignment)
{
    const int step = TextBoxLineStep(mFont);
    long long lineCount = 0;
    int innerWidth = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // For the last line end is npos; the count is then far too large and substr clamps it to
        // the end of the text. An empty text still counts as one line.
        const std::string_view line = std::string_view(text).substr(start, end - start);
        innerWidth = std::max(innerWidth, MeasureColoredText(mFont, line));
        ++lineCount;
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    // Only the height of one row of cels is added, and a row count below 1 is taken as 1 to avoid
    // dividing by zero.
    const int celHeight = picture != nullptr ? picture->GetHeight() / std::max<int>(picture->mRows, 1) : 0;
    // The padding after the last line is taken off again. With borders of 10 and 10, three lines
    // of step 20, padding 4 and a picture 30 high: 20 + 60 - 4 + 30 = 106.
    const long long height = static_cast<long long>(PieceHeight(BorderLT)) + PieceHeight(BorderLB)
        + lineCount * step - (mFont != nullptr ? mFont->mVertPadding : 0) + celHeight;
    const int w = LimitSide(
        static_cast<long long>(PieceWidth(BorderLT)) + PieceWidth(BorderRT) + innerWidth, "wide", text);
    const int h = LimitSide(height, "high", text);

    boost::intrusive_ptr<Fw::MemoryImage> image = NewBoxImage();
    image->Create(w, h);
    // With a side of 0 there is nothing to draw on, so the image goes back as created.
    if (w == 0 || h == 0) {
        return image;
    }
    {
        Fw::MemoryImageRender renderer(*image);
        Graphics g(&renderer);
        DrawFrame(g, w, h);
        g.SetColor(color);
        g.SetFont(mFont);
        const int innerHeight = h - PieceHeight(BorderLB) - PieceHeight(BorderLT);
        const Fw::TRect<int> inner(PieceWidth(BorderLT), PieceHeight(BorderLT),
            w - PieceWidth(BorderRT) - PieceWidth(BorderLT), innerHeight);
        DrawTextLines(g, SplitColoredText(text, "\n", false, true), inner, alignment);
        if (picture != nullptr) {
            g.SetColor(Tesk::Color::White);
            const Fw::Image::CelRect cel = picture->GetCelRect(0);
            // The picture is centred across the box and ends at the bottom border. In the example
            // of 106 the inner height is 86, so its centre is at 10 + 86 - 15 = 81 and it covers
            // 66 to 96, starting right where the last text line ends.
            g.DrawImagePart(picture, w / 2, PieceHeight(BorderLT) + innerHeight - celHeight / 2,
                Fw::TRect<int>(cel.x, cel.y, cel.w, cel.h), true);
        }
    }
    image->CheckAlpha();
    return image;
}

int InfoWindowCreator::PieceWidth(BorderPiece piece) const
{
    // A missing piece counts as 0, so the layout closes up around it.
    return mBorders[piece] != nullptr ? mBorders[piece]->GetWidth() : 0;
}

int InfoWindowCreator::PieceHeight(BorderPiece piece) const
{
    return mBorders[piece] != nullptr ? mBorders[piece]->GetHeight() : 0;
}

void InfoWindowCreator::DrawFrame(Graphics& g, int w, int h) const
{
    // Margins come from three corners only: left and top from BorderLT, right from BorderRT,
    // bottom from BorderLB. The edges are stretched to these, but BorderRB is drawn at its own
    // size and fits only if it matches BorderRT's width and BorderLB's height.
    const int left = PieceWidth(BorderLT);
    const int right = PieceWidth(BorderRT);
    const int top = PieceHeight(BorderLT);
    const int bottom = PieceHeight(BorderLB);
    const int middleWidth = w - right - left;
    const int middleHeight = h - bottom - top;
    auto stretched = [&g](Fw::Image* image, int x, int y, int width, int height) {
        // The middle is 0 wide when the text has no width, and the stretched pieces there are then
        // left out.
        if (image != nullptr && width > 0 && height > 0) {
            g.DrawImageStretched(image, x, y, width, height);
        }
    };
    g.DrawImage(mBorders[BorderLT], 0, 0);
    stretched(mBorders[BorderCT], left, 0, middleWidth, top);
    g.DrawImage(mBorders[BorderRT], w - right, 0);
    stretched(mBorders[BorderLC], 0, top, left, middleHeight);
    stretched(mBorders[BorderCC], left, top, middleWidth, middleHeight);
    stretched(mBorders[BorderRC], w - right, top, right, middleHeight);
    g.DrawImage(mBorders[BorderLB], 0, h - bottom);
    stretched(mBorders[BorderCB], left, h - bottom, middleWidth, bottom);
    g.DrawImage(mBorders[BorderRB], w - right, h - bottom);
}

void DrawTextLines(
    Graphics& g, const std::vector<std::string>& lines, const Fw::TRect<int>& rect, int alignment)
{
    const int step = TextBoxLineStep(g.GetFont());
    int y = rect.mY;
    for (const std::string& line : lines) {
        // Tests the top of the line, so a line that starts inside is drawn even if it reaches
        // below the area.
        if (y >= rect.mY + rect.mHeight) {
            break; // only a box cut to its largest size has lines below its inner area
        }
        const int lineWidth = MeasureColoredText(g.GetFont(), line);
        int x = rect.mX;
        if (alignment == TextBoxRight) {
            x += rect.mWidth - lineWidth;
        } else if (alignment == TextBoxCentred) {
            x += (rect.mWidth - lineWidth) / 2;
        }
        DrawStringAligned(g, Fw::TRect<int>(x, y, rect.mWidth, rect.mHeight), line.c_str(), step, -1);
        y += step;
    }
}

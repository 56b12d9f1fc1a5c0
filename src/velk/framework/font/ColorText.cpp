/*
 * Draws and measures text with the font, colour, clip and draw mode of a Graphics context. The
 * plain string calls hand the text to the font in one go; DrawTextLine draws one line in segments,
 * cut at '^' codes and ended by a line break. DrawTextBlock measures its lines first to place the
 * block, then walks the same text again and draws each line through DrawTextLine. The context's
 * colour is the state that carries a colour code from one line to the next.
 */
#include "velk/framework/font/ColorText.h"

#include "velk/core/IntClamp.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/font/TextLayout.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/RenderInterface.h"

#include <algorithm>
#include <cstring>

namespace {

// Applies the context for one text call: pushes its clip and sets the renderer's colour and
// mode to the context's; puts the renderer's colour and mode back at the end of the scope.
class AppliedContext {
public:
    explicit AppliedContext(Graphics& graphics)
        : mRenderer(*graphics.GetRenderer())
        , mColor(mRenderer.mDrawState.color)
        , mDrawMode(mRenderer.mDrawState.drawMode)
    {
        graphics.PushClipToRender();
        mRenderer.mDrawState.color = graphics.GetColor();
        mRenderer.mDrawState.drawMode = graphics.GetDrawMode();
    }
    ~AppliedContext()
    {
        // Colour codes overwrite the renderer's colour while a line is drawn, so without this the
        // last code would tint whatever is drawn next.
        mRenderer.mDrawState.color = mColor;
        mRenderer.mDrawState.drawMode = mDrawMode;
    }
    AppliedContext(const AppliedContext&) = delete;
    AppliedContext& operator=(const AppliedContext&) = delete;

    Velk::RenderInterface& Renderer() const { return mRenderer; }

private:
    // Must stay the first member: the initialisers of the two saved values read through it.
    Velk::RenderInterface& mRenderer;
    Tesk::Color mColor;
    int mDrawMode;
};

bool HasAt(const char* text, std::size_t size, std::size_t position, const char* word)
{
    const std::size_t n = std::strlen(word);
    // The position is compared first because size - position is unsigned and would wrap round for
    // a position past the end.
    return position <= size && size - position >= n && std::memcmp(text + position, word, n) == 0;
}

} // namespace

void DrawString(Graphics& graphics, const char* text, float x, float y)
{
    DrawString(graphics, text, -1, x, y);
}

void DrawString(Graphics& graphics, const char* text, int length, float x, float y)
{
    Fw::Font* font = graphics.GetFont();
    if (!font)
        return;
    AppliedContext context(graphics);
    // The float position goes into a translation and the font draws at 0, 0; DrawStringAtPoint
    // passes its integer point straight to the font instead.
    context.Renderer().PushTranslation(x, y);
    font->DrawString(context.Renderer(), text, length, 0, 0, nullptr);
    context.Renderer().PopTransform();
}

void DrawStringAtPoint(Graphics& graphics, const char* text, const Fw::TPoint<int>& point)
{
    Fw::Font* font = graphics.GetFont();
    if (!font)
        return;
    AppliedContext context(graphics);
    font->DrawString(context.Renderer(), text, -1, point.mX, point.mY, nullptr);
}

int DrawTextLine(Graphics& graphics, const char* text, int length, const Fw::TPoint<int>& position, int flags,
    std::uint32_t defaultColour, int* limitEnd)
{
    Fw::Font* font = graphics.GetFont();
    if (!font)
        return 0;
    const Tesk::Color fallback = defaultColour == 0 ? graphics.GetColor() : Tesk::Color(defaultColour);
    const std::size_t size = Fw::TextLength(text, length);

    // Goes in as the width limit (-1 when the caller gives none) and comes back as the number of
    // characters that belong to this line, which bounds the drawing below.
    int end = limitEnd ? *limitEnd : -1;
    const int width = MeasureTextLine(font, text, int(size), flags, &end);
    if (limitEnd)
        *limitEnd = end;
    if (flags & TextMeasureOnly)
        return width;

    // Positions and font metrics are arbitrary ints (content and callers give them): the
    // placement is summed in 64 bits and saturates.
    const std::int64_t x
        = std::int64_t(position.mX) - std::int64_t(width) * kTextAlignFactor[flags & TextAlignMask] / 2;
    std::int64_t y = position.mY;
    // Turns y into a baseline. With ascent 12, height 16 and padding 2, bottom adds -4, top adds
    // 14, and no vertical flag adds 5, halfway between the two. Bottom wins if several flags are
    // set.
    if (flags & TextBottom)
        y += std::int64_t(font->mAscent) - font->mHeight;
    else if (flags & TextTop)
        y += std::int64_t(font->mVertPadding) + font->mAscent;
    else if (!(flags & TextBaseline))
        y += (2 * std::int64_t(font->mAscent) - font->mHeight + font->mVertPadding) / 2;

    AppliedContext context(graphics);
    Velk::RenderInterface& renderer = context.Renderer();
    const std::size_t stop = std::size_t(end);
    std::int64_t advance = 0;
    int previous = 0;
    // Each segment starts where the previous one ended, and previous hands the font the character
    // before it, so that a cut at a code does not break the run.
    auto draw = [&](std::size_t from, std::size_t to) {
        if (to > from)
            advance += font->DrawString(
                renderer, text + from, int(to - from), ClampToInt(x + advance), ClampToInt(y), &previous);
    };

    std::size_t segment = 0; // start of the text not drawn yet
    std::size_t rest = stop; // end of the text after the last code
    std::size_t i = 0;
    while (i + 1 < stop) {
        const char c = text[i];
        const char next = text[i + 1];
        if (c == '^') {
            if (next == '^') {
                // Draws up to and including the first '^' and skips the second: "a^^b" shows as
                // "a^b".
                draw(segment, i + 1);
                i += 2;
            } else if (next == '!' && HasAt(text, stop, i + 2, "tab")) {
                draw(segment, i);
                advance += font->TabWidth();
                previous = ' ';
                i += 6;
            } else if (next == '!') {
                draw(segment, i);
                i += 7;
            } else {
                draw(segment, i);
                Tesk::Color colour;
                ParseColorCode(text + i + 1, stop - (i + 1), colour, fallback);
                // Set in both places: the renderer's colour serves the rest of this line, while
                // the context's outlives AppliedContext and so colours the next line of a block.
                renderer.mDrawState.color = colour;
                graphics.SetColor(colour);
                i += 8;
            }
            // A code cut short by the end of the line moves i past stop, so the start of the next
            // segment is capped.
            segment = std::min(i, stop);
            continue;
        }
        if ((c == '\r' && next == '\n') || c == '\n' || (c == '\\' && next == 'n')) {
            rest = i;
            break;
        }
        ++i;
    }
    // The loop above needs two characters and never tests the last one as a break, so the '\n' of
    // "ab\n" is still here and is trimmed before drawing.
    while (rest > segment && (text[rest - 1] == '\n' || text[rest - 1] == '\r'))
        --rest;
    draw(segment, rest);
    return width;
}

Fw::TRect<int> DrawTextBlock(Graphics& graphics, const char* text, int length,
    const Fw::TPoint<int>& position, int flags, int wrapWidth, const Transform2D& transform, int lineSpacing)
{
    Fw::Font* font = graphics.GetFont();
    if (!font)
        return {};
    const std::size_t size = Fw::TextLength(text, length);

    int lines = 0;
    int widest = 0;
    // Counts the lines and finds the widest. A line that takes no characters still advances by
    // one, otherwise a wrap width too narrow for a character would loop forever.
    for (std::size_t start = 0; start < size;) {
        int end = wrapWidth;
        widest = std::max(widest, MeasureTextLine(font, text + start, int(size - start), flags, &end));
        ++lines;
        start += std::size_t(std::max(end, 1));
    }

    if (lineSpacing == -1)
        lineSpacing = ClampToInt(std::int64_t(font->mHeight) + font->mVertPadding + font->mLineSpacing);
    const std::int64_t height = std::int64_t(lines) * lineSpacing;
    // Only the distance between the first and last line is shared out, as DrawTextLine aligns each
    // line itself. Three lines at spacing 20 with factor 1 give -20, which puts the middle line on
    // the position.
    const int top = ClampToInt(-((height - lineSpacing) * kTextAlignFactor[(flags >> 2) & 3] / 2));

    if (!(flags & TextMeasureOnly)) {
        graphics.PushClipToRender();
        Velk::RenderInterface& renderer = *graphics.GetRenderer();
        renderer.PushTransform(transform);
        // Lines may leave the context's colour changed, so the starting one is kept to be put back
        // after the last line and is passed to each line as the fallback for its codes.
        const Tesk::Color colour = graphics.GetColor();
        const std::uint32_t packed = Velk::PackColor(colour);
        std::size_t start = 0;
        for (int k = 0; k < lines && start < size; ++k) {
            int end = wrapWidth;
            const int lineY = ClampToInt(std::int64_t(position.mY) + top + std::int64_t(k) * lineSpacing);
            DrawTextLine(graphics, text + start, int(size - start), Fw::TPoint<int>(position.mX, lineY),
                flags, packed, &end);
            // Must step exactly as the measuring loop does, or the lines drawn would not match the
            // count and height.
            start += std::size_t(std::max(end, 1));
        }
        graphics.SetColor(colour);
        renderer.PopTransform();
    }
    // The top is relative to the given position, and the left edge is 0 whatever the alignment.
    return { 0, top, widest, ClampToInt(height) };
}

int DrawTextWrapped(
    Graphics& graphics, const char* text, const Fw::TPoint<int>& position, int flags, int wrapWidth)
{
    return DrawTextBlock(graphics, text, -1, position, flags, wrapWidth, Transform2D(), -1).mHeight;
}

int DrawStringAligned(
    Graphics& graphics, const Fw::TRect<int>& rect, const char* text, int lineSpacing, int alignment)
{
    // The x passed on is the anchor that the alignment refers to: for a rectangle at 100, 50 wide,
    // it is 100 for left, 125 for centre and 150 for right. The rectangle's height is not used, so
    // long text runs below it.
    int flags = TextTop | TextAlignLeft;
    int x = rect.mX;
    if (alignment == 0) {
        flags = TextTop | TextAlignCentre;
        x = rect.mX + rect.mWidth / 2;
    } else if (alignment == 1) {
        flags = TextTop | TextAlignRight;
        x = rect.mX + rect.mWidth;
    }
    return DrawTextBlock(
        graphics, text, -1, Fw::TPoint<int>(x, rect.mY), flags, rect.mWidth, Transform2D(), lineSpacing)
        .mHeight;
}

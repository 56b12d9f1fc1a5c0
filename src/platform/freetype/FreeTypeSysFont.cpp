/*
 * Draws single-byte text through FreeType, with fontconfig choosing the font file.
 * CreateSysFontRasterizer asks MatchFace for a file and any synthetic bold or slant, opens it at
 * the wanted pixel height and hands library and face to a FreeTypeRasterizer, which owns them from
 * then on. That object works out its line metrics once, and its first measuring or drawing call
 * fills a table of 256 advances. Font lookups share one process-wide lock, while each rasterizer
 * has a lock of its own, because loading a glyph overwrites the face's single slot.
 */
#include "platform/SysFontRasterizer.h"
#include "platform/freetype/CodePages.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <optional>

namespace Plat {

namespace {

// Where the font package puts its regular sans-serif face: used when the font configuration
// answers nothing that loads.
constexpr const char* kFallbackFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Anti-aliased outlines with light hinting: vertical snapping only, so letter shapes keep their
// proportions at small sizes.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

// The font configuration is one process-wide object: its lookups are serialised by this lock.
std::mutex& FontConfigLock()
{
    static std::mutex lock;
    return lock;
}

// Loads the font configuration on first use and releases it at exit, so that the process ends
// with nothing of it left behind. Use only under FontConfigLock.
class FontConfigSession {
public:
    FontConfigSession() = default;
    FontConfigSession(const FontConfigSession&) = delete;
    FontConfigSession& operator=(const FontConfigSession&) = delete;
    ~FontConfigSession()
    {
        if (mLoaded)
            FcFini();
    }

    bool Ready()
    {
        // A failed FcInit leaves mLoaded false, so the next call tries again and the destructor
        // skips FcFini.
        if (!mLoaded)
            mLoaded = FcInit() == FcTrue;
        return mLoaded;
    }

private:
    bool mLoaded = false;
};

FontConfigSession& FontConfig()
{
    static FontConfigSession session;
    return session;
}

struct FaceChoice {
    std::string file;
    int index = 0;
    bool embolden = false; // the matched face is lighter than asked: embolden synthetically
    bool transformed = false; // the matched face is upright where italics were asked: slant it
    FT_Matrix matrix {};
};

// Describes the request as a pattern, lets fontconfig pick the nearest font and copies out what is
// needed to open it. Empty when fontconfig will not load, nothing matches or the match names no
// file.
std::optional<FaceChoice> MatchFace(const SysFontRequest& request)
{
    std::lock_guard<std::mutex> lock(FontConfigLock());
    if (!FontConfig().Ready())
        return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return std::nullopt;
    const auto* family = reinterpret_cast<const FcChar8*>(request.face.c_str());
    int chars = 0;
    int widest = 0;
    // FcUtf8Len serves as a check: it fails on malformed UTF-8, and such a name is left out like
    // an empty one, so that the other properties decide the match.
    if (!request.face.empty() && FcUtf8Len(family, int(request.face.size()), &chars, &widest))
        FcPatternAddString(pattern, FC_FAMILY, family);
    FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, double(request.pixelHeight));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions beforehand: the configuration's rules first, then
    // defaults for what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return std::nullopt;

    std::optional<FaceChoice> choice;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        choice.emplace();
        // The string belongs to match, so it is copied before that pattern is destroyed.
        choice->file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &choice->index);
        FcBool embolden = FcFalse;
        if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
            choice->embolden = embolden == FcTrue;
        FcMatrix* matrix = nullptr;
        if (FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix) {
            choice->transformed = true;
            // Doubles become FreeType's 16.16 fixed point: a slant of 0.2 in xy is stored as
            // 13107.
            choice->matrix.xx = FT_Fixed(std::lround(matrix->xx * 65536.0));
            choice->matrix.xy = FT_Fixed(std::lround(matrix->xy * 65536.0));
            choice->matrix.yx = FT_Fixed(std::lround(matrix->yx * 65536.0));
            choice->matrix.yy = FT_Fixed(std::lround(matrix->yy * 65536.0));
        }
    }
    FcPatternDestroy(match);
    return choice;
}

// Font units scaled to whole pixels, rounded up: a line is never shorter than its glyphs.
int ScaleUp(long units, int pixels, int unitsPerEm)
{
    if (unitsPerEm <= 0)
        return 0;
    return int(std::ceil(double(units) * pixels / unitsPerEm));
}

// Nearest whole pixel, keeping the sign: -130 units at 16 pixels and 2048 units per em are about
// -1.02, which gives -1.
int ScaleRound(long units, int pixels, int unitsPerEm)
{
    if (unitsPerEm <= 0)
        return 0;
    return int(std::lround(double(units) * pixels / unitsPerEm));
}

class FreeTypeRasterizer final : public SysFontRasterizer {
public:
    // Takes over library and face. The face must already have its pixel size, since the metrics
    // are scaled by its y_ppem.
    FreeTypeRasterizer(
        FT_Library library, FT_Face face, const SysFontRequest& request, const FaceChoice& choice)
        : mLibrary(library)
        , mFace(face)
        , mCharset(request.charset)
        , mUnderline(request.underline)
        , mEmbolden(choice.embolden)
    {
        if (choice.transformed)
            FT_Set_Transform(mFace, const_cast<FT_Matrix*>(&choice.matrix), nullptr);
        const int pixels = int(mFace->size->metrics.y_ppem);
        const int unitsPerEm = mFace->units_per_EM;
        long ascender = mFace->ascender;
        // FreeType gives the descender as negative below the baseline; it is turned into a
        // positive depth, as usWinDescent already is.
        long descender = -long(mFace->descender);
        // The Windows metrics of the face's OS/2 table, where present, are what a line holds.
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(mFace, FT_SFNT_OS2));
        // Version 0xFFFF is FreeType's mark for a missing table. A table with both values zero is
        // passed over too.
        if (os2 && os2->version != 0xFFFF && (os2->usWinAscent != 0 || os2->usWinDescent != 0)) {
            ascender = os2->usWinAscent;
            descender = os2->usWinDescent;
        }
        // With 1901 units up and 483 down at 16 pixels and 2048 units per em, the ascent is 15
        // (14.85) and the height 15 + 4 = 19.
        mMetrics.ascent = ScaleUp(ascender, pixels, unitsPerEm);
        mMetrics.height = mMetrics.ascent + ScaleUp(descender, pixels, unitsPerEm);
        // A position below the baseline is negative, so subtracting moves down: 15 - (-1) gives
        // row 16. The thickness is at least one pixel, or the line would vanish at small sizes.
        mUnderlineTop = mMetrics.ascent - ScaleRound(mFace->underline_position, pixels, unitsPerEm);
        mUnderlineThickness = std::max(1, ScaleRound(mFace->underline_thickness, pixels, unitsPerEm));
    }

    ~FreeTypeRasterizer() override
    {
        // The face goes first: FT_Done_FreeType destroys the faces still open in the library,
        // which would leave mFace dangling.
        FT_Done_Face(mFace);
        FT_Done_FreeType(mLibrary);
    }

    FreeTypeRasterizer(const FreeTypeRasterizer&) = delete;
    FreeTypeRasterizer& operator=(const FreeTypeRasterizer&) = delete;

    SysFontMetrics Metrics() const override { return mMetrics; }

    // Gives the width of the widest line in pixels. A CR LF pair counts as one break, as does
    // either byte alone, and the last line needs no break to count.
    int MeasureBytes(const unsigned char* text, std::size_t length) override
    {
        std::lock_guard<std::mutex> lock(mLock);
        PrepareAdvances();
        int widest = 0;
        int line = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned char c = text[i];
            if (c == '\r' || c == '\n') {
                if (c == '\r' && i + 1 < length && text[i + 1] == '\n')
                    ++i;
                widest = std::max(widest, line);
                line = 0;
                continue;
            }
            line += mAdvances[c];
        }
        return std::max(widest, line);
    }

    void DrawByte(unsigned char c, int x, int y, std::uint8_t* coverage, int width, int height) override
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Must come before LoadGlyph: filling the table loads other glyphs into the same slot.
        PrepareAdvances();
        if (!LoadGlyph(c) || FT_Render_Glyph(mFace->glyph, FT_RENDER_MODE_NORMAL) != 0)
            return;
        const FT_Bitmap& bitmap = mFace->glyph->bitmap;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const int left = x + mFace->glyph->bitmap_left;
            // bitmap_top counts upwards from the baseline: with y 0, ascent 15 and bitmap_top 12,
            // the glyph starts at row 3.
            const int top = y + mMetrics.ascent - mFace->glyph->bitmap_top;
            for (int row = 0; row < int(bitmap.rows); ++row) {
                const int ty = top + row;
                if (ty < 0 || ty >= height)
                    continue;
                // Rows are pitch bytes apart, which can be more than the bitmap's width.
                const unsigned char* source = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
                for (int col = 0; col < int(bitmap.width); ++col) {
                    const int tx = left + col;
                    if (tx < 0 || tx >= width)
                        continue;
                    std::uint8_t& target = coverage[std::size_t(ty) * std::size_t(width) + std::size_t(tx)];
                    // Keeps the stronger coverage where glyphs overlap: 80 drawn over 200 leaves
                    // 200.
                    target = std::max<std::uint8_t>(target, source[col]);
                }
            }
        }
        if (mUnderline) {
            for (int ty = y + mUnderlineTop; ty < y + mUnderlineTop + mUnderlineThickness; ++ty) {
                if (ty < 0 || ty >= height)
                    continue;
                // Spans the advance rather than the bitmap, so the line runs on under spaces and
                // between letters.
                for (int tx = std::max(x, 0); tx < std::min(x + mAdvances[c], width); ++tx)
                    coverage[std::size_t(ty) * std::size_t(width) + std::size_t(tx)] = 255;
            }
        }
    }

private:
    // Loads the glyph of byte c into the face's slot; false for characters the code page lacks.
    // A character the face lacks loads the face's missing-glyph box.
    bool LoadGlyph(unsigned char c)
    {
        const char32_t code = CharsetByteToUnicode(mCharset, c);
        if (code == 0)
            return false;
        if (FT_Load_Glyph(mFace, FT_Get_Char_Index(mFace, code), kLoadFlags) != 0)
            return false;
        if (mEmbolden)
            FT_GlyphSlot_Embolden(mFace->glyph);
        return true;
    }

    void PrepareAdvances()
    {
        if (mAdvancesReady)
            return;
        // Advances are in 1/64 pixel, and adding 32 rounds them: 461 (7.2 pixels) gives 7 and 480
        // (7.5) gives 8. Bytes that do not load take no width.
        for (int c = 0; c < 256; ++c)
            mAdvances[c]
                = LoadGlyph(static_cast<unsigned char>(c)) ? int((mFace->glyph->advance.x + 32) >> 6) : 0;
        mAdvancesReady = true;
    }

    FT_Library mLibrary;
    FT_Face mFace;
    const int mCharset;
    const bool mUnderline;
    const bool mEmbolden;
    SysFontMetrics mMetrics;
    int mUnderlineTop = 0; // below the cell's top
    int mUnderlineThickness = 1;
    std::mutex mLock; // guards the face, its glyph slot and the advances
    std::array<int, 256> mAdvances {};
    bool mAdvancesReady = false;
};

} // namespace

// Null when FreeType will not start, neither the matched nor the fallback face opens, or the size
// cannot be set; what was opened is released first.
std::unique_ptr<SysFontRasterizer> CreateSysFontRasterizer(const SysFontRequest& request)
{
    SysFontRequest sized = request;
    // A height of zero or less becomes 1, so that the match and the face get the same usable size.
    sized.pixelHeight = std::clamp(request.pixelHeight, 1, 4096);
    std::optional<FaceChoice> choice = MatchFace(sized);

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    FT_Face face = nullptr;
    if (!choice || FT_New_Face(library, choice->file.c_str(), choice->index, &face) != 0) {
        // Starts from a fresh choice, so that no index or slant of the failed match is applied to
        // the fallback. This face is regular, so bold is made synthetically.
        choice.emplace();
        choice->file = kFallbackFaceFile;
        choice->embolden = request.bold;
        if (FT_New_Face(library, kFallbackFaceFile, 0, &face) != 0) {
            FT_Done_FreeType(library);
            return nullptr;
        }
    }
    // A width of 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(sized.pixelHeight)) != 0) {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return nullptr;
    }
    return std::make_unique<FreeTypeRasterizer>(library, face, sized, *choice);
}

} // namespace Plat

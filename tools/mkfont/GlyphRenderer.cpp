/*
 * Renders characters of one face into 8-bit coverage bitmaps with whole-pixel metrics, using
 * FreeType. Open comes first: it creates the library and face handles that the other methods
 * share, and fixes the size and line metrics. Render copies each result out, because the next load
 * overwrites the face's single glyph slot.
 */
#include "GlyphRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Mkfont {

struct GlyphRenderer::FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

std::unique_ptr<GlyphRenderer> GlyphRenderer::Open(const std::string& file, int pixelSize, std::string& error)
{
    std::unique_ptr<GlyphRenderer> renderer(new GlyphRenderer());
    renderer->mFt = std::make_unique<FreeType>();
    FreeType& ft = *renderer->mFt;
    // On a failure from here on, the early return destroys the renderer, whose destructor releases
    // just the handles already set.
    if (FT_Init_FreeType(&ft.library) != 0) {
        error = "the font engine cannot start";
        return nullptr;
    }
    if (FT_New_Face(ft.library, file.c_str(), 0, &ft.face) != 0) {
        error = "cannot open the face file " + file;
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(pixelSize)) != 0) {
        error = "the face cannot be set to " + std::to_string(pixelSize) + " pixels";
        return nullptr;
    }
    // Metrics are in 1/64 pixel, rounded up: 1168 (18.25 pixels) gives 1231 >> 6 = 19. The
    // descender is negative below the baseline, hence the sign change.
    renderer->mAscent = int((ft.face->size->metrics.ascender + 63) >> 6);
    renderer->mDescent = int((-ft.face->size->metrics.descender + 63) >> 6);
    return renderer;
}

GlyphRenderer::~GlyphRenderer()
{
    // The face goes first, since closing the library would destroy it too and leave this handle
    // dangling.
    if (mFt && mFt->face)
        FT_Done_Face(mFt->face);
    if (mFt && mFt->library)
        FT_Done_FreeType(mFt->library);
}

std::string GlyphRenderer::FamilyName() const
{
    const FT_Face face = mFt->face;
    std::string name = face->family_name ? face->family_name : "";
    if (face->style_name)
        name += std::string(" ") + face->style_name;
    return name;
}

bool GlyphRenderer::Render(char32_t c, GlyphBitmap& glyph)
{
    const FT_Face face = mFt->face;
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));
    // Index 0 stands for a missing glyph.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0
        || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // A blank such as the space has no pixels, so its mode does not matter.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width > 0)
        return false;
    glyph.width = int(bitmap.width);
    glyph.height = int(bitmap.rows);
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    glyph.advance = int((face->glyph->advance.x + 32) >> 6);
    glyph.coverage.assign(std::size_t(glyph.width) * std::size_t(glyph.height), 0);
    for (int row = 0; row < glyph.height; ++row) {
        // Rows lie pitch bytes apart, which may differ from the width; the copy packs them
        // tightly.
        const unsigned char* source = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
        std::copy(source, source + glyph.width, glyph.coverage.begin() + std::ptrdiff_t(row) * glyph.width);
    }
    return true;
}

int GlyphRenderer::Kerning(char32_t left, char32_t right) const
{
    const FT_Face face = mFt->face;
    if (!FT_HAS_KERNING(face))
        return 0;
    FT_Vector delta {};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(left)),
            FT_Get_Char_Index(face, FT_ULong(right)), FT_KERNING_DEFAULT, &delta)
        != 0)
        return 0;
    // The default mode is already fitted to whole pixels, so -64 gives exactly -1.
    return int(delta.x >> 6);
}

} // namespace Mkfont

// mkfont: renders a TrueType face at one size into a glyph-sheet PNG and a bitmap font descriptor.
//
//   mkfont (--face FAMILY [--bold] | --font-file FILE) --size PIXELS --name NAME --out-dir DIR
//          [--chars UTF8] [--range FIRST-LAST ...] [--colour R,G,B,A]
//          [--shadow DX,DY | --outline WIDTH] [--effect-colour R,G,B,A] [--spec FILE]
//
// Writes DIR/NAME.png and DIR/NAME.txt. The font holds printable ASCII, the --chars characters
// and every character of each --range (hexadecimal code points, "0100-017F"), encoded as UTF-8.
// With --shadow or --outline a second layer lies under the main one: a shadow is the main glyphs
// moved by (DX, DY); an outline is the glyphs grown by WIDTH pixels.
// Both layers are white in the sheet and take their colour from the descriptor's multipliers.
// A spec file holds the same options, one per line without the leading "--" ("size 24").

#include "FontOptions.h"
#include "GlyphRenderer.h"
#include "GlyphSheet.h"

#include "FaceMatch.h"

#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/ImageLibDecoders.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

int Fail(const std::string& problem)
{
    std::cerr << "mkfont: " << problem << "\n";
    return 1;
}

// Characters between which the face's kerning is kept: letters, digits and light punctuation.
bool Kerns(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == ','
        || c == '-';
}

} // namespace

int main(int argc, char** argv)
{
    Mkfont::FontOptions options;
    std::string error;
    if (!Mkfont::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "mkfont: " << error << "\n"
                  << "usage: mkfont (--face FAMILY [--bold] | --font-file FILE) --size PIXELS --name NAME "
                     "--out-dir DIR [--chars UTF8] [--range FIRST-LAST ...] [--colour R,G,B,A] "
                     "[--shadow DX,DY | --outline WIDTH] [--effect-colour R,G,B,A] [--spec FILE]\n";
        return 2;
    }

    std::string file = options.fontFile;
    if (file.empty()) {
        file = FaceMatch::FindFaceFile(options.face, options.bold, FaceMatch::Slant::Roman, error);
        // The configuration is not needed again: released, the tool ends with nothing of it left.
        FcFini();
        if (file.empty())
            return Fail(error);
    }
    std::unique_ptr<Mkfont::GlyphRenderer> renderer = Mkfont::GlyphRenderer::Open(file, options.size, error);
    if (!renderer)
        return Fail(error);

    std::vector<Mkfont::FontGlyph> glyphs;
    for (char32_t c : Mkfont::FontCharacters(options)) {
        Mkfont::FontGlyph glyph;
        glyph.code = c;
        if (!renderer->Render(c, glyph.main)) {
            std::cerr << "mkfont: the face has no glyph for U+" << std::hex << std::uint32_t(c) << std::dec
                      << ", left out\n";
            continue;
        }
        if (options.effect == Mkfont::Effect::Outline)
            glyph.effect = Mkfont::OutlineOf(glyph.main, options.outlineWidth);
        glyphs.push_back(std::move(glyph));
    }

    std::vector<Mkfont::KerningEntry> kerning;
    for (const Mkfont::FontGlyph& first : glyphs) {
        for (const Mkfont::FontGlyph& second : glyphs) {
            if (!Kerns(first.code) || !Kerns(second.code))
                continue;
            if (const int offset = renderer->Kerning(first.code, second.code))
                kerning.push_back({ first.code, second.code, offset });
        }
    }

    const Mkfont::SheetSize size = Mkfont::PackGlyphs(glyphs);
    const std::vector<std::uint32_t> pixels = Mkfont::SheetPixels(glyphs, size);
    std::error_code ignored;
    std::filesystem::create_directories(options.outDir, ignored);
    const std::filesystem::path out(options.outDir);
    const std::string imageName = options.name + ".png";

    ImageLib::ImageBits sheet;
    sheet.SetBits(pixels.data(), size.width, size.height, false);
    if (!ImageLib::WritePNG((out / imageName).string(), sheet))
        return Fail("cannot write " + (out / imageName).string());

    const std::string descriptor = Mkfont::DescriptorText(
        options, renderer->FamilyName(), imageName, renderer->Ascent(), renderer->Descent(), glyphs, kerning);
    const std::filesystem::path descriptorPath = out / (options.name + ".txt");
    std::ofstream text(descriptorPath, std::ios::binary);
    text << descriptor;
    text.close();
    if (!text)
        return Fail("cannot write " + descriptorPath.string());
    return 0;
}

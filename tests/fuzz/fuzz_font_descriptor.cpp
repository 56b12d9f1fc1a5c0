// The font descriptor reader on arbitrary files: the input is served from memory as a descriptor
// through a member of the Pak file chain, every layer image is a blank 64 × 64 memory image, and
// the font that comes out (loaded or not) measures and draws a fixed text and the input itself,
// with and without colour codes. A renderer checks that every glyph quad reads inside its image.
#include "FuzzLog.h"
#include "velk/_tesk/vfs/PakInterface.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/ImageFont.h"
#include "velk/framework/font/TextLayout.h"
#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/RenderInterface.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* kPath = "fuzz/font.txt";

// Serves the one descriptor file from memory, byte by byte.
class MemoryDescriptor : public PakInterface {
public:
    std::string content;

    PakFile* FOpen(const char* path, const char*) override
    {
        return std::strcmp(path, kPath) == 0 ? new File(this) : nullptr;
    }
    int FClose(PakFile* file) override
    {
        if (!Owns(file))
            return -1;
        delete file;
        return 0;
    }
    int FGetC(PakFile* file) override
    {
        if (!Owns(file))
            return -1;
        auto* f = static_cast<File*>(file);
        return f->pos < content.size() ? static_cast<unsigned char>(content[f->pos++]) : -1;
    }

private:
    struct File : PakFile {
        using PakFile::PakFile;
        std::size_t pos = 0;
    };
};

class BlankImages : public Velk::ImageFileFactory {
public:
    BlankImages()
        : mImage(new Fw::MemoryImage())
    {
        mImage->Create(64, 64);
    }
    void GetImage(Fw::ImagePtr& image, const std::string&, bool* loaded) override
    {
        image = mImage;
        if (loaded)
            *loaded = false;
    }

private:
    Fw::ImagePtr mImage;
};

// Draws nothing; stops the run when a quad would read outside its image.
class CheckingRender : public Velk::RenderInterface {
public:
    CheckingRender() { SetTargetRect({ 0, 0, 1024, 768 }); }
    void DrawCursorOverlay() override { }
    void FinishTarget() override { }
    void Flush() override { }
    void SetColorWriteMask(int, std::uint8_t) override { }
    void DrawPrimitives(Fw::Image* image, int kind, int count, const Velk::TriVertex* vertices,
        const std::uint16_t*, int) override
    {
        if (kind != Velk::PrimQuadList || count % 4 != 0 || !image)
            __builtin_trap();
        for (int i = 0; i < count; ++i) {
            if (vertices[i].u < 0 || vertices[i].v < 0 || vertices[i].u > float(image->GetWidth())
                || vertices[i].v > float(image->GetHeight()))
                __builtin_trap();
        }
    }
};

MemoryDescriptor gDescriptor;
BlankImages gImages;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DropEngineLog();
    SetPakChainHead(&gDescriptor);
    Velk::ImageFileFactory::Install(&gImages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    gDescriptor.content.assign(reinterpret_cast<const char*>(data), size);
    boost::intrusive_ptr<Fw::ImageFont> font(new Fw::ImageFont(kPath, size % 2 == 0));
    font->mCharSpacing = 1;

    CheckingRender render;
    const std::string fixed = "AV\xC3\xA9 x^q\xF0\x9F\x98\x80 \xFF" + std::string(450, 'a');
    volatile int sink = font->StringWidth(fixed.c_str(), int(fixed.size()), 0);
    int previous = 'A';
    sink = font->DrawString(render, fixed.c_str(), int(fixed.size()), 3, 40, &previous);

    Graphics graphics(&render);
    graphics.SetFont(font.get());
    const char* text = reinterpret_cast<const char*>(data);
    int end = 120;
    sink = MeasureTextLine(font.get(), text, int(size), 0, &end);
    sink = DrawTextBlock(
        graphics, text, int(size), { 10, 300 }, TextAlignLeft | TextTop, 200, Transform2D(), -1)
               .mHeight;
    (void)sink;
    return 0;
}

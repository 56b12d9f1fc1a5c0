// The image loader's entry point on arbitrary files: the input picks the format of the main image
// and of an alpha image and holds both files' bytes. The files are served from memory by a member
// of the Pak file chain, so every decoder and the alpha merge run as in the game.
#include "FuzzLog.h"
#include "velk/_tesk/vfs/PakInterface.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/MemoryImage.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

class MemoryFiles : public PakInterface {
public:
    std::map<std::string, std::string> files;

    PakFile* FOpen(const char* path, const char*) override
    {
        auto it = files.find(path);
        return it == files.end() ? nullptr : new File(this, it->second);
    }
    int FClose(PakFile* file) override
    {
        if (!Owns(file))
            return -1;
        delete file;
        return 0;
    }
    int FSeek(PakFile* file, long offset, int origin) override
    {
        if (!Owns(file))
            return -1;
        auto* f = static_cast<File*>(file);
        long base = origin == 0 ? 0 : origin == 1 ? long(f->pos) : long(f->bytes.size());
        if (base + offset < 0 || std::size_t(base + offset) > f->bytes.size())
            return -1;
        f->pos = std::size_t(base + offset);
        return 0;
    }
    long FTell(PakFile* file) override { return Owns(file) ? long(static_cast<File*>(file)->pos) : -1; }
    std::size_t FRead(void* buffer, std::size_t size, std::size_t count, PakFile* file) override
    {
        if (!Owns(file) || size == 0)
            return 0;
        auto* f = static_cast<File*>(file);
        std::size_t items = std::min(count, (f->bytes.size() - f->pos) / size);
        std::memcpy(buffer, f->bytes.data() + f->pos, items * size);
        f->pos += items * size;
        return items;
    }

private:
    struct File : PakFile {
        File(PakInterface* owner, const std::string& content)
            : PakFile(owner)
            , bytes(content)
        {
        }
        const std::string& bytes;
        std::size_t pos = 0;
    };
};

MemoryFiles gFiles;

const char* const kExtensions[] = { ".jpg", ".jp2", ".png", ".gif" };

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DropEngineLog();
    SetPakChainHead(&gFiles);
    return 0;
}

// Input: one byte of formats (main in bits 0-1, alpha in bits 2-3, bit 4: an alpha file exists,
// bit 5: a renderer image), two bytes of split position, then the main file and the alpha file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    int formats = data[0];
    std::size_t split = std::min<std::size_t>(size - 3, std::size_t(data[1]) | std::size_t(data[2]) << 8);
    std::string main(reinterpret_cast<const char*>(data + 3), split);
    std::string alpha(reinterpret_cast<const char*>(data + 3 + split), size - 3 - split);
    gFiles.files.clear();
    gFiles.files[std::string("fuzz/image") + kExtensions[formats & 3]] = main;
    if (formats & 0x10)
        gFiles.files[std::string("fuzz/image_") + kExtensions[(formats >> 2) & 3]] = alpha;

    Fw::ImagePtr image
        = (formats & 0x20) ? Fw::ImagePtr(new Fw::DDImage) : Fw::ImagePtr(new ImageLib::ImageBits);
    if (ImageLib::LoadImageWithAlpha(*image, "fuzz/image", true, "")) {
        const std::uint32_t* pixels = image->LockBits(true);
        std::uint32_t sum = 0;
        for (int i = 0; pixels && i < image->GetWidth() * image->GetHeight(); ++i)
            sum += pixels[i];
        volatile std::uint32_t sink = sum;
        (void)sink;
    }
    return 0;
}

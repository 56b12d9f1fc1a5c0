// The GIF decoder on arbitrary bytes: it must never read or write out of bounds, whatever the
// file claims (sizes, colour tables, code sizes, LZW codes).
#include "FuzzLog.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/ImageLibDecoders.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DropEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ImageLib::ImageBits image;
    std::string error;
    if (ImageLib::DecodeGIF(data, size, image, error)) {
        // Touch every pixel, so that a picture smaller than its buffer claims shows up.
        const std::uint32_t* pixels = image.LockBits(true);
        std::uint32_t sum = 0;
        for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
            sum += pixels[i];
        volatile std::uint32_t sink = sum;
        (void)sink;
    }
    return 0;
}

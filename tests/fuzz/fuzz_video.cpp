// The video stream on arbitrary files: the input is written to a file that the stream opens as a
// looping animation, then played for a few dozen frames of 40 ms with a draw after each. The file
// lives in a folder of the run's own, removed when the run ends. Seed: seeds/video/ (a 16 x 16
// clip of a few frames made by the video tool: mkvideo --tiny <file>).
#include "FuzzLog.h"
#include "FuzzRunDirectory.h"
#include "velk/_tesk/vfs/PakInterface.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/image/OggTheoraStream.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string gFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Failed opens are logged; the log of the run goes nowhere.
    DropEngineLog();
    const std::filesystem::path directory = MakeRunDirectory("fuzz_video");
    gFile = (directory / "clip.ogv").string();
    return directory.empty() ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(gFile, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    boost::intrusive_ptr<Fw::MemoryImage> image(new Fw::MemoryImage);
    boost::intrusive_ptr<Fw::OggTheoraStream> stream(new Fw::OggTheoraStream(gFile));
    if (stream->Open(PakFOpen(gFile.c_str(), "rb"), *image) != Fw::OggTheoraStream::OpenOk)
        return 0;
    image->SetAnim(stream);
    stream->SetInfo({ Fw::Image::AnimInfo::Loop, -1 });
    int cel;
    for (int frame = 0; frame < 40; ++frame) {
        stream->GetCel(0, *image, cel);
        stream->DecodeTo(40);
    }
    return 0;
}

// The video stream on arbitrary files: the input is written to a file that the stream opens as a
// looping animation, then played for a few dozen frames of 40 ms with a draw after each.
#include "velk/_tesk/vfs/PakInterface.h"
#include "velk/core/Debug.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/image/OggTheoraStream.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string gFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Failed opens are logged; the log of the run goes nowhere.
    std::filesystem::path dir
        = std::filesystem::temp_directory_path() / ("fuzz_video." + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir / "fuzz.log");
    std::filesystem::create_symlink("/dev/null", dir / "fuzz.log");
    std::filesystem::current_path(dir);
    OpenLogUser("fuzz");
    gFile = (dir / "clip.ogv").string();
    return 0;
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

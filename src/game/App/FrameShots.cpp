/*
 * Writes pictures of the rendered frame at named moments and hands back the scripted actions for
 * each. The constructor takes the folder from the environment and reads its script; Take then
 * reads the frame back, saves it, flushes the log and returns the actions.
 */
#include "game/App/FrameShots.h"

#include "velk/core/Debug.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"

#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

void NoteFrameShot(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}

} // namespace

FrameShots::FrameShots()
{
    if (const char* folder = std::getenv("QUORVIN_FRAME_SHOTS"); folder && *folder)
        mFolder = std::string(folder) + "/";
    if (mFolder.empty())
        return;
    std::ifstream script(mFolder + "script.txt");
    std::string line;
    while (std::getline(script, line)) {
        // "menu click 10 20" splits at the first space into the moment "menu" and the action
        // "click 10 20"; a line without a space is skipped.
        const std::size_t space = line.find(' ');
        if (space != std::string::npos)
            mScript.emplace(line.substr(0, space), line.substr(space + 1));
    }
}

boost::intrusive_ptr<Fw::MemoryImage> ReadBackFrame(Fw::D3DInterface& renderer)
{
    std::shared_ptr<Plat::Surface> backBuffer;
    Plat::LockedRect locked;
    const Plat::DeviceRect area { 0, 0, kWidth, kHeight };
    // The order matters: each test guards the pointer that the next one uses.
    if (!renderer.GetDevice() || Plat::DeviceFailed(renderer.GetDevice()->GetBackBuffer(0, backBuffer))
        || !backBuffer || Plat::DeviceFailed(backBuffer->LockRect(locked, &area, Plat::LockReadOnly))) {
        return nullptr;
    }
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        // The pitch is in bytes and may exceed 4096, so the row address is computed in bytes
        // before the cast.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(locked.bits) + std::size_t(y) * std::size_t(locked.pitch));
        // Forces full opacity, whatever alpha the back buffer holds: 0x00102030 becomes
        // 0xFF102030.
        for (int x = 0; x < kWidth; ++x)
            pixels[std::size_t(y) * kWidth + std::size_t(x)] = row[x] | 0xFF000000u;
    }
    backBuffer->UnlockRect();
    boost::intrusive_ptr<Fw::MemoryImage> image(new Fw::MemoryImage);
    image->SetBits(pixels.data(), kWidth, kHeight, false);
    return image;
}

std::vector<std::string> FrameShots::Take(Fw::D3DInterface& renderer, const std::string& moment)
{
    // A moment counts as taken from here on, even if reading back fails, so it is not tried again.
    if (!IsOn() || !mTaken.insert(moment).second)
        return {};
    // Queued drawing must reach the back buffer before it is read.
    renderer.Flush();
    const boost::intrusive_ptr<Fw::MemoryImage> image = ReadBackFrame(renderer);
    if (!image) {
        NoteFrameShot("Frame shot \"" + moment + "\": the frame cannot be read back");
        return {};
    }
    const std::string path = mFolder + moment + ".png";
    NoteFrameShot(ImageLib::WritePNG(path, *image)
            ? "Frame shot \"" + moment + "\" written to " + path
            : "Frame shot \"" + moment + "\" cannot be written to " + path);
    // Whoever waits for the picture reads the log.
    Debug::FlushTrace();
    Debug::FlushLog();
    // A failed write still returns the actions; a failed read-back does not.
    std::vector<std::string> actions;
    const auto range = mScript.equal_range(moment);
    for (auto it = range.first; it != range.second; ++it)
        actions.push_back(it->second);
    return actions;
}

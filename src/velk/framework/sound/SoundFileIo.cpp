/*
 * Opens a file through the file layer and lets vorbisfile read from the same handle. The callbacks
 * receive the PakFile itself as their source, not the PakHandle that owns it.
 */
#include "velk/framework/sound/SoundFileIo.h"

#include <climits>

namespace Fw {

PakHandle::PakHandle(const std::string& path)
    : mFile(PakFOpen(path.c_str(), "rb"))
{
}

PakHandle::~PakHandle()
{
    if (mFile) {
        PakFClose(mFile);
    }
}

long PakHandle::Size()
{
    if (PakFSeek(mFile, 0, 2) != 0) {
        return -1;
    }
    const long size = PakFTell(mFile);
    PakFSeek(mFile, 0, 0);
    return size;
}

namespace {

std::size_t VorbisRead(void* buffer, std::size_t size, std::size_t count, void* source)
{
    return PakFRead(buffer, size, count, static_cast<PakFile*>(source));
}

int VorbisSeek(void* source, ogg_int64_t offset, int whence)
{
    // Where long has 32 bits, an offset such as 3000000000 does not fit and the cast would seek
    // elsewhere; -1 reports a failed seek.
    if (offset < LONG_MIN || offset > LONG_MAX) {
        return -1;
    }
    return PakFSeek(static_cast<PakFile*>(source), static_cast<long>(offset), whence);
}

long VorbisTell(void* source)
{
    return PakFTell(static_cast<PakFile*>(source));
}

} // namespace

const ov_callbacks kPakVorbisCallbacks = { VorbisRead, VorbisSeek, nullptr, VorbisTell };

} // namespace Fw

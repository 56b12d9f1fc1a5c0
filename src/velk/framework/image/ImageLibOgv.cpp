/*
 * Opens a Theora stream on the file and attaches it as the image's animation; the caller's file
 * pointer is null afterwards, even on failure.
 */
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/OggTheoraStream.h"

namespace ImageLib {

bool LoadOgv(PakFile*& file, Fw::Image& image, const std::string& path)
{
    boost::intrusive_ptr<Fw::OggTheoraStream> stream(new Fw::OggTheoraStream(path));
    PakFile* taken = file;
    file = nullptr;
    if (stream->Open(taken, image) != Fw::OggTheoraStream::OpenOk)
        return false;
    image.SetAnim(stream);
    return true;
}

} // namespace ImageLib

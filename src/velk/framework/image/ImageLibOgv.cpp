#include "velk/framework/image/ImageLibDecoders.h"

namespace ImageLib {

// Video files become animated images once the Ogg Theora stream exists; until then no video
// opens, the file stays with the caller and the image is untouched.
bool LoadOgv(PakFile*&, Fw::Image&, const std::string&)
{
    return false;
}

} // namespace ImageLib

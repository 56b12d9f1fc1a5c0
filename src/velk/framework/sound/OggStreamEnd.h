#pragma once

#include "velk/_tesk/vfs/PakInterface.h"

#include <string>

namespace Fw {

// What is wrong with the end of the Ogg file behind file, fileSize bytes long: a file cut short
// ends inside a page, or with a page that does not close the stream. Empty when its last page
// (checksum included) is whole and ends the stream, and when the file's end holds no Ogg page at
// all (that is no Ogg file, which the decoder tells). Reads only the file's tail and leaves the
// position at the start.
std::string OggStreamEndFault(PakFile* file, long fileSize);

} // namespace Fw

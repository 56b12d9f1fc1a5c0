#include "velk/framework/sound/OggStreamEnd.h"

#include <ogg/ogg.h>

#include <algorithm>

namespace Fw {

namespace {

// An Ogg page is at most 65307 bytes: a tail of twice that holds the last page whole and the start
// of the one before it, from which the sync finds its way.
constexpr long kTailBytes = 2 * 65536;

} // namespace

std::string OggStreamEndFault(PakFile* file, long fileSize)
{
    if (fileSize < 0)
        return "its size cannot be told";
    if (fileSize == 0)
        return {};
    const long start = std::max(0L, fileSize - kTailBytes);
    const long size = fileSize - start;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, size);
    std::string fault;
    if (buffer == nullptr || PakFSeek(file, start, 0) != 0
        || PakFRead(buffer, 1, static_cast<std::size_t>(size), file) != static_cast<std::size_t>(size)) {
        fault = "its end cannot be read";
    } else {
        ogg_sync_wrote(&sync, size);
        bool found = false;
        bool ends = false;
        ogg_page page;
        // Bytes that are no page (a negative count) are skipped.
        for (long taken; (taken = ogg_sync_pageseek(&sync, &page)) != 0;) {
            if (taken > 0) {
                found = true;
                ends = ogg_page_eos(&page) != 0;
            }
        }
        // Bytes left unsynced: a page whose body the file does not hold.
        const bool cutInPage = sync.fill > sync.returned;
        // A file without a page is no Ogg file at all, which the decoder tells when it opens it.
        if (found && (cutInPage || !ends))
            fault = "the stream has no end (the file is cut short)";
    }
    ogg_sync_clear(&sync);
    PakFSeek(file, 0, 0);
    return fault;
}

} // namespace Fw

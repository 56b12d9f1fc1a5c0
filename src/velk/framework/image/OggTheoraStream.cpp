/*
 * Plays a Theora video out of a packed file as an image's animation. After Open has read the
 * headers and AttachTo has decoded the first frame, data goes from ReadChunk into the Ogg sync
 * state, on as pages to the Theora stream and as packets to the decoder, whose newest picture
 * DeliverFrame converts into the image. Time and drawing take turns: OnEvent advances the clock
 * until a frame is waiting and then unsubscribes; GetCel delivers that frame and subscribes again.
 */
#include "velk/framework/image/OggTheoraStream.h"

#include "velk/_tesk/vfs/PakInterface.h"
#include "velk/core/Debug.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/misc/YuvToArgb.h"

#include <algorithm>
#include <utility>

namespace Fw {

namespace {

constexpr long kChunkBytes = 4096;

// A frame-number step that does not go forward is taken as one frame; a larger step than this is
// cut to it, which keeps the milliseconds of any header's frame rate within 64 bits.
constexpr std::int64_t kMaxFrameStep = std::int64_t(1) << 20;

} // namespace

OggTheoraStream::OggTheoraStream(std::string name)
    : mName(std::move(name))
{
    ogg_sync_init(&mSync);
    th_info_init(&mInfo);
}

OggTheoraStream::~OggTheoraStream()
{
    // Before the members go: a loop event may be running on the main thread.
    UnsubscribeAll();
    // Close leaves the sync state and mInfo initialised for another Open, so their final clearing
    // comes after it.
    Close();
    ogg_sync_clear(&mSync);
    th_info_clear(&mInfo);
}

void OggTheoraStream::Log(const std::string& text) const
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Video \"" << mName << "\": " << text << "\n";
}

// Whatever is freed here is also marked as gone, so a second call finds nothing left to free. The
// loop mode, the subscription flag and the logged-once flag are kept.
void OggTheoraStream::Close()
{
    if (mDecoder)
        th_decode_free(mDecoder);
    mDecoder = nullptr;
    if (mSetup)
        th_setup_free(mSetup);
    mSetup = nullptr;
    th_info_clear(&mInfo);
    th_info_init(&mInfo);
    if (mHasTheora)
        ogg_stream_clear(&mTheora);
    mHasTheora = false;
    ogg_sync_reset(&mSync);
    if (mFile)
        PakFClose(mFile);
    mFile = nullptr;
    mFpsNum = mFpsDen = 0;
    mPicX = mPicY = mPicW = mPicH = 0;
    mNextFrameIn = 0;
    mLastFrame = -1;
    mPendingFrames = 0;
    mBadPackets = 0;
    mStats = {};
    mHasMore = false;
}

long OggTheoraStream::ReadChunk()
{
    char* buffer = ogg_sync_buffer(&mSync, kChunkBytes);
    if (!buffer || !mFile)
        return 0;
    const long read = long(PakFRead(buffer, 1, std::size_t(kChunkBytes), mFile));
    ogg_sync_wrote(&mSync, read);
    return read;
}

// True means that a page was taken, not that it was of use; callers ask the Theora stream for a
// packet again and come back if it has none.
bool OggTheoraStream::NextPage()
{
    ogg_page page;
    for (;;) {
        const int result = ogg_sync_pageout(&mSync, &page);
        if (result > 0) {
            // A page of another stream is refused by the serial number check and dropped.
            if (mHasTheora)
                ogg_stream_pagein(&mTheora, &page);
            return true;
        }
        // A negative result means that bytes were skipped to find a page start; the buffer may
        // still hold a page, so nothing is read then.
        if (result == 0 && ReadChunk() == 0)
            return false;
    }
}

// Works in two phases: the opening pages are tried in turn for a Theora header, then the two
// remaining headers are taken from the chosen stream. The comment data serves the parsing alone
// and is cleared on each way out.
int OggTheoraStream::ReadHeaders()
{
    th_comment comment;
    th_comment_init(&comment);
    int headers = 0;
    bool anyPage = false;
    ogg_page page;
    ogg_packet packet;

    // The pages that begin streams come first; the first Theora one is kept.
    for (;;) {
        const int result = ogg_sync_pageout(&mSync, &page);
        if (result < 0)
            continue;
        if (result == 0) {
            if (ReadChunk() > 0)
                continue;
            if (!anyPage) {
                th_comment_clear(&comment);
                return OpenNoData;
            }
            break;
        }
        anyPage = true;
        // This page has already left the sync state, so it is handed on here; otherwise the
        // packets on it would be lost.
        if (!ogg_page_bos(&page)) {
            if (mHasTheora)
                ogg_stream_pagein(&mTheora, &page);
            break;
        }
        ogg_stream_state stream;
        ogg_stream_init(&stream, ogg_page_serialno(&page));
        ogg_stream_pagein(&stream, &page);
        if (!mHasTheora && ogg_stream_packetout(&stream, &packet) == 1
            && th_decode_headerin(&mInfo, &comment, &mSetup, &packet) > 0) {
            // The plain copy takes over the buffers that stream points to, which is why stream is
            // cleared in the other branch but not here.
            mTheora = stream;
            mHasTheora = true;
            headers = 1;
        } else {
            ogg_stream_clear(&stream);
        }
    }
    if (!mHasTheora) {
        th_comment_clear(&comment);
        return OpenNoVideo;
    }

    int code = OpenOk;
    while (headers < 3 && code == OpenOk) {
        const int result = ogg_stream_packetout(&mTheora, &packet);
        if (result < 0)
            code = OpenBadPacket;
        else if (result > 0 && th_decode_headerin(&mInfo, &comment, &mSetup, &packet) > 0)
            ++headers;
        else if (result > 0)
            code = OpenBadHeader;
        else if (!NextPage())
            code = OpenTruncated;
    }
    th_comment_clear(&comment);
    return code;
}

int OggTheoraStream::CheckInfo()
{
    // libtheora itself refuses a frame rate with a zero term and a picture outside the frame.
    std::string error;
    if (!ImageLib::CheckImageSize(mInfo.pic_width, mInfo.pic_height, error)) {
        Log(error);
        return OpenBadHeader;
    }
    return OpenOk;
}

// Once mFile is set, the failure path closes the file through Close. The image is touched after
// headers, size and decoder have passed, so a failed Open leaves it as it was.
int OggTheoraStream::Open(PakFile* file, Image& image)
{
    Close();
    if (!file)
        return OpenNoFile;
    mFile = file;
    int code = ReadHeaders();
    if (code == OpenOk)
        code = CheckInfo();
    if (code == OpenOk) {
        mDecoder = th_decode_alloc(&mInfo, mSetup);
        if (!mDecoder) {
            Log("the decoder refuses the headers");
            code = OpenBadHeader;
        }
    }
    if (code != OpenOk) {
        // Indexed by the result code, so the texts must keep the order of the Open results.
        static const char* const reasons[] = { "", "no file", "no Ogg data",
            "data lost among the Theora headers", "a Theora header is not valid, out of order or not usable",
            "the data ends inside the Theora headers", "no Theora video stream" };
        Log(StrFormat("cannot open (%d: %s)", code, reasons[code]));
        Close();
        return code;
    }

    int level = 0;
    th_decode_ctl(mDecoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof(level));
    mFpsNum = mInfo.fps_numerator;
    mFpsDen = mInfo.fps_denominator;
    mPicX = int(mInfo.pic_x);
    mPicY = int(mInfo.pic_y);
    mPicW = int(mInfo.pic_width);
    mPicH = int(mInfo.pic_height);
    if ((mPicW | mPicH) & 1)
        Log(StrFormat("odd picture size %d x %d; the last column or row takes the colour of its neighbour",
            mPicW, mPicH));
    if (mInfo.pixel_fmt != TH_PF_420)
        Log("the frames are not 4:2:0; their colours are read as if they were");

    // Opaque black until the first frame: frames write colour only, so the alpha stays as set here
    // (or as an alpha image lays it over the picture).
    image.Create(mPicW, mPicH);
    if (std::uint32_t* bits = image.LockBits(false))
        std::fill_n(bits, std::size_t(mPicW) * std::size_t(mPicH), 0xFF000000u);
    image.UnlockBits();
    return OpenOk;
}

// mNextFrameIn is 0 after Open, so a step of 0 ms still decodes; it ends as soon as a frame sets a
// wait above 0.
void OggTheoraStream::AttachTo(Image& image)
{
    mHasMore = DecodeTo(0);
    image.AssignAnim(this);
}

void OggTheoraStream::DetachFrom(Image&) { }

void OggTheoraStream::SetInfo(const Image::AnimInfo& info)
{
    mLoopMode = info.kind;
}

void OggTheoraStream::Subscribe()
{
    Tesk::Generator<Velk::AppLoopN<1>>::Instance().Subscribe(this, 0);
    mSubscribed = true;
}

// Time that passes without the focus is dropped, not saved up. Unsubscribing at a waiting frame
// stops the clock until GetCel has delivered it.
void OggTheoraStream::OnEvent(Velk::AppLoopN<1>& event)
{
    if (event.flags & Velk::kAppLoopFocus)
        mHasMore = DecodeTo(event.elapsed);
    if (mPendingFrames > 0) {
        UnsubscribeAll();
        mSubscribed = false;
    }
}

void OggTheoraStream::GetCel(std::uint32_t, Image& image, int& cel)
{
    cel = 0;
    DeliverFrame(image);
    // Drawn, so the video may run on (also when the first packets gave no frame to deliver).
    if (!mSubscribed)
        Subscribe();
    // A video of one frame keeps its picture instead of being restarted again and again. Setting
    // mHasMore stops further draws from rewinding once more before the next loop event.
    if (!mHasMore && mStats.frames > 1
        && (mLoopMode == Image::AnimInfo::PingPong || mLoopMode == Image::AnimInfo::Loop)) {
        mHasMore = true;
        Rewind();
    }
}

// Spends ms on the waits between frames and carries the rest over. At 30 fps with 20 ms still to
// wait, a call with 50 decodes a frame, sets the next wait to 1000 / 30 = 33, has 30 ms left and
// ends with mNextFrameIn at 3.
bool OggTheoraStream::DecodeTo(std::int64_t ms)
{
    if (!mDecoder)
        return false;
    while (ms >= mNextFrameIn) {
        const std::int64_t due = mNextFrameIn;
        // Stays 0 when the packet gives no frame, so the next packet is tried in the same call.
        mNextFrameIn = 0;
        ogg_packet packet;
        for (int result; (result = ogg_stream_packetout(&mTheora, &packet)) != 1;) {
            // A hole in the data (result -1) is passed over; the next call gives the packet after it.
            if (result == 0 && !NextPage())
                return false;
        }
        if (packet.granulepos >= 0)
            th_decode_ctl(mDecoder, TH_DECCTL_SET_GRANPOS, &packet.granulepos, sizeof(packet.granulepos));
        ogg_int64_t granule = 0;
        if (th_decode_packetin(mDecoder, &packet, &granule) == 0) {
            ++mPendingFrames;
            const std::int64_t frame = th_granule_frame(mDecoder, granule);
            // Frame 0 after -1 is a step of 1; going from 10 to 12 at 25 fps waits 2 * 1000 / 25 =
            // 80 ms. The largest product, 2^20 * 2^32 * 1000, is about 4.5e18, below the signed
            // 64-bit limit of 9.2e18.
            const std::int64_t step = std::clamp<std::int64_t>(frame - mLastFrame, 1, kMaxFrameStep);
            mNextFrameIn = step * std::int64_t(mFpsDen) * 1000 / std::int64_t(mFpsNum);
            mLastFrame = frame;
        } else {
            ++mBadPackets;
        }
        ms -= due;
    }
    mNextFrameIn -= ms;
    return true;
}

// The decoder and its setup are kept, so the headers are not parsed anew. They come by again as
// ordinary packets, which the decoder refuses and DecodeTo counts in mBadPackets.
void OggTheoraStream::Rewind()
{
    if (!mFile || !mDecoder)
        return;
    PakFSeek(mFile, 0, 0);
    ogg_stream_reset(&mTheora);
    ogg_sync_reset(&mSync);
    mLastFrame = -1;
    mNextFrameIn = 0;
    ogg_int64_t start = 0;
    th_decode_ctl(mDecoder, TH_DECCTL_SET_GRANPOS, &start, sizeof(start));
}

void OggTheoraStream::DeliverFrame(Image& image)
{
    if (mPendingFrames == 0)
        return;
    mStats.frames += mPendingFrames;
    mStats.deliveries += 1;
    mStats.skipped += mPendingFrames - 1;
    mStats.badPackets += mBadPackets;
    mPendingFrames = 0;
    mBadPackets = 0;

    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(mDecoder, planes) != 0)
        return;
    // Rounded down to even so that brightness and the half-size colour planes start at the same
    // place: an offset of 5 becomes 4, which is 2 in the colour planes. Sizes round up instead, so
    // 321 pixels need 161 colour samples.
    const int x = mPicX & ~1;
    const int y = mPicY & ~1;
    const int width = std::min(image.GetWidth(), mPicW);
    const int height = std::min(image.GetHeight(), mPicH);
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    // The decoder's planes cover the picture by the header checks; this keeps every read inside
    // them whatever the header said.
    const bool inside = planes[0].width >= x + width && planes[0].height >= y + height
        && planes[1].width >= x / 2 + chromaWidth && planes[1].height >= y / 2 + chromaHeight
        && planes[2].width >= x / 2 + chromaWidth && planes[2].height >= y / 2 + chromaHeight;
    if (!inside) {
        if (!mPlaneFaultLogged)
            Log("decoded planes are smaller than the picture; frames are not shown");
        mPlaneFaultLogged = true;
        return;
    }
    std::uint32_t* bits = image.LockBits(false);
    if (bits && width > 0 && height > 0) {
        auto plane = [](const th_img_plane& p, int px, int py) {
            return Velk::YuvPlane { p.data + std::ptrdiff_t(py) * p.stride + px, p.stride };
        };
        const Velk::Yuv420Planes source { plane(planes[0], x, y), plane(planes[1], x / 2, y / 2),
            plane(planes[2], x / 2, y / 2) };
        // The row step comes from the image's full width, which may be larger than the width
        // drawn.
        const Velk::ArgbTarget target { width, height, reinterpret_cast<std::uint8_t*>(bits),
            std::ptrdiff_t(image.GetWidth()) * 4 };
        Velk::BlitCvsYUV420toARGB(source, target, (image.mFlags & Image::FlagGrayscale) != 0);
    }
    image.UnlockBits();
}

} // namespace Fw

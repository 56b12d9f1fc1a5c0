/*
 * Encodes pictures as Theora and packs the packets into Ogg pages; two helpers also split Ogg
 * bytes into packets and build a stream from packets. The writer's constructor puts the header
 * pages into mBytes, AddFrame pads and encodes each picture, and Finish closes the stream and
 * gives the bytes away. Between calls the newest packet waits in Codec, because only Finish knows
 * that no other will follow. Pages leave libogg through TakeOggPages, for the writer and for
 * WriteOggPackets alike.
 */
#include "OggTheoraWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cstring>

namespace Mkvideo {

struct OggTheoraWriter::Codec {
    th_enc_ctx* encoder = nullptr;
    ogg_stream_state stream {};
    // The newest packet is held back, so that the last one can be marked as the stream's end.
    std::vector<unsigned char> held;
    // Kept beside the copied bytes so that PutPacket can rebuild the whole packet later.
    ogg_int64_t heldGranule = 0;
    ogg_int64_t heldNumber = 0;
    bool hasHeld = false;
    // Planes of the coded frame, the picture in the top-left corner and its edges repeated.
    std::vector<std::uint8_t> planes[3];
};

namespace {

std::uint8_t Clamp8(int value)
{
    return std::uint8_t(std::clamp(value, 0, 255));
}

} // namespace

void TakeOggPages(ogg_stream_state& stream, std::string& bytes, bool flush)
{
    ogg_page page;
    // Both calls answer 0 when no page is left. The page points into the stream's own memory, so
    // header and body are copied before the next call.
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        bytes.append(reinterpret_cast<const char*>(page.header), std::size_t(page.header_len));
        bytes.append(reinterpret_cast<const char*>(page.body), std::size_t(page.body_len));
    }
}

std::vector<OggPacketData> ReadOggPackets(const std::string& bytes)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    ogg_sync_wrote(&sync, long(bytes.size()));
    ogg_stream_state stream;
    bool started = false;
    std::vector<OggPacketData> packets;
    ogg_page page;
    // Any answer but 1 ends the reading: no further whole page, or bytes that had to be skipped to
    // find one.
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!started)
            ogg_stream_init(&stream, ogg_page_serialno(&page));
        started = true;
        // The stream has the first page's serial number, so libogg rejects pages of other logical
        // streams here and they add no packets.
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        // One page may complete several packets or none; a packet that spans pages comes out once
        // its last part is in. Its bytes belong to the stream, hence the copy into a string.
        while (ogg_stream_packetout(&stream, &packet) == 1)
            packets.push_back(
                { std::string(reinterpret_cast<char*>(packet.packet), std::size_t(packet.bytes)),
                    packet.granulepos });
    }
    if (started)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return packets;
}

std::string WriteOggPackets(const std::vector<OggPacketData>& packets, int serial)
{
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    std::string bytes;
    for (std::size_t i = 0; i < packets.size(); ++i) {
        ogg_packet packet {};
        // libogg copies the bytes in ogg_stream_packetin and does not write to them, so casting
        // the const away does no harm.
        packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(packets[i].data.data()));
        packet.bytes = long(packets[i].data.size());
        packet.b_o_s = i == 0;
        // A single packet carries both the start and the end mark; an empty list gives an empty
        // string.
        packet.e_o_s = i + 1 == packets.size();
        packet.granulepos = packets[i].granule;
        packet.packetno = ogg_int64_t(i);
        ogg_stream_packetin(&stream, &packet);
        TakeOggPages(stream, bytes, true);
    }
    ogg_stream_clear(&stream);
    return bytes;
}

YuvFrame UniformFrame(int width, int height, std::uint8_t y, std::uint8_t u, std::uint8_t v)
{
    const std::size_t chroma = std::size_t((width + 1) / 2) * std::size_t((height + 1) / 2);
    return { std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height), y),
        std::vector<std::uint8_t>(chroma, u), std::vector<std::uint8_t>(chroma, v) };
}

YuvFrame ArgbToYuv420(const std::uint32_t* argb, int width, int height)
{
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    YuvFrame frame;
    frame.y.resize(std::size_t(width) * std::size_t(height));
    frame.u.resize(std::size_t(chromaWidth) * std::size_t(chromaHeight));
    frame.v.resize(frame.u.size());
    auto channels = [&](int x, int y, int& r, int& g, int& b) {
        const std::uint32_t p = argb[std::size_t(y) * std::size_t(width) + std::size_t(x)];
        r = int(p >> 16 & 0xFF);
        g = int(p >> 8 & 0xFF);
        b = int(p & 0xFF);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int r, g, b;
            channels(x, y, r, g, b);
            // The weights sum to 220, so white gives (220 * 255 + 128 >> 8) + 16 = 235 and black
            // gives 16. Adding 128 before the shift rounds to nearest.
            frame.y[std::size_t(y) * std::size_t(width) + std::size_t(x)]
                = Clamp8(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
        }
    for (int cy = 0; cy < chromaHeight; ++cy)
        for (int cx = 0; cx < chromaWidth; ++cx) {
            int sr = 0, sg = 0, sb = 0, n = 0;
            // With an odd width or height the last block is cut at the picture's edge: at width 5
            // the third block has one column. It still holds at least one pixel, so n is never 0.
            for (int y = 2 * cy; y < std::min(2 * cy + 2, height); ++y)
                for (int x = 2 * cx; x < std::min(2 * cx + 2, width); ++x) {
                    int r, g, b;
                    channels(x, y, r, g, b);
                    sr += r;
                    sg += g;
                    sb += b;
                    ++n;
                }
            const int r = sr / n, g = sg / n, b = sb / n;
            const std::size_t i = std::size_t(cy) * std::size_t(chromaWidth) + std::size_t(cx);
            // The weights of each chroma formula sum to 0, so any grey gives 128. Pure blue gives
            // u = (112 * 255 + 128 >> 8) + 128 = 240.
            frame.u[i] = Clamp8(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
            frame.v[i] = Clamp8(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
        }
    return frame;
}

// Rounds the picture up to whole 16-pixel blocks, so a width of 500 is coded as 512, then sets up
// the encoder and writes the stream headers. The picture sits at offset 0, 0 of the coded frame,
// which matches the padding AddFrame adds on the right and at the bottom.
OggTheoraWriter::OggTheoraWriter(const VideoFormat& format)
    : mFormat(format)
    , mFrameWidth((format.width + 15) & ~15)
    , mFrameHeight((format.height + 15) & ~15)
    , mCodec(new Codec)
{
    th_info info;
    th_info_init(&info);
    info.frame_width = std::uint32_t(mFrameWidth);
    info.frame_height = std::uint32_t(mFrameHeight);
    info.pic_width = std::uint32_t(format.width);
    info.pic_height = std::uint32_t(format.height);
    info.pic_x = 0;
    info.pic_y = 0;
    info.fps_numerator = std::uint32_t(format.fpsNumerator);
    info.fps_denominator = std::uint32_t(format.fpsDenominator);
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.quality = format.quality;
    // With no target bitrate the encoder works from the quality value.
    info.target_bitrate = 0;
    mCodec->encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    // Must come before the early return below, since the destructor clears the stream even when
    // there is no encoder.
    ogg_stream_init(&mCodec->stream, 0x51564944);
    if (!mCodec->encoder)
        return;

    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool first = true;
    // All header packets have to be fetched before the first picture goes in; the call answers 0
    // after the last one.
    while (th_encode_flushheader(mCodec->encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&mCodec->stream, &packet);
        // The first header packet has a page of its own, the others follow on the next pages.
        if (first)
            TakeOggPages(mCodec->stream, mBytes, true);
        first = false;
    }
    // Ends the header pages here, so that the first video packet starts on a fresh page as the
    // Theora mapping in Ogg requires.
    TakeOggPages(mCodec->stream, mBytes, true);
    th_comment_clear(&comment);
    mCodec->planes[0].resize(std::size_t(mFrameWidth) * std::size_t(mFrameHeight));
    mCodec->planes[1].resize(std::size_t(mFrameWidth / 2) * std::size_t(mFrameHeight / 2));
    mCodec->planes[2].resize(mCodec->planes[1].size());
}

bool OggTheoraWriter::IsOk() const
{
    return mCodec->encoder != nullptr;
}

OggTheoraWriter::~OggTheoraWriter()
{
    if (mCodec->encoder)
        th_encode_free(mCodec->encoder);
    ogg_stream_clear(&mCodec->stream);
    delete mCodec;
}

// Moves the held packet, if there is one, into the Ogg stream. Without last, only pages that are
// ready go to mBytes; with it, the packet gets the end mark and the remaining page is flushed.
void OggTheoraWriter::PutPacket(bool last)
{
    if (!mCodec->hasHeld)
        return;
    ogg_packet packet {};
    packet.packet = mCodec->held.data();
    packet.bytes = long(mCodec->held.size());
    packet.granulepos = mCodec->heldGranule;
    packet.packetno = mCodec->heldNumber;
    packet.e_o_s = last ? 1 : 0;
    ogg_stream_packetin(&mCodec->stream, &packet);
    mCodec->hasHeld = false;
    TakeOggPages(mCodec->stream, mBytes, last);
}

// The planes of frame must have the sizes of the format given to the constructor, as they are
// indexed without a check. Without an encoder the call does nothing.
void OggTheoraWriter::AddFrame(const YuvFrame& frame)
{
    if (!mCodec->encoder)
        return;
    th_ycbcr_buffer buffer;
    for (int p = 0; p < 3; ++p) {
        const int planeWidth = p ? mFrameWidth / 2 : mFrameWidth;
        const int planeHeight = p ? mFrameHeight / 2 : mFrameHeight;
        const int pictureWidth = p ? (mFormat.width + 1) / 2 : mFormat.width;
        const int pictureHeight = p ? (mFormat.height + 1) / 2 : mFormat.height;
        const std::vector<std::uint8_t>& in = p == 0 ? frame.y : p == 1 ? frame.u : frame.v;
        std::vector<std::uint8_t>& out = mCodec->planes[p];
        // Positions beyond the picture take its nearest edge sample: for a width of 500, columns
        // 500 to 511 repeat column 499. The chroma planes do the same from 250 to 256.
        for (int y = 0; y < planeHeight; ++y)
            for (int x = 0; x < planeWidth; ++x)
                out[std::size_t(y) * std::size_t(planeWidth) + std::size_t(x)]
                    = in[std::size_t(std::min(y, pictureHeight - 1)) * std::size_t(pictureWidth)
                        + std::size_t(std::min(x, pictureWidth - 1))];
        buffer[p].width = planeWidth;
        buffer[p].height = planeHeight;
        buffer[p].stride = planeWidth;
        buffer[p].data = out.data();
    }
    // A picture the encoder rejects adds nothing, and the held packet stays as it was.
    if (th_encode_ycbcr_in(mCodec->encoder, buffer) != 0)
        return;
    ogg_packet packet;
    // The 0 tells the encoder that more may follow; PutPacket sets the end mark instead. The older
    // packet must go out before held is overwritten: after frames A, B and C with one packet each,
    // A and B are in the stream and C is held.
    while (th_encode_packetout(mCodec->encoder, 0, &packet) > 0) {
        PutPacket(false);
        mCodec->held.assign(packet.packet, packet.packet + packet.bytes);
        mCodec->heldGranule = packet.granulepos;
        mCodec->heldNumber = packet.packetno;
        mCodec->hasHeld = true;
    }
}

// Call it once, after the last frame, since it moves mBytes out of the writer. If the encoder was
// refused, the result is empty.
std::string OggTheoraWriter::Finish()
{
    PutPacket(true);
    TakeOggPages(mCodec->stream, mBytes, true);
    return std::move(mBytes);
}

} // namespace Mkvideo

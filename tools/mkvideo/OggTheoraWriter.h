#pragma once

#include <ogg/ogg.h>

#include <cstdint>
#include <string>
#include <vector>

// A small Ogg Theora encoder over libtheora: pictures in, the bytes of an .ogv file out. Used by
// the video tool and by the tests and benchmarks that need clips of their own.
namespace Mkvideo {

struct VideoFormat {
    int width = 0; // picture size in pixels; the coded frame is rounded up to whole 16-pixel blocks
    int height = 0;
    int fpsNumerator = 25;
    int fpsDenominator = 1;
    int quality = 48; // 0..63
};

// One picture in Y'CbCr 4:2:0: y holds width × height samples, u and v (width + 1) / 2 ×
// (height + 1) / 2 each, rows without padding.
struct YuvFrame {
    std::vector<std::uint8_t> y;
    std::vector<std::uint8_t> u;
    std::vector<std::uint8_t> v;
};

// A frame of one Y, U and V value everywhere.
YuvFrame UniformFrame(int width, int height, std::uint8_t y, std::uint8_t u, std::uint8_t v);
// 0xAARRGGBB pixels (alpha ignored) to studio-range BT.601 4:2:0, chroma averaged over 2 × 2 blocks.
YuvFrame ArgbToYuv420(const std::uint32_t* argb, int width, int height);

// One packet of an Ogg stream.
struct OggPacketData {
    std::string data;
    std::int64_t granule = -1;
};

// The packets of the first logical stream of an Ogg file.
std::vector<OggPacketData> ReadOggPackets(const std::string& bytes);
// An Ogg file of one logical stream with one page per packet.
std::string WriteOggPackets(const std::vector<OggPacketData>& packets, int serial);
// Appends the pages stream has ready to bytes; with flush, also the packets of a page not full.
void TakeOggPages(ogg_stream_state& stream, std::string& bytes, bool flush);

class OggTheoraWriter {
public:
    explicit OggTheoraWriter(const VideoFormat& format);
    ~OggTheoraWriter();
    OggTheoraWriter(const OggTheoraWriter&) = delete;
    OggTheoraWriter& operator=(const OggTheoraWriter&) = delete;

    // False when libtheora refused the format.
    bool IsOk() const;
    void AddFrame(const YuvFrame& frame);
    // Ends the stream and hands over the whole file.
    std::string Finish();

private:
    void PutPacket(bool last);

    VideoFormat mFormat;
    int mFrameWidth = 0;
    int mFrameHeight = 0;
    struct Codec;
    Codec* mCodec = nullptr;
    std::string mBytes;
};

} // namespace Mkvideo

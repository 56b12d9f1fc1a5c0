#pragma once

#include "velk/core/Events.h"
#include "velk/framework/app/LoopEvents.h"
#include "velk/framework/image/Image.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdint>
#include <string>

struct PakFile;

namespace Fw {

// An Ogg Theora video played as an image's animation. The stream reads the file in 4096-byte
// chunks as it needs them, decodes the first Theora stream it finds (other streams, sound
// included, are skipped) and keeps only the newest decoded frame. Time comes from the main loop's
// Velk::AppLoopN<1> event while the window has the focus; a decoded frame is converted into the
// image's pixels when the image is drawn, and until then the stream waits, so a video that is not
// drawn does not advance. At the end of the data a looping image (kinds PingPong and Loop)
// starts the video again.
//
// Threads: opened and attached on a loading thread, then used on the main thread only (loop
// events and drawing); it may be destroyed on any thread.
class OggTheoraStream final : public Image::Anim, public Tesk::Subscriber<Velk::AppLoopN<1>> {
public:
    // Results of Open.
    enum : int {
        OpenOk = 0,
        OpenNoFile = 1,
        OpenNoData = 2, // the file holds no Ogg page
        OpenBadPacket = 3, // the Theora stream lost data among its headers
        OpenBadHeader = 4, // a header packet is not valid (or out of order), or its values are unusable
        OpenTruncated = 5, // the data ends before the three header packets
        OpenNoVideo = 6, // no Theora stream in the file
    };

    struct Stats {
        std::int64_t frames = 0; // frames decoded and handed to the image, skipped ones included
        std::int64_t deliveries = 0; // conversions into the image
        std::int64_t skipped = 0; // frames decoded but replaced by a newer one before delivery
        std::int64_t badPackets = 0; // packets that gave no new frame
    };

    // name: the file's path, for log lines.
    explicit OggTheoraStream(std::string name);
    ~OggTheoraStream() override;

    // Takes file over (it is closed by Close, also on failure), reads the three Theora headers and
    // makes the decoder, then sizes image to the picture (opaque black until the first frame is
    // delivered). A failure is logged with the file's name.
    int Open(PakFile* file, Image& image);
    // Frees the decoder and the Ogg states, closes the file and zeroes every counter.
    void Close();

    // Decodes the first frame and becomes image's animation.
    void AttachTo(Image& image) override;
    void DetachFrom(Image& image) override;
    // Keeps the image's animation kind: PingPong and Loop play the video again at its end.
    void SetInfo(const Image::AnimInfo& info) override;
    // Called when the image is drawn: converts a waiting frame into the image and lets time run on
    // for the video; at the end of a looping video of more than one frame, rewinds. cel is 0.
    void GetCel(std::uint32_t timeMs, Image& image, int& cel) override;

    void OnEvent(Velk::AppLoopN<1>& event) override;

    // Runs the video on by ms milliseconds, decoding every frame that falls due; false once the
    // file has no more data.
    bool DecodeTo(std::int64_t ms);
    // Back to the first frame (with a file and a decoder only).
    void Rewind();

    const Stats& GetStats() const { return mStats; }
    // Number of the last decoded frame, -1 before the first.
    std::int64_t GetLastFrame() const { return mLastFrame; }
    int GetPendingFrames() const { return mPendingFrames; }
    bool HasMore() const { return mHasMore; }

private:
    // The next 4096 bytes of the file into the sync state; the count read.
    long ReadChunk();
    // The next page of the file, given to the Theora stream when it belongs to it; false at the
    // end of the data.
    bool NextPage();
    int ReadHeaders();
    // Checks the picture size against the image limit; OpenOk or OpenBadHeader (logged).
    int CheckInfo();
    void DeliverFrame(Image& image);
    void Subscribe();
    void Log(const std::string& text) const;

    std::string mName;
    PakFile* mFile = nullptr; // owned
    ogg_sync_state mSync {};
    ogg_stream_state mTheora {};
    bool mHasTheora = false;
    th_info mInfo {};
    th_setup_info* mSetup = nullptr;
    th_dec_ctx* mDecoder = nullptr;

    std::uint32_t mFpsNum = 0;
    std::uint32_t mFpsDen = 0;
    int mPicX = 0;
    int mPicY = 0;
    int mPicW = 0;
    int mPicH = 0;

    std::int64_t mNextFrameIn = 0; // ms until the next frame is due
    std::int64_t mLastFrame = -1;
    int mPendingFrames = 0; // decoded since the last delivery
    int mBadPackets = 0; // since the last delivery
    Stats mStats;
    bool mHasMore = false;
    bool mSubscribed = false;
    bool mPlaneFaultLogged = false;
    std::int32_t mLoopMode = Image::AnimInfo::None;
};

} // namespace Fw

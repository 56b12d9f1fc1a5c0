// The demo's video clip, as the title screen finds it among the staged demo files: the first
// publisher logo, "publisher/logo1" with no extension, plays as an animated image.

#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/image/OggTheoraStream.h"

#include <gtest/gtest.h>

namespace {

TEST(PublisherClipTest, FirstPublisherLogoIsThePlayingClip)
{
    const TestSupport::ScopedLog log;
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    boost::intrusive_ptr<Fw::MemoryImage> image(new Fw::MemoryImage);
    ASSERT_TRUE(ImageLib::LoadImageWithAlpha(*image, "publisher/logo1", false, ""));
    auto* stream = dynamic_cast<Fw::OggTheoraStream*>(image->GetAnim().get());
    ASSERT_TRUE(stream);
    EXPECT_EQ(image->GetWidth(), 512);
    EXPECT_EQ(image->GetHeight(), 384);

    // Three seconds of 20 ms loop events, drawing after each: every frame is shown once.
    int cel;
    std::vector<std::uint32_t> first;
    for (int step = 0; step < 150; ++step) {
        image->GetAnim()->GetCel(0, *image, cel);
        if (step == 0) {
            const std::uint32_t* bits = image->LockBits(true);
            first.assign(bits, bits + 512 * 384);
            image->UnlockBits();
        }
        Velk::AppLoopN<1> event;
        event.flags = Velk::kAppLoopFocus;
        event.elapsed = 20;
        Tesk::Generator<Velk::AppLoopN<1>>::Instance().Emit(event);
    }
    EXPECT_EQ(stream->GetStats().frames, 75);
    EXPECT_EQ(stream->GetStats().skipped, 0);
    EXPECT_EQ(stream->GetStats().badPackets, 0);
    EXPECT_FALSE(stream->HasMore());
    // The beam has moved: the last frame differs from the first in many pixels.
    const std::uint32_t* bits = image->LockBits(true);
    int changed = 0;
    for (std::size_t i = 0; i < first.size(); ++i)
        changed += bits[i] != first[i];
    image->UnlockBits();
    EXPECT_GT(changed, 512 * 384 / 20);
}

} // namespace

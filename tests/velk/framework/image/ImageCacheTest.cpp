/*
 * Loads small pictures from a temporary folder through SharedImagesCash and checks which requests
 * share an image, when a file is read again and what a failed load leaves behind. The loaded flag
 * and the factory's count of images made show whether a request caused a load. The threaded tests
 * use a factory whose images stop inside Create until a gate opens, which freezes a decode at a
 * known point. Such a test arms the gate, starts the loading thread, waits until it is inside,
 * starts the competing work and then opens the gate.
 */
#include "velk/framework/image/ImageCache.h"
#include "support/ImageFixtures.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "velk/framework/image/ImageFactory.h"
#include "velk/framework/image/MemoryImage.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <mutex>
#include <png.h>
#include <thread>

using Velk::SharedImagesCash;

namespace {

// Holds a thread inside a decode: once armed, the next image sized by a decoder waits there
// until Open.
class DecodeGate {
public:
    // Arm before starting the thread that is to be held, and after loading any image that must not
    // stop.
    void Arm()
    {
        std::lock_guard<std::mutex> hold(mMutex);
        mArmed = true;
    }
    // Called by the image being decoded.
    void Pass()
    {
        std::unique_lock<std::mutex> hold(mMutex);
        if (!mArmed)
            return;
        // Disarming first means that one image is held per Arm, and images created later pass
        // straight through.
        mArmed = false;
        mInside = true;
        mChanged.notify_all();
        // Waiting releases the mutex, so Open can take it. The condition is tested again after a
        // wake-up because WaitUntilInside shares this condition variable.
        mChanged.wait(hold, [this] { return mOpen; });
    }
    void WaitUntilInside()
    {
        std::unique_lock<std::mutex> hold(mMutex);
        // Returns at once if the decoding thread arrived first, since mInside stays set.
        mChanged.wait(hold, [this] { return mInside; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> hold(mMutex);
        // Never set back to false, so a gate serves for one hold: arming it again would not stop a
        // later image.
        mOpen = true;
        mChanged.notify_all();
    }

private:
    // Guards the three flags below.
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mArmed = false;
    bool mInside = false;
    bool mOpen = false;
};

class GatedImage final : public Fw::DDImage {
public:
    explicit GatedImage(DecodeGate& gate)
        : mGate(gate)
    {
    }
    void Create(int width, int height) override
    {
        // The decoder knows the picture's size by now but has no pixels to write to yet, so a held
        // image is in the middle of its load.
        mGate.Pass();
        Fw::DDImage::Create(width, height);
    }

private:
    // The factory owns the gate, so it must outlive any image that may still be sized.
    DecodeGate& mGate;
};

class RendererImages : public Velk::ImageFactory {
public:
    Fw::ImagePtr CreateImage() override
    {
        ++made;
        return new GatedImage(gate);
    }
    // Atomic because loads can run on several threads at once.
    std::atomic<int> made { 0 };
    DecodeGate gate;
};

std::string SolidPng(int width, int height, std::uint32_t argb)
{
    TestSupport::PngFixture f { width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {} };
    // PNG stores the bytes as red, green, blue, alpha, so 0xFF102030 is written as 10 20 30 FF.
    for (int i = 0; i < width * height; ++i)
        f.rows.insert(f.rows.end(),
            { std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb),
                std::uint8_t(argb >> 24) });
    return TestSupport::WritePngBytes(f);
}

class ImageCacheTest : public ::testing::Test {
protected:
    std::string Put(const std::string& relative, const std::string& bytes)
    {
        return mDir.Write(relative, bytes);
    }
    // An absolute request path: the temporary folder, then relative as written.
    std::string Request(const std::string& relative) const { return mDir.Str() + "/" + relative; }
    std::uint32_t FirstPixel(const Fw::ImagePtr& image) { return image->LockBits(true)[0]; }

    TestSupport::ScopedLog mLog { "ImageCacheTest" }; // failed loads are logged
    TestSupport::TempDir mDir;
    // Declared before mCache, which keeps a pointer to it, so that the cache is destroyed first.
    RendererImages mFactory;
    SharedImagesCash mCache { &mFactory };
};

} // namespace

TEST_F(ImageCacheTest, OneImagePerPathWhateverItsSpelling)
{
    Put("images/rock.png", SolidPng(2, 2, 0xFF102030));
    bool loaded = false;
    Fw::ImagePtr first = mCache.GetImage(Request("images/Rock.png"), &loaded);
    ASSERT_TRUE(first);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(0xFF102030u, FirstPixel(first));
    EXPECT_TRUE(first->IsRendererImage());

    Fw::ImagePtr second = mCache.GetImage(Request("IMAGES\\rock.png"), &loaded);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(loaded);
    // Only first and second are counted. The cache holds no counted reference of its own,
    // otherwise the last release could never free an image.
    EXPECT_EQ(2, first->RefCount());
    EXPECT_EQ(1, mFactory.made);
}

TEST_F(ImageCacheTest, PrefersTheExtrudedPicture)
{
    Put("images/rock.png", SolidPng(2, 2, 0xFF102030));
    Put("images/rock-extruded.png", SolidPng(34, 18, 0xFF405060));
    Fw::ImagePtr image = mCache.GetImage(Request("images/rock.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(0xFF405060u, FirstPixel(image));
    EXPECT_TRUE(image->mFlags & Fw::Image::FlagExtruded);
    image->mCols = 2;
    // The 34 pixels are two columns of 17, each with a border of one pixel. Cel 1 therefore starts
    // at 17 + 1 = 18 and measures 17 - 2 = 15 by 18 - 2 = 16.
    EXPECT_EQ(Fw::Image::CelRect({ 18, 1, 15, 16 }), image->GetCelRect(1));

    // The variant is looked for in every format, whatever the request's extension.
    Put("images/tree-extruded.gif",
        TestSupport::GifBuilder(2, 2, { 0x00FF00, 0 }).Picture(2, 2, { 0, 0, 0, 0 }, false, {}, 2).Bytes());
    // No plain tree picture exists, so the extruded GIF alone answers a request for a PNG.
    Fw::ImagePtr tree = mCache.GetImage(Request("images/tree.png"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(0xFF00FF00u, FirstPixel(tree));
}

TEST_F(ImageCacheTest, MissingFilesGiveNothingAndStayOutOfTheCache)
{
    // A real picture under another extension: a request names its format, and only that one is
    // tried after the extruded variant.
    Put("images/rock.jpg",
        TestSupport::WriteJpegBytes(std::vector<std::uint8_t>(4 * 4 * 3, 0x80), 4, 4, 3, JCS_RGB));
    // Starts as true to prove that a failed request writes false.
    bool loaded = true;
    EXPECT_FALSE(mCache.GetImage(Request("images/rock.png"), &loaded));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(mCache.GetImage(Request("images/rock.png"), &loaded));
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(mCache.GetImage(Request("images/rock.jpg"))) << "the picture itself is readable";

    // ExchangeFactory returns the factory that was set before, here and when it is put back below.
    EXPECT_EQ(&mFactory, mCache.ExchangeFactory(nullptr));
    Put("images/sky.png", SolidPng(1, 1, 0xFFFFFFFF));
    EXPECT_FALSE(mCache.GetImage(Request("images/sky.png"))) << "no factory, no image";
    EXPECT_EQ(nullptr, mCache.ExchangeFactory(&mFactory));
    // The same path works once the factory is back, so the refused request was not remembered.
    EXPECT_TRUE(mCache.GetImage(Request("images/sky.png")));
}

TEST_F(ImageCacheTest, LastReleaseForgetsTheImage)
{
    Put("images/rock.png", SolidPng(2, 2, 0xFF102030));
    bool loaded = false;
    // The returned pointer is the only reference, and resetting it takes the entry out of the
    // cache.
    mCache.GetImage(Request("images/rock.png"), &loaded).reset();
    EXPECT_TRUE(loaded);
    Fw::ImagePtr again = mCache.GetImage(Request("images/rock.png"), &loaded);
    EXPECT_TRUE(loaded) << "the file is loaded again";
    EXPECT_EQ(2, mFactory.made);
}

TEST_F(ImageCacheTest, ImageOnItsWayOutIsNotHandedOutAgain)
{
    // The state between the last release and its deleter: the count is zero, the entry still there.
    Put("images/rock.png", SolidPng(2, 2, 0xFF102030));
    // Detaching hands over the reference without dropping it. DropRef then brings the count to
    // zero but does not destroy the object, so the test can stop between the two steps.
    Fw::Image* dying = mCache.GetImage(Request("images/rock.png")).detach();
    dying->DropRef();
    bool loaded = false;
    Fw::ImagePtr fresh = mCache.GetImage(Request("images/rock.png"), &loaded);
    EXPECT_TRUE(loaded);
    EXPECT_NE(dying, fresh.get());
    // Destroy may remove the cache entry only if it still belongs to this image. Removing by path
    // alone would drop the fresh image, and the next request would load it a second time.
    dying->Destroy(); // the late deleter leaves the fresh entry alone
    EXPECT_EQ(fresh, mCache.GetImage(Request("images/rock.png"), &loaded));
    EXPECT_FALSE(loaded);
}

TEST_F(ImageCacheTest, ImagesOutliveTheirCache)
{
    Put("images/rock.png", SolidPng(2, 2, 0xFF102030));
    Fw::ImagePtr image;
    {
        SharedImagesCash cache(&mFactory);
        image = cache.GetImage(Request("images/rock.png"));
        ASSERT_TRUE(image);
    }
    EXPECT_EQ(0xFF102030u, FirstPixel(image));
    // The last release comes after the cache is gone, so it must not reach back into it.
    image.reset();
}

TEST_F(ImageCacheTest, ThreadsLoadingAndReleasingTheSameImage)
{
    Put("images/rock.png", SolidPng(2, 2, 0xFF102030));
    std::atomic<int> wrong { 0 };
    auto work = [&] {
        for (int i = 0; i < 1500; ++i) {
            // The reference ends with each round, so the three threads keep mixing first loads,
            // shared lookups and last releases of one entry under two spellings.
            Fw::ImagePtr image = mCache.GetImage(Request(i % 2 ? "images/rock.png" : "Images/ROCK.png"));
            if (!image || image->RefCount() < 1 || image->LockBits(true)[3] != 0xFF102030u)
                ++wrong;
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(0, wrong);
    bool loaded = false;
    EXPECT_TRUE(mCache.GetImage(Request("images/rock.png"), &loaded));
    EXPECT_TRUE(loaded) << "nothing is left in the cache once every reference is gone";
}

TEST_F(ImageCacheTest, DecodingDoesNotHoldUpOtherImages)
{
    Put("images/rock.png", SolidPng(2, 2, 0xFF102030));
    Put("images/sky.png", SolidPng(4, 4, 0xFF8090A0));
    Fw::ImagePtr rock = mCache.GetImage(Request("images/rock.png"));
    ASSERT_TRUE(rock);
    // A second reference, so the frame below makes both an ordinary release and a last one.
    Fw::ImagePtr rockAgain = rock;

    // A loading thread stops in the middle of decoding the sky; a second one asks for it too.
    mFactory.gate.Arm();
    Fw::ImagePtr sky;
    std::thread loader([&] { sky = mCache.GetImage(Request("images/sky.png")); });
    mFactory.gate.WaitUntilInside();
    Fw::ImagePtr skyToo;
    // Whether this request arrives during the decode or after it, it must get the image of the
    // first one.
    std::thread waiter([&] { skyToo = mCache.GetImage(Request("images/sky.png")); });

    // Meanwhile a frame looks up and releases other images, the last reference included. A
    // request that waited for the decode would never end while the gate is shut, so the wait is
    // bounded and the gate opened whatever happened.
    auto frame = std::async(std::launch::async, [&] {
        Fw::ImagePtr found = mCache.GetImage(Request("images/rock.png"));
        rockAgain.reset();
        found.reset();
        // Drops the last of the three references, which has to change the cache while the sky is
        // still being decoded.
        rock.reset();
    });
    const bool frameWentOn = frame.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // Opened before waiting for the frame, so a cache that blocks fails the check below instead of
    // hanging the test.
    mFactory.gate.Open();
    frame.wait();
    loader.join();
    waiter.join();
    EXPECT_TRUE(frameWentOn) << "a release or lookup waited for another image's decode";

    ASSERT_TRUE(sky);
    EXPECT_EQ(sky, skyToo) << "one load for both requests";
    EXPECT_EQ(0xFF8090A0u, FirstPixel(sky));
    // One rock and one sky. This has to be checked before the request below, which makes a third
    // image.
    EXPECT_EQ(2, mFactory.made);
    bool loaded = false;
    mCache.GetImage(Request("images/rock.png"), &loaded);
    EXPECT_TRUE(loaded) << "the last release took the rock out of the cache";
}

TEST_F(ImageCacheTest, RequestsWaitingForAFailedLoadGetNothing)
{
    std::string damaged = SolidPng(64, 64, 0xFF102030);
    // Half of the file still contains the header, so the decoder creates the image and reaches the
    // gate before the data runs out.
    damaged.resize(damaged.size() / 2);
    Put("images/broken.png", damaged);
    mFactory.gate.Arm();
    Fw::ImagePtr first;
    std::thread loader([&] { first = mCache.GetImage(Request("images/broken.png")); });
    mFactory.gate.WaitUntilInside();
    Fw::ImagePtr second;
    bool loaded = true;
    std::thread waiter([&] { second = mCache.GetImage(Request("images/broken.png"), &loaded); });
    // The second request may come before or after the failure. It gets nothing either way, by
    // sharing the failed load or by failing on its own.
    mFactory.gate.Open();
    loader.join();
    waiter.join();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(mCache.GetImage(Request("images/broken.png"))) << "a failed load leaves no entry behind";
}

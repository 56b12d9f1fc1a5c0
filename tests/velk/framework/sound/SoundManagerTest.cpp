#include "velk/framework/sound/SoundManager.h"

#include "support/ResourceFixtures.h"
#include "support/TempDir.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using TestSupport::ResourceWorkspace;
using TestSupport::TempDir;

class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() { dir.Write("sfx/Door.ogg", "sound"); }

    Fw::SoundSourcePtr Door() { return manager.GetSound(dir.Str() + "/sfx/Door.ogg"); }

    TempDir dir;
    VFS::MP files { false };
    Fw::SoundManager manager;
};

TEST_F(SoundManagerTest, SourcesLoadOnceForFilesThatExist)
{
    const Fw::SoundSourcePtr first = Door();
    ASSERT_NE(first, nullptr);
    const std::string other = dir.Str() + "\\SFX\\DOOR.ogg";
    EXPECT_EQ(manager.GetSound(other), first) << "paths compare normalised and without case";
    EXPECT_EQ(manager.GetSound(dir.Str() + "/sfx/missing.ogg"), nullptr);
}

TEST_F(SoundManagerTest, InstancesComeBackWhenFinished)
{
    const Fw::SoundSourcePtr source = Door();
    Fw::SoundInstance* first = source->Play(false, false);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(first->GetSource(), source.get());
    EXPECT_EQ(source->GetInstanceCount(), 1);
    EXPECT_EQ(manager.GetActiveInstanceCount(), 1);

    EXPECT_TRUE(first->Finish());
    EXPECT_TRUE(first->IsFinished());
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_EQ(source->GetInstanceCount(), 0);
    EXPECT_EQ(manager.GetActiveInstanceCount(), 0);
    EXPECT_EQ(source->Play(false, false), first) << "a finished instance is handed out again";

    EXPECT_EQ(source->Play(true, true), nullptr) << "an auto-released instance is not returned";
    EXPECT_EQ(manager.GetActiveInstanceCount(), 2);
}

TEST_F(SoundManagerTest, FadesAndDetaches)
{
    const Fw::SoundSourcePtr source = Door();
    Fw::SoundInstance* instance = source->Play(false, false);
    instance->FadeOut(0.5f);
    EXPECT_FLOAT_EQ(instance->GetFadeSeconds(), 0.5f);
    EXPECT_FALSE(instance->IsPlaying());

    Fw::SoundInstance* quick = source->Play(false, false);
    quick->FadeOut(0.0005f);
    EXPECT_FLOAT_EQ(quick->GetFadeSeconds(), 0.0f) << "too short a fade stops at once";
    EXPECT_FALSE(quick->IsPlaying());

    EXPECT_EQ(source->GetInstanceCount(), 2);
    instance->DetachFromSource();
    EXPECT_EQ(instance->GetSource(), nullptr);
    EXPECT_EQ(source->GetInstanceCount(), 1);
}

TEST_F(SoundManagerTest, SourceOutlivingItsManagerPlaysNothing)
{
    Fw::SoundSourcePtr source;
    {
        Fw::SoundManager shortLived;
        source = shortLived.GetSound(dir.Str() + "/sfx/Door.ogg");
        ASSERT_NE(source, nullptr);
    }
    EXPECT_EQ(source->Play(false, false), nullptr);
}

TEST_F(SoundManagerTest, ALastReleaseTakesTheSourceOutOfTheManager)
{
    Fw::SoundSourcePtr first = Door();
    first = nullptr;
    const Fw::SoundSourcePtr again = Door();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->RefCount(), 1) << "a new source: the released one left the manager";
}

// A loading thread loads and shares sources while the main thread takes and drops references to
// the same paths: no source is handed out while it is being destroyed.
TEST(SoundManagerThreadsTest, LoadingThreadsAndTheMainThreadShareSources)
{
    ResourceWorkspace work("SoundManagerTest");
    constexpr int kFiles = 8;
    for (int i = 0; i < kFiles; ++i)
        work.Write("s" + std::to_string(i) + ".ogg", "sound");
    Fw::SoundManager& sounds = work.sounds;
    const auto path = [&](int i) { return work.Folder() + "s" + std::to_string(i % kFiles) + ".ogg"; };

    std::atomic<bool> done { false };
    std::thread loader([&] {
        for (int round = 0; round < 400; ++round) {
            Fw::SoundSourcePtr source = sounds.GetSound(path(round));
            EXPECT_NE(source, nullptr);
        }
        done = true;
    });
    while (!done) {
        for (int i = 0; i < kFiles; ++i) {
            Fw::SoundSourcePtr source = sounds.GetSound(path(i));
            EXPECT_TRUE(source && source->RefCount() >= 1);
        }
    }
    loader.join();
}

} // namespace

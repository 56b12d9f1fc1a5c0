/*
 * Drives a sound node over fake time and checks when its instance starts, stops and fades. Bind
 * reads a key-framed track from XML, ties it to the shared control and attaches it to the node;
 * the test then plays the control. Draw advances the fake clock, ticks the animation clock and
 * updates the node, in that order, after which the tests read the node and its fake instance.
 */
#include "velk/_tesk/scene/SGxSound.h"

#include "platform/fake/FakeClock.h"
#include "support/FakeSoundManager.h"
#include "support/TempDir.h"
#include "velk/_tesk/anima/AnimaKeyFramed.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/scene/NodePath.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace Tesk;

class SGxSoundTest : public testing::Test {
protected:
    SGxSoundTest()
    {
        TickAnimaClock();
        node->source = new Fw::SoundSource(manager, "sfx/door.ogg");
    }

    // hi ends the range and equals the time of the last key in the calls below. A failed ASSERT_
    // leaves only this helper, so the calling test would still run on, without its track.
    void Bind(const char* param, const char* type, const std::string& keys, float hi)
    {
        std::ostringstream xml;
        xml << "<Anima><Clamp>Const , Const</Clamp><Range>0 , " << hi << "</Range><KeyFrames><Keys>" << keys
            << "</Keys></KeyFrames></Anima>";
        std::istringstream input(xml.str());
        VFS::LoaderXml loader(input, "anims/sound.xml");
        loader.EnterSection("Anima");
        AbstractAnimaPtr anima = CreateAnima(type);
        ASSERT_TRUE(anima->SerializeRangeAndKeys(loader));
        anima->SetControl(control.get());
        // The search works on copies, and what it leaves in rest is what the host binds by.
        std::string rest = param;
        int depth = SGxNode::kDefaultDepthLimit;
        SGxNode* target = node->FindByPath(rest, depth);
        ASSERT_EQ(target, node.get());
        SGxNodeAnimaHost host(rest, anima.get());
        target->Accept(host);
        // A null anima means the node has taken the track over.
        ASSERT_EQ(host.anima, nullptr);
    }

    // One draw after dt seconds.
    void Draw(float dt)
    {
        // The clock counts whole milliseconds, so 0.25 s becomes 250 and a smaller fraction is cut
        // off.
        clock.Advance(static_cast<std::uint32_t>(dt * 1000));
        TickAnimaClock();
        node->Update(dt);
    }

    Plat::FakeClock clock { 1000 };
    // Declared before node and therefore destroyed after it, so the manager is still there when
    // the node's destructor ends its sound.
    TestSupport::FakeSoundManager manager;
    SGxSoundPtr node { new SGxSound };
    AnimaControlPtr control { new AnimaControl(0, 100, ClampMode::Const, ClampMode::Const) };
};

TEST_F(SGxSoundTest, WithoutATrackItPlaysOnlyWhenTold)
{
    for (int i = 0; i < 3; ++i) {
        Draw(0.5f);
    }
    EXPECT_FALSE(node->playing);
    node->looped = true;
    node->Play();
    ASSERT_NE(node->instance, nullptr);
    EXPECT_TRUE(static_cast<TestSupport::FakeSoundInstance*>(node->instance)->IsLooped());
    Fw::SoundInstance* first = node->instance;
    node->Play();
    // Play on a node that is already playing keeps the running instance and doesn't start a second
    // one.
    EXPECT_EQ(node->instance, first);
    node->Stop();
    EXPECT_EQ(node->instance, nullptr);
    EXPECT_TRUE(first->IsFinished());
    EXPECT_EQ(node->source->GetInstanceCount(), 0);
}

TEST_F(SGxSoundTest, PlayTrackStartsAndStops)
{
    // (0 stop) (1 play) (3 stop) (4 stop): starts at 1 s, stops at 3 s.
    Bind("PlayControl", "AnimaPlayable.KeyFramed", "(0, stop),(1, play),(3, stop),(4, stop)", 4);
    control->Play();
    std::vector<bool> playing;
    for (int i = 0; i < 9; ++i) {
        Draw(0.5f);
        playing.push_back(node->playing);
    }
    // Entry i is the state at (i + 1) x 0.5 s: the play key holds from 1.0 to 2.5 s, and the stop
    // key takes effect in the draw at 3.0 s.
    EXPECT_EQ(playing, (std::vector<bool> { false, true, true, true, true, false, false, false, false }));
}

TEST_F(SGxSoundTest, LastPlayKeyNeverStops)
{
    Bind("PlayControl", "AnimaPlayable.KeyFramed", "(0, stop),(1, play),(3, play)", 3);
    control->Play();
    // Ten draws reach 5 s, well past the last key at 3 s.
    for (int i = 0; i < 10; ++i) {
        Draw(0.5f);
    }
    EXPECT_TRUE(node->playing);
}

TEST_F(SGxSoundTest, SoundThatRanOutIsNotRestarted)
{
    Bind("PlayControl", "AnimaPlayable.KeyFramed", "(0, play),(10, play)", 10);
    control->Play();
    Draw(0.1f);
    ASSERT_NE(node->instance, nullptr);
    Fw::SoundInstance* instance = node->instance;
    instance->FadeOut(0); // the sound ends by itself
    Draw(0.1f);
    // playing follows the track, not the sound: it stays true with no instance left, and the next
    // draw must not start another.
    EXPECT_TRUE(node->playing);
    EXPECT_EQ(node->instance, nullptr);
    EXPECT_TRUE(instance->IsFinished());
    Draw(0.1f);
    EXPECT_EQ(node->instance, nullptr);
}

TEST_F(SGxSoundTest, VolumeAndPanFollowTheirTracksWhilePlaying)
{
    Bind("Volume", "Float.KeyFramed", "(0, 0),(1, 1)", 1);
    Bind("Sound/Pan", "Float.KeyFramed", "(0, -1),(1, 1)", 1);
    control->Play();
    Draw(0.5f); // not playing: the tracks are not run, so their control stands still
    node->Play();
    Draw(0.25f);
    ASSERT_NE(node->instance, nullptr);
    // Only the 0.25 s drawn while playing count, not 0.75 s: the volume is 0.25 and the pan is -1
    // + 2 x 0.25 = -0.5.
    EXPECT_FLOAT_EQ(node->instance->GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(static_cast<TestSupport::FakeSoundInstance*>(node->instance)->GetPan(), -0.5f);
}

TEST_F(SGxSoundTest, DestructionFadesOrStops)
{
    node->fadeOut = 0.5f;
    node->Play();
    Fw::SoundInstance* fading = node->instance;
    // A second reference keeps the source alive after the node is gone, so its instance count can
    // still be read.
    Fw::SoundSourcePtr source = node->source;
    node.reset();
    // Full volume over a fade of 0.5 s is a rate of -1 / 0.5 = -2. The instance outlives the node,
    // so it is set to release itself and is cut from its source, which counts it no longer.
    EXPECT_FLOAT_EQ(fading->GetFadeRate(), -2.0f) << "silent after 0.5 s";
    EXPECT_TRUE(fading->mAutoRelease);
    EXPECT_EQ(fading->GetSource(), nullptr);
    EXPECT_EQ(source->GetInstanceCount(), 0);

    // fadeOut is left at its default here, and the sound is stopped at once with no fade.
    SGxSoundPtr cut(new SGxSound);
    cut->source = source;
    cut->Play();
    Fw::SoundInstance* stopped = cut->instance;
    cut.reset();
    EXPECT_TRUE(stopped->IsFinished());
    EXPECT_FLOAT_EQ(stopped->GetFadeRate(), 0);
}

} // namespace

// The sounds of the demo's objects, read from the staged demo files with their generated sounds by
// the game's action reader, played by the objects' sound lists through the real sound manager into
// a mixer that is read back.

#include "game/App/AppTitles.h"
#include "game/GAME/GameEvents.h"
#include "game/GAME/GameObjectProperties.h"
#include "game/GameObjects/Sound_GameObject.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Events.h"
#include "velk/framework/resources/XmlParser.h"
#include "velk/framework/sound/DSoundManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class DemoObjectSoundsTest : public ::testing::Test {
protected:
    DemoObjectSoundsTest()
    {
        SetAppTitle("DemoObjectSounds");
        EngineRandom().seed = 11;
    }
    ~DemoObjectSoundsTest() override { SetAppTitle(""); }

    // The Sound actions of the object's elements in the level's gameobjects.xml, read as the level
    // reads them.
    std::vector<ObjectSoundInfo> SoundsOf(const std::string& level, const std::string& object)
    {
        const std::string folder = "./locations/lighthouse/" + level + "/";
        Fw::XMLParser parser;
        EXPECT_TRUE(parser.OpenFile(folder + "gameobjects.xml"));
        GameObjectProperties reaction;
        std::string current;
        Fw::XMLElement element;
        while (parser.NextElement(element)) {
            if (element.mType != Fw::XMLElement::TYPE_START) {
                continue;
            }
            if (element.mValue == "GameObject") {
                current = element.GetAttribute("name");
            } else if (element.mValue == "Sound" && current == object) {
                reaction.ReadAction(element, level + "." + object, level, folder);
            }
        }
        return reaction.mSounds;
    }

    // Steps frames of 10 ms: the update that drives fades, the object's update, the manager's, and
    // the mixer; answers the mean absolute sample of what was mixed.
    double Run(Sound_GameObject& sounds, int frames)
    {
        std::vector<std::int16_t> out(441 * 2);
        double sum = 0;
        for (int frame = 0; frame < frames; ++frame) {
            Game_Update update { 0.01f };
            Tesk::Generator<Game_Update>::Instance().Emit(update);
            sounds.Update(0.01f);
            manager.Update(0.01f);
            mixer->Render(out.data(), 441);
            for (std::int16_t s : out) {
                sum += std::fabs(s);
            }
        }
        return sum / (static_cast<double>(frames) * 882);
    }

    TestSupport::ScopedLog log { "DemoObjectSoundsTest" };
    TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    VFS::MP files { true };
    std::shared_ptr<Fw::AudioMixer> mixer = std::make_shared<Fw::AudioMixer>();
    Fw::DSoundManager manager { mixer };
};

TEST_F(DemoObjectSoundsTest, TheDrawerCreaksOnceWhenOpened)
{
    // The creak of the drawer opening comes first; the rattle of the locked drawer, clicked or
    // given the wrong thing, follows.
    const std::vector<ObjectSoundInfo> actions = SoundsOf("study", "drawer");
    ASSERT_EQ(actions.size(), 3u);
    SoundGameObjectPtr drawer(new Sound_GameObject("study.drawer"));
    drawer->LoadSound(actions[0].path);
    drawer->ExecuteSound(actions[0], true);
    EXPECT_GT(Run(*drawer, 50), 0.0) << "heard from the next update";
    Run(*drawer, 70);
    EXPECT_FALSE(drawer->IsAnyPlaying()) << "a one-shot of 1.1 s";
    EXPECT_EQ(Run(*drawer, 10), 0.0);
    EXPECT_TRUE(drawer->GetPlaying().empty());
}

} // namespace

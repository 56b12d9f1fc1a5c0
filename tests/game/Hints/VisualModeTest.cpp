/*
 * Checks visual modes and orb modes: reading their attributes, obeying GameEvent_VisualMode
 * records and giving their state back as such records. The fixture writes lenses, pictures and a
 * sound into a temporary folder; a mode is then read from an element built in memory and hears the
 * records that Send emits. A record reaches a mode by its full name, or by the active-level name
 * once the mode has been told that its level is active. The orb tests add an Orb whose flashlight
 * is tied to the overlay's window.
 */
#include "game/Hints/VisualMode.h"

#include "OverlayFixtures.h"
#include "game/App/GameApp.h"
#include "game/Hints/Orb.h"
#include "game/Settings/GameSettings.h"
#include "support/FakeSoundManager.h"
#include "velk/_tesk/anima/AnimaControl.h"
#include "velk/_tesk/scene/SGxVisitor.h"
#include "velk/framework/resources/XmlParser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace {

using Attributes = std::map<std::string, std::string>;

// The lens has one part to show or hide (Glass) and one to animate (Wheel). The animactrl name
// "spin" is matched by spin.xml, which the fixture writes into the same folder.
constexpr const char* kLens = R"(<SceneGraph><Resources/>
  <Group name="Lens"><Node name="Glass" vis="1"/><Node name="Wheel" rot="0" animactrl="spin"/></Group>
</SceneGraph>)";
constexpr const char* kSpin = R"(<Anima.Container><Anima.Container>
  <Anima.Control><Clamp>Looped , Looped</Clamp><Range>0 , 1</Range></Anima.Control>
  <Animas><Anima slot="./Rotation" TypeId="Float.KeyFramed"><Clamp>Looped , Looped</Clamp><Range>0 , 1</Range>
    <KeyFrames><Keys>(0, 0d),(1, 360d)</Keys></KeyFrames></Anima></Animas>
</Anima.Container></Anima.Container>)";

Fw::XMLElement Element(const Attributes& attributes)
{
    Fw::XMLElement element;
    element.mAttributes = attributes;
    return element;
}

// Goes through the generator as the game's own records do, so a test also covers the subscription
// and the choice by name, not just the handling of the command.
void Send(const std::string& name, std::int32_t command, std::int32_t value, const std::string& text = "")
{
    GameEvent_VisualMode record { name, command, value, text };
    Tesk::Generator<GameEvent_VisualMode>::Instance().Emit(record);
}

class VisualModeTest : public ::testing::Test {
protected:
    VisualModeTest()
    {
        space.work.Write("hall/lens/glass.xml", kLens);
        space.work.Write("hall/lens/spin.xml", kSpin);
        space.work.Write("sounds/hum.ogg", "hum");
        space.WritePicture("hall/pics/dark.png", 32, 32, OverlayFixtures::Picture);
        space.WritePicture("hall/pics/light.png", 16, 16, OverlayFixtures::Picture);
        space.WritePicture("locations/!Orb/Orb/mask.png", 8, 8, OverlayFixtures::Mask);
        space.WritePicture("locations/!Orb/Orb/color_orb.png", 8, 8, OverlayFixtures::Mask);
    }
    // A visual mode "lamp" of the level "hall" with a picture, a lens and a sound.
    boost::intrusive_ptr<VisualMode> Lamp(const Attributes& more = {})
    {
        // The paths are relative to the level's folder: "lens/glass" is read from
        // hall/lens/glass.xml. The sound is looked up under sounds/ instead.
        Attributes attributes { { "name", "lamp" }, { "img_front", "pics/dark.png" },
            { "linza_path", "lens/glass" }, { "sound", "hum.ogg" }, { "front_z", "-50" } };
        for (const auto& [key, value] : more) {
            // Assignment lets a test replace a default, such as the lens path, as well as add an
            // attribute.
            attributes[key] = value;
        }
        boost::intrusive_ptr<VisualMode> mode(new VisualMode);
        mode->ReadAttributes(Element(attributes), "hall", "hall/");
        return mode;
    }
    static void SetActive(VisualMode& mode, bool active)
    {
        GameEvent_InActiveLevel event { active };
        // Calls this one mode directly instead of emitting, so that with several modes alive just
        // the chosen one changes. The cast picks the handler for this event type.
        static_cast<Tesk::Subscriber<GameEvent_InActiveLevel>&>(mode).OnEvent(event);
    }

    OverlayFixtures::Workspace space;
};

TEST_F(VisualModeTest, NamesAndOverlaysFromTheElement)
{
    struct Case {
        Attributes attributes;
        bool orb;
        const char* name;
        bool image;
        bool colour;
    } cases[] = {
        { { { "name", "lamp" }, { "img_front", "pics/dark.png" } }, false, "hall.lamp", true, false },
        { { { "color", "0,0,0,200" } }, false, "hall", false, true },
        { { { "color", "0,0,0" } }, true, "hall.Orb", false, false },
        { { { "name", "torch" }, { "color", "1,2,3,4,5" } }, true, "hall.torch.Orb", false, false },
        { { { "img_front", "" }, { "color", "9,9,9,9" } }, true, "hall.Orb", false, true },
    };
    // The name is the level, then the element's name if there is one, then "Orb" for an orb mode,
    // joined by dots. A colour needs exactly four numbers: three or five give no overlay. An empty
    // img_front counts as no picture, so the colour beside it is used.
    for (const Case& c : cases) {
        const ModeOverlay* overlay = nullptr;
        std::string name;
        boost::intrusive_ptr<VisualMode> visual(new VisualMode);
        boost::intrusive_ptr<OrbMode> orb(new OrbMode);
        if (c.orb) {
            orb->ReadAttributes(Element(c.attributes), "hall", "hall/");
            overlay = &orb->GetOverlay();
            name = orb->GetName();
        } else {
            visual->ReadAttributes(Element(c.attributes), "hall", "hall/");
            overlay = &visual->GetOverlay();
            name = visual->GetName();
        }
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(overlay->GetImage() != nullptr, c.image) << c.name;
        EXPECT_EQ(overlay->GetColor() != nullptr, c.colour) << c.name;
    }

    // What the attributes set on the image overlay.
    auto lamp = Lamp({ { "show", "true" }, { "show_front_image", "true" }, { "img_pos", "100,200" },
        { "blend", "mul" }, { "fade_out", "0.5" }, { "fade_in", "x" } });
    // The reference points into the mode's overlay, so lamp has to stay alive while it is read.
    const ClippedImage& image = *lamp->GetOverlay().GetImage();
    EXPECT_EQ(image.GetFrontImagePath(), "hall/pics/dark.png");
    // The front_z attribute is taken as it stands: "-50" gives a depth of -50. The depth in a type
    // 4 record is in thousandths instead.
    EXPECT_FLOAT_EQ(image.mDepth, -0.05f * 1000);
    EXPECT_TRUE(image.IsWindowShown());
    EXPECT_TRUE(image.IsFrontImageOn());
    EXPECT_FLOAT_EQ(image.GetFade().mFadeOutTime, 0.5f);
    EXPECT_FLOAT_EQ(image.GetFade().mFadeInTime, 0); // not a number: the default
    ASSERT_NE(lamp->GetLens(), nullptr);
}

TEST_F(VisualModeTest, ShowCommandsSetLensWindowFrontImageAndSound)
{
    auto lamp = Lamp();
    struct Case {
        std::int32_t value;
        bool lens, window, front, sound;
    } cases[] = {
        { 6, false, true, true, false },
        { 1, true, false, false, true },
        { 7, true, true, true, true },
        { 0, false, false, false, false },
    };
    // The value of command 1 is a sum of bits: 1 shows the lens and plays the sound, 2 opens the
    // window, 4 turns the front image on. So 6 = 2 + 4 opens the window with the image and leaves
    // the lens and sound off. The cases share one mode, which shows that a value replaces the
    // previous state and is not added to it.
    for (const Case& c : cases) {
        Send("hall.lamp", 1, c.value);
        EXPECT_EQ(lamp->IsLensShown(), c.lens) << c.value;
        EXPECT_EQ(lamp->GetOverlay().IsWindowShown(), c.window) << c.value;
        EXPECT_EQ(lamp->GetOverlay().IsFrontImageOn(), c.front) << c.value;
        Fw::SoundInstance* sound = lamp->GetSoundInstance();
        EXPECT_EQ(sound != nullptr && sound->IsPlaying(), c.sound) << c.value;
        // The state has to read back as the same sum, since these records are what a later mode
        // replays.
        EXPECT_EQ(lamp->GetStateCommand(1).int_param, c.value);
    }
    // The last case was 0, so the mode must have given its voice back to the sound and not merely
    // stopped it.
    EXPECT_EQ(space.work.sounds.GetSound("./sounds/hum.ogg")->GetInstanceCount(), 0); // nothing held

    // The sound pans with the pointer; the lens follows it.
    Send("hall.lamp", 1, 1);
    lamp->FollowCursor(1024, 300);
    auto* voice = static_cast<TestSupport::FakeSoundInstance*>(lamp->GetSoundInstance());
    EXPECT_FLOAT_EQ(voice->GetPan(), GameApp::PanByCursor(1024, GameSettings::Current().PanaramaCoefficient));
    EXPECT_EQ(lamp->GetLens()->position, Vector3(1024, 300, 0));

    // Other names are not for it.
    Send("hall.torch", 1, 0);
    // The lamp was never told that its level is active, so the active-level name does not reach it
    // either. Had one of the two records been heard, the value 0 would have hidden the lens.
    Send("_ACTIVE_LEVEL_", 1, 0);
    EXPECT_TRUE(lamp->IsLensShown());
}

TEST_F(VisualModeTest, ActiveLevelRecordsReachOnlyTheActiveLevelsMode)
{
    auto hall = Lamp();
    boost::intrusive_ptr<VisualMode> study(new VisualMode);
    study->ReadAttributes(Element({ { "color", "0,0,0,255" } }), "study", "study/");
    // Only hall is made active; study exists and listens too, but its window must stay closed.
    SetActive(*hall, true);
    Send("_ACTIVE_LEVEL_", 1, 2);
    EXPECT_TRUE(hall->GetOverlay().IsWindowShown());
    EXPECT_FALSE(study->GetOverlay().IsWindowShown());
    SetActive(*hall, false);
    Send("_ACTIVE_LEVEL_", 1, 0);
    // The window opened by the earlier record stays open: an inactive level ignores the 0, and
    // leaving the level does not reset the overlay.
    EXPECT_TRUE(hall->GetOverlay().IsWindowShown());
}

TEST_F(VisualModeTest, LensPartsAndAnimationAndTheCursor)
{
    auto lamp = Lamp({ { "hide_cursor", "true" } });
    Tesk::SGxPosition* lens = lamp->GetLens();
    // Command 3 sets the visibility of the lens node named by the text, here the path from the
    // group down to the part.
    Send("hall.lamp", 3, 0, "Lens/Glass");
    EXPECT_FLOAT_EQ(lens->Find<Tesk::SGxVisibility>("Lens/Glass")->visibility, 0);
    Send("hall.lamp", 3, 1, "Lens/Glass");
    EXPECT_FLOAT_EQ(lens->Find<Tesk::SGxVisibility>("Lens/Glass")->visibility, 1);

    Tesk::AnimaControl& spin = *lens->Find<Tesk::SGxAnimaControl>("Lens/Wheel")->control;
    // Command 2 takes the play rate in thousandths, so 2000 plays at rate 2, and a rate of 0 stops
    // the animation.
    Send("hall.lamp", 2, 2000, "Lens/Wheel");
    EXPECT_TRUE(spin.IsPlaying());
    EXPECT_FLOAT_EQ(spin.playRate, 2);
    Send("hall.lamp", 2, 0, "Lens/Wheel");
    EXPECT_FALSE(spin.IsPlaying());
    Send("hall.lamp", 2, 1000, "Lens/Nothing"); // names no node: nothing

    // The attribute alone is not enough: the cursor is hidden only while the lens is shown.
    EXPECT_FALSE(lamp->HidesCursor());
    Send("hall.lamp", 1, 1);
    EXPECT_TRUE(lamp->HidesCursor());
    EXPECT_FALSE(Lamp()->HidesCursor());
}

TEST_F(VisualModeTest, FrontImageCommandAndTheStateRoundTrip)
{
    auto lamp = Lamp();
    SetActive(*lamp, true);
    Send("hall.lamp", 4, 250, "pics/light.png");
    const ClippedImage& image = *lamp->GetOverlay().GetImage();
    // A type 4 record carries the depth in thousandths: 250 / 1000 = 0.25.
    EXPECT_FLOAT_EQ(image.mDepth, 0.25f);
    EXPECT_EQ(image.GetFrontImagePath(), "hall/pics/light.png");
    ASSERT_NE(image.GetFrontImage(), nullptr); // loaded at once in the active level
    EXPECT_EQ(image.GetFrontImage()->GetWidth(), 16);
    // This value leaves the depth alone and an empty text leaves the picture alone, so the record
    // changes nothing.
    Send("hall.lamp", 4, VisualMode::kKeepDepth, "");
    EXPECT_FLOAT_EQ(image.mDepth, 0.25f);
    EXPECT_EQ(image.GetFrontImagePath(), "hall/pics/light.png");

    // The picture changes but the depth does not, which is why the state below still reports 250.
    Send("hall.lamp", 4, -100000, "pics/dark.png");
    Send("hall.lamp", 1, 5);
    const GameEvent_VisualMode shown = lamp->GetStateCommand(1);
    const GameEvent_VisualMode picture = lamp->GetStateCommand(4);
    EXPECT_EQ(shown.int_param, 5);
    // The state holds the path as it was sent, without the level's folder. With the folder, a
    // replay would put "hall/" in front twice.
    EXPECT_EQ(picture.str_param, "pics/dark.png");
    EXPECT_EQ(picture.int_param, 250);
    // Animation commands are not part of the saved state; type 2 comes back with the value 0.
    EXPECT_EQ(lamp->GetStateCommand(2).int_param, 0);

    // A fresh mode replays the saved records into the same state.
    auto again = Lamp();
    // Handed over directly, because lamp has the same name and would hear an emitted record as
    // well.
    again->OnVisualMode(shown);
    again->OnVisualMode(picture);
    for (std::int32_t type : { 1, 4 }) {
        // std::tie binds references, so both records need names that last through the comparison.
        const GameEvent_VisualMode a = lamp->GetStateCommand(type);
        const GameEvent_VisualMode b = again->GetStateCommand(type);
        EXPECT_EQ(std::tie(a.name, a.command, a.int_param, a.str_param),
            std::tie(b.name, b.command, b.int_param, b.str_param))
            << type;
    }

    // A colour overlay keeps its picture-less state; its type 4 carries nothing.
    boost::intrusive_ptr<VisualMode> colour(new VisualMode);
    colour->ReadAttributes(Element({ { "color", "0,0,0,255" } }), "hall", "hall/");
    // A mode without a name attribute listens to the bare level name, so this record does reach
    // it; with a colour overlay there is no picture to take the path.
    Send("hall", 4, 250, "pics/light.png");
    EXPECT_EQ(colour->GetStateCommand(4).str_param, "");
}

TEST_F(VisualModeTest, BadInputIsReportedAndTheModeStaysOff)
{
    auto lamp = Lamp({ { "linza_path", "lens/missing" }, { "sound", "none.ogg" } });
    EXPECT_EQ(lamp->GetLens(), nullptr);
    // The commands after this one must still be handled: an unknown number is logged and dropped.
    Send("hall.lamp", 9, 1);
    Send("hall.lamp", 1, 1);
    EXPECT_EQ(lamp->GetSoundInstance(), nullptr);
    Send("hall.lamp", 2, 1000, "Lens/Wheel"); // no lens: nothing
    // Log() flushes first, so the reports made just above are in the text.
    const std::string log = space.Log();
    for (const char* report : { "hall.lamp: VisualMode -> cannot load the lens \"hall/lens/missing.xml\"",
             "hall.lamp: VisualMode -> cannot load the sound \"./sounds/none.ogg\"",
             "hall.lamp: VisualMode -> unknown command 9 (1 to 4): ignored" }) {
        EXPECT_NE(log.find(report), std::string::npos) << report;
    }

    // Without an overlay every overlay operation does nothing.
    boost::intrusive_ptr<VisualMode> bare(new VisualMode);
    bare->ReadAttributes(Element({ { "color", "1,2" } }), "hall", "hall/");
    Tesk::SGxVecGroupPtr group(new Tesk::SGxVecGroup);
    bare->AttachToGroup(group);
    bare->LoadImages();
    Send("hall", 1, 7);
    bare->FollowCursor(1, 2);
    EXPECT_EQ(group->GetChildCount(), 0);
    // Of 7 = 1 + 2 + 4 only the lens bit is left: the window and front image bits live in the
    // overlay, which a colour of two numbers does not create.
    EXPECT_EQ(bare->GetStateCommand(1).int_param, 1);
}

// Reading a mode makes it listen, and replacing it ends the old one, both on the loading thread
// while this thread emits records of the same names. The loop overlaps these steps over 100
// rounds, and the end checks that the last modes are still properly connected.
TEST_F(VisualModeTest, ReadOnALoadingThreadWhileCommandsArrive)
{
    std::atomic<bool> done { false };
    boost::intrusive_ptr<VisualMode> visual;
    boost::intrusive_ptr<OrbMode> orb;
    std::thread loading([&] {
        for (int i = 0; i < 100; ++i) {
            visual = new VisualMode;
            visual->ReadAttributes(
                Element({ { "color", "0,0,0,255" }, { "show", "true" } }), "hall", "hall/");
            orb = new OrbMode;
            orb->ReadAttributes(Element({ { "color", "0,0,0,255" } }), "hall", "hall/");
        }
        done = true;
    });
    while (!done) {
        Send("hall", 1, 6);
        Send("hall.Orb", 1, 4);
    }
    // Until the join the two pointers belong to the loading thread; the test must not look through
    // them earlier.
    loading.join();
    // The last modes read hear the commands from then on.
    Send("hall", 1, 1);
    EXPECT_EQ(visual->GetStateCommand(1).int_param, 1);
    Send("hall.Orb", 1, 4);
    EXPECT_EQ(orb->GetStateCommand(1).int_param, 4);
}

class OrbModeTest : public VisualModeTest {
protected:
    OrbModeTest() { mode->ReadAttributes(Element({ { "color", "0,0,20,230" } }), "cellar", "cellar/"); }

    // Declared before the mode, which is given its address: members are destroyed in reverse
    // order, so the orb outlives the mode.
    Orb orb;
    boost::intrusive_ptr<OrbMode> mode { new OrbMode(&orb) };
};

TEST_F(OrbModeTest, FlashLightBitsOfTheShowCommand)
{
    struct Case {
        std::int32_t value;
        bool light;
        bool front;
    } cases[] = {
        { 8, true, false }, // on: the window opens
        { 4 + 8, true, true }, { 2 + 4, true, true }, // the window bit alone leaves the light as it is
        { 3, false, false }, // the lens bit switches the light off (show="true" of SetOrbMode)
        { 8 + 4, true, true }, { 16 + 1, false, false }, // "turn_off"
    };
    // Bit 8 switches the light on; 16 or 1 switches it off. The cases run on one mode and build on
    // each other: 2 + 4 finds the light on from the case before and leaves it on. The front image
    // follows bit 4 each time.
    for (const Case& c : cases) {
        Send("cellar.Orb", 1, c.value);
        EXPECT_EQ(orb.IsFlashLightOn(), c.light) << c.value;
        EXPECT_EQ(mode->GetOverlay().IsWindowShown(), c.light) << c.value;
        EXPECT_EQ(mode->GetOverlay().IsFrontImageOn(), c.front) << c.value;
        // The state reports the light as the window bit 2, not as 8: after 8 + 4 it reads 2 + 4 =
        // 6.
        EXPECT_EQ(mode->GetStateCommand(1).int_param, (c.light ? 2 : 0) + (c.front ? 4 : 0)) << c.value;
    }
    // The last case left the light off, so a light that is on afterwards would show that one of
    // these two records was heard.
    Send("cellar.Orb", 4, 8); // only command 1 is for an orb mode
    Send("cellar", 1, 8); // nor the visual mode's name
    EXPECT_FALSE(orb.IsFlashLightOn());

    mode->SetFlashLightFlag(true);
    EXPECT_TRUE(mode->GetOverlay().IsWindowShown());
}

TEST_F(OrbModeTest, ShownPutsTheOverlayIntoTheGroupOnce)
{
    // The test owns the group apart from the mode, so the children can still be counted after the
    // mode has ended.
    Tesk::SGxVecGroupPtr group(new Tesk::SGxVecGroup);
    mode->SetShown(true); // no group yet: nothing
    mode->AttachToGroup(group);
    EXPECT_EQ(group->GetChildCount(), 1);
    mode->SetShown(true);
    // The overlay is already in the group; a second entry would remain after the single removal
    // below.
    EXPECT_EQ(group->GetChildCount(), 1);
    mode->SetShown(false);
    EXPECT_EQ(group->GetChildCount(), 0);
    mode->SetShown(true);
    mode = nullptr; // its end takes the overlay out
    EXPECT_EQ(group->GetChildCount(), 0);
}

} // namespace

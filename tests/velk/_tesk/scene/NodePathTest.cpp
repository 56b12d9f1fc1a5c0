/*
 * Builds a small scene tree in memory, resolves slash-separated paths to its nodes and binds
 * animation tracks to the parameters found there. Tracks are read from XML text and reach a node
 * either through AnimaContainer::Bind, which takes paths from the root, or through an
 * SGxNodeAnimaHost that a single node accepts. The checks then look at the animator the node has
 * gained, at the track left in or taken from the host, and at the node's values once time has
 * moved. Tracks get their time from an AnimaControl, so a test sets that control or draws frames
 * before it compares values.
 */
#include "velk/_tesk/scene/NodePath.h"

#include "platform/fake/FakeClock.h"
#include "support/ScopedLog.h"
#include "velk/_tesk/anima/AnimaContainer.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/scene/DrawSortVisitor.h"
#include "velk/_tesk/scene/SGxPrimitive.h"
#include "velk/_tesk/scene/SGxSound.h"
#include "velk/_tesk/scene/SGxSpriteParams.h"
#include "velk/core/Debug.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace Tesk;

// A track of the named type read from "<Anima>" XML, bound to control.
AbstractAnimaPtr Track(const char* type, const std::string& keys, AnimaControl* control, float lo = 0,
    float hi = 1, const char* clamp = "Const , Const")
{
    // The track's own range (lo to hi) and clamp are separate from those of the control, which the
    // caller sets up. A test can therefore let the control run to 1.25 while the track's keys end
    // at 1.
    std::ostringstream xml;
    xml << "<Anima><Clamp>" << clamp << "</Clamp><Range>" << lo << " , " << hi << "</Range><KeyFrames><Keys>"
        << keys << "</Keys></KeyFrames></Anima>";
    std::istringstream input(xml.str());
    VFS::LoaderXml loader(input, "anims/test.xml");
    // SerializeRangeAndKeys reads from the section the loader stands in, so "Anima" has to be
    // entered first.
    loader.EnterSection("Anima");
    AbstractAnimaPtr anima = CreateAnima(type);
    // A failed read is recorded with the XML and the function goes on: ASSERT_TRUE would not
    // compile here, because it returns without a value.
    EXPECT_TRUE(anima->SerializeRangeAndKeys(loader)) << xml.str();
    anima->SetControl(control);
    return anima;
}

// A blank sheet of cols × rows cels. Sheet(5, 2) is 20 by 8 pixels and has 10 cels, the count that
// the framer test expects to find in its wrapper.
Fw::ImagePtr Sheet(int cols, int rows, int celSize = 4)
{
    Fw::ImagePtr image(new Fw::MemoryImage);
    image->Create(cols * celSize, rows * celSize);
    image->mCols = static_cast<std::uint16_t>(cols);
    image->mRows = static_cast<std::uint16_t>(rows);
    return image;
}

// root: Door -> Position -> Colour -> Sprite (10 cels); Lamp -> Group -> Sound;
//       Box -> UserProps -> Visibility -> Text
class SceneTree : public testing::Test {
protected:
    SceneTree()
    {
        // A name wraps the outermost link of its branch, so "Door" stands above the position,
        // whose child is the colour, whose child is the sprite. The members used here are complete
        // by now, since they are initialised before the constructor's body runs.
        root->AddChild(new SGxName(position, "Door"));
        SGxVecGroupPtr lampGroup(new SGxVecGroup);
        lampGroup->AddChild(sound);
        lamp = lampGroup;
        root->AddChild(new SGxName(lampGroup, "Lamp"));
        root->AddChild(new SGxName(props, "Box"));
    }

    SGxNode* Resolve(const std::string& path, std::string& param)
    {
        param = path;
        // The limit is passed as a variable of its own, so one lookup starts with the full default
        // depth whatever an earlier lookup used up.
        int depth = SGxNode::kDefaultDepthLimit;
        return root->FindByPath(param, depth);
    }

    // The declaration order matters: sprite, color and position are each built around the member
    // before them, and members are initialised in the order they are declared. Moving color above
    // sprite would wrap a pointer that is not yet constructed.
    SGxSpritePtr sprite { new SGxSprite(Sheet(5, 2)) };
    boost::intrusive_ptr<SGxColor> color { new SGxColor(sprite) };
    SGxPositionPtr position { new SGxPosition(color, 10, 20, 5) };
    SGxSoundPtr sound { new SGxSound };
    SGxNodePtr lamp;
    boost::intrusive_ptr<SGxVisibility> visibility { new SGxVisibility(new SGxText("hi")) };
    boost::intrusive_ptr<SGxUserProps> props { new SGxUserProps(visibility) };
    SGxVecGroupPtr root { new SGxVecGroup };
    AnimaControlPtr control { new AnimaControl(0, 10, ClampMode::None, ClampMode::None) };
};

TEST_F(SceneTree, PathsResolve)
{
    // The param column is what the lookup leaves in its in-out string: the parameter in the node's
    // own spelling, so "door/POSITION" comes back as "Position". Rows with a null node leave that
    // string unchecked.
    struct Case {
        const char* path;
        SGxNode* node;
        const char* param;
    };
    const Case cases[] = {
        { "Door/Position", position.get(), "Position" },
        { "door/POSITION", position.get(), "Position" },
        { "Door", position.get(), "Position" }, // an empty rest matches the first parameter link
        { "Doors/Position", nullptr, "" },
        { "Door/Positional", nullptr, "" },
        { "Door/Diffuse", color.get(), "Diffuse" },
        { "Door/Framer", sprite.get(), "Framer" },
        { "Door/Framer.Crossfade", sprite.get(), "Framer.Crossfade" },
        { "Lamp/Sound/Volume", sound.get(), "Volume" },
        { "Lamp/Volume", sound.get(), "Volume" },
        { "Lamp/Sound", sound.get(), "Sound" },
        { "Lamp/PlayControl", sound.get(), "PlayControl" },
        { "Lamp/Group", lamp.get(), "Group" },
        { "Box/UserProps", props.get(), "UserProps" },
        { "Box/Visibility", visibility.get(), "Visibility" },
        { "Nowhere/Position", nullptr, "" },
        { "", root.get(), "Group" },
    };
    for (const Case& c : cases) {
        std::string param;
        EXPECT_EQ(Resolve(c.path, param), c.node) << c.path;
        if (c.node) {
            EXPECT_EQ(param, c.param) << c.path;
        }
    }
    // A typed Find goes on below the node that the path names: "Box" leads to the user properties
    // and "Box/Visibility" to the link under them, yet both arrive at the same text.
    EXPECT_EQ(root->Find<SGxText>("Box"), root->Find<SGxText>("Box/Visibility"));
    EXPECT_NE(root->Find<SGxText>("Box"), nullptr);
    EXPECT_EQ(root->Find<SGxColor>("Door/Diffuse"), color.get());
    EXPECT_EQ(root->Find<SGxColor>("Nowhere"), nullptr);
}

TEST(NodePathTest, DepthLimitCountsSiblingLinks)
{
    // Sixteen named branches of the same shape hang side by side. The first resolves and the last
    // does not, although neither lies deeper than the other, so passing over siblings uses up the
    // same limit as going down.
    SGxVecGroupPtr root(new SGxVecGroup);
    for (int i = 0; i < 16; ++i) {
        root->AddChild(new SGxName(new SGxPosition(new SGxText("x")), "n" + std::to_string(i)));
    }
    EXPECT_NE(root->FindByPath("n0/Position"), nullptr);
    EXPECT_EQ(root->FindByPath("n15/Position"), nullptr);
}

TEST_F(SceneTree, TracksBindByParameterType)
{
    TestSupport::ScopedLog log("NodePath");
    AbstractAnimaPtr colour = Track("RGBA.KeyFramed", "(0, 255 0 0 255),(1, 0 0 255 255)", control.get());
    AbstractAnimaPtr alpha = Track("Float.KeyFramed", "(0, 1),(1, 0)", control.get());
    AbstractAnimaPtr moveXY = Track("Vec2.KeyFramed", "(0, 0 0),(1, 100 50)", control.get());
    AbstractAnimaPtr wrongType = Track("Float.KeyFramed", "(0, 1),(1, 2)", control.get());
    AbstractAnimaPtr volume = Track("Float.KeyFramed", "(0, 0.5),(1, 1)", control.get());

    AnimaContainer container;
    container.control = control;
    container.name = "anims/door.xml";
    // The paths mix a leading "./", a leading ".\" and no prefix, and those three forms bind
    // alike. Two entries are meant to fail: the float track aimed at the colour and the path
    // through "Window", which the tree lacks. Bind still returns the control.
    container.animas
        = { { "./Door/Diffuse", colour }, { ".\\Box/Visibility", alpha }, { "Door/Position", moveXY },
              { "Door/Diffuse", wrongType }, { "Lamp/Sound/Volume", volume }, { "Window/Position", alpha } };
    EXPECT_EQ(container.Bind(*root), control);

    ASSERT_TRUE(color->animator);
    ASSERT_TRUE(visibility->animator);
    ASSERT_TRUE(position->animator);
    ASSERT_TRUE(sound->volumeAnimator);
    EXPECT_EQ(colour->GetAnimator(), color->animator.get());
    EXPECT_EQ(wrongType->GetAnimator(), nullptr);

    // A bound animation moves the node on the next draws; the 2-D track keeps the depth.
    Plat::FakeClock clock(1000);
    TickAnimaClock();
    control->Play();
    DrawSortVisitor draw;
    // Five draws of 0.1 bring the tracks to time 0.5, halfway between their keys at 0 and 1. That
    // gives x = 50 of 100, y = 25 of 50 and a visibility of 0.5, while red and blue meet at 127.5,
    // which is rounded to 128.
    for (int frame = 0; frame < 5; ++frame) {
        clock.Advance(20);
        TickAnimaClock();
        draw.Begin(0.1f, SGxContext {});
        root->Accept(draw);
        draw.Reset();
    }
    EXPECT_NEAR(position->position.x, 50, 1e-3);
    EXPECT_NEAR(position->position.y, 25, 1e-3);
    EXPECT_FLOAT_EQ(position->position.z, 5);
    EXPECT_NEAR(visibility->visibility, 0.5f, 1e-5);
    EXPECT_EQ(color->color, Color(128, 0, 128, 255));

    // The log is flushed before it is read, so that lines still held back count as well.
    Debug::FlushLog();
    EXPECT_NE(log.Content().find("RTNEVER"), std::string::npos) << log.Content();
    EXPECT_NE(log.Content().find("\"Window/Position\" of anims/door.xml names no node"), std::string::npos)
        << log.Content();
}

TEST_F(SceneTree, SecondTrackJoinsTheSameAnimator)
{
    AbstractAnimaPtr first = Track("Vec3.KeyFramed", "(0, 0 0 0),(1, 10 10 10)", control.get());
    AnimaControlPtr other(new AnimaControl(0, 10, ClampMode::None, ClampMode::None));
    AbstractAnimaPtr second = Track("Vec3.KeyFramed", "(0, 7 7 7),(1, 7 7 7)", other.get());
    SGxNodeAnimaHost host1("Position", first.get());
    position->Accept(host1);
    // A null anima shows that the node took the track out of the host. A refused track stays in
    // it, as the "Pan" case in the sound test shows.
    EXPECT_EQ(host1.anima, nullptr);
    AbstractAnimator* animator = position->animator.get();
    SGxNodeAnimaHost host2("Position", second.get());
    position->Accept(host2);
    EXPECT_EQ(position->animator.get(), animator);
    // The second track has a control of its own and the value 7 at both keys, so finding 7 in the
    // position proves that this track, and not the first one, drives the shared animator.
    other->SetTime(0.5f, true);
    position->Animate(0.1f);
    EXPECT_EQ(position->position, Vector3(7, 7, 7));
}

TEST_F(SceneTree, FramerTrackPlaysItsFrameRange)
{
    AbstractAnimaPtr frames = Track("Float.KeyFramed", "(0, 3),(1, 6)", control.get(), 0, 1, "None , None");
    sprite->AddParam(new SGxSpriteSimpleFramer(10, ClampMode::Looped));
    SGxNodeAnimaHost host("Framer", frames.get());
    sprite->Accept(host);
    const SGxSpriteParamAccum accum(*sprite);
    auto* wrapper = dynamic_cast<FramerWrapper*>(accum.framer.get());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(dynamic_cast<CrossfadeFramerWrapper*>(wrapper), nullptr);
    EXPECT_EQ(sprite->GetParams().size(), 1u); // the simple framer made way
    EXPECT_EQ(wrapper->celCount, 10);
    ASSERT_TRUE(wrapper->animator);

    // The track is not clamped, so the line through 3 and 6 runs on to 3 + 3 × 1.25 = 6.75. The
    // frames 3 to 6 form a loop: the whole part gives frame 6, the frame after it wraps round to
    // 3, and 0.75 is the fraction between them.
    control->SetTime(1.25f, true);
    FrameToFrame value;
    ASSERT_TRUE(wrapper->animator->Update(0, &value));
    EXPECT_EQ(value.from, 6);
    EXPECT_EQ(value.to, 3);
    EXPECT_NEAR(value.frac, 0.75f, 1e-5);
    control->SetTime(0.5f, true);
    wrapper->Update(*sprite, 0);
    EXPECT_EQ(sprite->cel, 4); // 4.5: from 4 to 5 at one half, so "from"
}

TEST_F(SceneTree, CrossfadeFramerUnlessDisabled)
{
    AbstractAnimaPtr frames = Track("IntIntFloat.KeyFramed", "(0, 0),(1, 1)", control.get());
    SGxNodeAnimaHost host("Framer.Crossfade", frames.get());
    sprite->Accept(host);
    EXPECT_NE(dynamic_cast<CrossfadeFramerWrapper*>(SGxSpriteParamAccum(*sprite).framer.get()), nullptr);

    // The properties live on this test's stack, so the global pointer is set back to null before
    // the asserts below, which could leave the test early with the pointer still set.
    Velk::AppProps props;
    props.Set<bool>("DisableCrossfade", true);
    SetAppProps(&props);
    SGxSpritePtr plain(new SGxSprite(Sheet(2, 1)));
    AbstractAnimaPtr more = Track("IntIntFloat.KeyFramed", "(0, 0),(1, 1)", control.get());
    SGxNodeAnimaHost host2("framer.crossfade", more.get());
    plain->Accept(host2);
    SetAppProps(nullptr);
    const SGxSpriteParamAccum accum(*plain);
    ASSERT_NE(accum.framer, nullptr);
    EXPECT_EQ(dynamic_cast<CrossfadeFramerWrapper*>(accum.framer.get()), nullptr);
}

TEST_F(SceneTree, SoundParametersTakeTheirTypes)
{
    AbstractAnimaPtr play = Track("AnimaPlayable.KeyFramed", "(0, play),(1, stop)", control.get());
    AbstractAnimaPtr wrongPan = Track("Vec2.KeyFramed", "(0, 0 0),(1, 1 1)", control.get());
    // Both hosts name a parameter the sound has, and the track's type decides: the playable track
    // is taken, while the two-component track for "Pan" makes no animator and stays in its host.
    SGxNodeAnimaHost playHost("PlayControl", play.get());
    sound->Accept(playHost);
    SGxNodeAnimaHost panHost("Pan", wrongPan.get());
    sound->Accept(panHost);
    EXPECT_TRUE(sound->playAnimator);
    EXPECT_FALSE(sound->panAnimator);
    EXPECT_NE(panHost.anima, nullptr);
}

} // namespace

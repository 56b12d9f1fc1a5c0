/*
 * Builds animation container XML from small string helpers, reads it through
 * ReadAnimaContainerNode and checks the tracks, their common control and the log. Anima makes one
 * track, File puts tracks into the nested container elements together with a control, and Read
 * runs the loader under a chosen file name that later shows up in log lines. The holder is passed
 * by reference, so a test can start with an empty one or supply an existing container. The test of
 * damaged input goes on to evaluate a track and to bind the container to a scene tree.
 */
#include "velk/_tesk/anima/AnimaContainer.h"

#include "support/ScopedLog.h"
#include "velk/_tesk/anima/AnimaKeyFramed.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/scene/SGxPrimitive.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using namespace Tesk;

// `keys` is a list of "(time, value)" pairs whose value format depends on `type`. `keysAttributes`
// is placed directly behind the tag name, so it must begin with a space.
std::string Anima(const std::string& slot, const std::string& type, const std::string& keys,
    const std::string& range = "0 , 2", const std::string& keysAttributes = "")
{
    return "<Anima slot=\"" + slot + "\" TypeId=\"" + type + "\"><Clamp>Const , Const</Clamp><Range>" + range
        + "</Range><KeyFrames><Keys" + keysAttributes + ">" + keys + "</Keys></KeyFrames></Anima>";
}

// The outer element holds the optional resources and the inner container. The control's range of 0
// to 2 is separate from the range each track carries.
std::string File(const std::string& animas, const std::string& prefix = "<Resources/>")
{
    return "<Anima.Container>" + prefix
        + "<Anima.Container><Anima.Control PlayRate=\"2\"><Clamp>Looped , Const</Clamp><Range>0 , 2</Range>"
          "</Anima.Control><Animas>"
        + animas + "</Animas></Anima.Container></Anima.Container>";
}

bool Read(const std::string& xml, std::shared_ptr<AnimaContainer>& holder,
    const std::string& name = "anims/door.xml")
{
    std::istringstream input(xml);
    VFS::LoaderXml loader(input, name);
    return ReadAnimaContainerNode(loader, holder, "Anima.Container");
}

TEST(AnimaContainerTest, ReadsTheControlAndEveryTrackType)
{
    const std::string animas = Anima("./Door/Visibility", "Float.KeyFramed", "(0, 1),(1, 0)")
        + Anima("./Door/Diffuse", "RGBA.KeyFramed", "(0, 255 255 255 255),(1, 0 0 0 255)")
        + Anima("./Door/Scale", "Vec2.KeyFramed", "(0, 1 1),(1, 2 2)")
        + Anima("./Door/Position", "Vec3.KeyFramed", "(0, 0 0 0),(1, 100 0 0)")
        + Anima("./PlayControl", "AnimaPlayable.KeyFramed", "(0, play),(1, stop)")
        + Anima("./Door/Framer", "IntIntFloat.KeyFramed", "(0, 0),(1, 3)");
    std::shared_ptr<AnimaContainer> holder;
    ASSERT_TRUE(Read(File(animas), holder));
    ASSERT_TRUE(holder);
    ASSERT_TRUE(holder->control);
    EXPECT_FLOAT_EQ(holder->control->playRate, 2);
    EXPECT_FLOAT_EQ(holder->control->range.hi, 2);
    ASSERT_EQ(holder->animas.size(), 6u);
    EXPECT_EQ(holder->animas[0].path, "./Door/Visibility");
    EXPECT_EQ(holder->animas[4].path, "./PlayControl");
    EXPECT_TRUE(holder->animas[3].anima->IsValueType(typeid(Vector3)));
    EXPECT_TRUE(holder->animas[5].anima->IsValueType(typeid(FrameToFrame)));
    for (const AnimaContainer::Entry& entry : holder->animas) {
        // Tracks keep a pointer to the container's control rather than one of their own, so moving
        // that control moves them together.
        EXPECT_EQ(entry.anima->GetControl(), holder->control.get()) << entry.path;
    }
    // The keys were retimed onto the track's range 0 .. 2.
    EXPECT_FLOAT_EQ(dynamic_cast<AnimaKeyFramedBase&>(*holder->animas[0].anima).times[1], 2);
}

TEST(AnimaContainerTest, ResourcesAreOptionalAndTheHolderIsReused)
{
    std::shared_ptr<AnimaContainer> holder = std::make_shared<AnimaContainer>();
    AnimaControlPtr control(new AnimaControl);
    holder->control = control;
    // The raw pointer remembers the object's identity: the read must fill the container it was
    // given, not put a new one into the holder.
    AnimaContainer* kept = holder.get();
    ASSERT_TRUE(Read(File(Anima("a", "Float.KeyFramed", "(0,0),(1,1)"), ""), holder));
    EXPECT_EQ(holder.get(), kept);
    EXPECT_EQ(holder->control, control);
    // The play rate from the file lands in the control that existed before the read, so pointers
    // others hold to it stay valid.
    EXPECT_FLOAT_EQ(control->playRate, 2);
}

TEST(AnimaContainerTest, TracksInsideTheControlFollowItButAreNotBound)
{
    // The track sits in an Animas element inside the control, while the container's own Animas is
    // empty. Only the latter fills the list of entries.
    const std::string xml = "<Anima.Container><Anima.Container><Anima.Control><Clamp>Const , Const</Clamp>"
                            "<Range>0 , 1</Range><Animas>"
        + Anima("", "Float.KeyFramed", "(0,0),(1,1)")
        + "</Animas></Anima.Control><Animas/></Anima.Container></Anima.Container>";
    std::shared_ptr<AnimaContainer> holder;
    ASSERT_TRUE(Read(xml, holder));
    EXPECT_TRUE(holder->animas.empty());
}

TEST(AnimaContainerTest, MissingOrMisnamedElements)
{
    std::shared_ptr<AnimaContainer> holder;
    EXPECT_FALSE(Read("<Other/>", holder));
    // The holder stays null after these failures, so a caller never receives a half-built
    // container when the elements do not match.
    EXPECT_FALSE(holder);
    EXPECT_FALSE(Read("<Anima.Container><Resources/><Something/></Anima.Container>", holder));
    EXPECT_FALSE(holder);
    EXPECT_FALSE(Read("not xml at all", holder));
}

TEST(AnimaContainerTest, BadTracksAreLeftOutWithALogLineAndTheRestLoads)
{
    TestSupport::ScopedLog log("AnimaContainer");
    std::string many;
    // 140 keys are more than a track keeps; the count checked below is 128. The trailing comma in
    // the list is accepted.
    for (int k = 0; k < 140; ++k) {
        many += "(" + std::to_string(k) + ", " + std::to_string(k) + "),";
    }
    // A has an unknown type and E states a size of 5 but lists two keys, so these two are dropped.
    // C has its keys out of order, which is logged, but it stays. The remaining entries are B, C,
    // D and F, which puts D with its equal ends at index 2.
    const std::string animas = Anima("./A/Position", "Vec4.KeyFramed", "(0, 1 2 3 4)")
        + Anima("./B/Visibility", "Float.KeyFramed", many)
        + Anima("./C/Visibility", "Float.KeyFramed", "(0,0),(2,20),(1,10)")
        + Anima("./D/Visibility", "Float.KeyFramed", "(0,0),(1,10)", "1 , 1")
        + Anima("./E/Visibility", "Float.KeyFramed", "(0,0),(1,10)", "0 , 1", " size=\"5\"")
        + Anima("./F/Visibility", "Float.KeyFramed", "(0,0),(1,10)");
    std::shared_ptr<AnimaContainer> holder;
    // False means that something was wrong, not that nothing was loaded: the holder still carries
    // the usable tracks.
    EXPECT_FALSE(Read(File(animas), holder, "anims/broken.xml"));
    ASSERT_TRUE(holder);
    ASSERT_EQ(holder->animas.size(), 4u);
    EXPECT_EQ(holder->animas[0].path, "./B/Visibility");
    EXPECT_EQ(dynamic_cast<AnimaKeyFramedBase&>(*holder->animas[0].anima).count, 128);
    EXPECT_EQ(holder->animas[3].path, "./F/Visibility");

    // A range with equal ends: every key lies at that time, and values stay finite.
    AnimaControl& control = *holder->control;
    auto& flat = static_cast<AnimaOf<float>&>(*holder->animas[2].anima);
    for (float t : { 0.0f, 1.0f, 5.0f }) {
        // The track takes its time from the control, so the control has to be moved before the
        // value is asked for.
        control.SetTime(t, false);
        float value = -1;
        flat.GetValue(value);
        EXPECT_TRUE(std::isfinite(value)) << t;
    }

    // Binding to a tree where some paths name nothing skips them with a log line.
    SGxVecGroupPtr root(new SGxVecGroup);
    // A separate pointer to the visibility node is kept to look at its animator after binding. The
    // name node F around it makes the path "./F/Visibility" resolve; the other tracks find no
    // node.
    SGxNodePtr f(new SGxVisibility(new SGxText("f")));
    root->AddChild(new SGxName(f, "F"));
    EXPECT_EQ(holder->Bind(*root), holder->control);
    EXPECT_TRUE(static_cast<SGxVisibility&>(*f).animator);

    // Log lines must be flushed before the file is read, or the searches below could miss them.
    Debug::FlushLog();
    const std::string text = log.Content();
    EXPECT_NE(
        text.find("Unknown animation type \"Vec4.KeyFramed\" of track \"./A/Position\" in anims/broken.xml"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("Key times out of order in anims/broken.xml"), std::string::npos) << text;
    EXPECT_NE(text.find("\"./E/Visibility\" (Float.KeyFramed) in anims/broken.xml"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\"./B/Visibility\" of anims/broken.xml names no node"), std::string::npos) << text;
}

} // namespace

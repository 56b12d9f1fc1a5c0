/*
 * Runs small animation XML strings through the loader, binds the resulting container to a
 * BoardAnima and checks which optional nodes appear and what they hold after a draw. Track builds
 * one track, Container wraps and parses them, and NodesOf reads the outcome back as four letters.
 * Binding hands back the container's control, through which time is set before the tree is
 * visited; an anima without nodes yields null instead.
 */
#include "game/ME/BindToBoardAnima.h"

#include "game/ME/BoardAnima.h"
#include "support/ScopedLog.h"
#include "velk/_tesk/anima/AnimaKeyFramed.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/scene/DrawSortVisitor.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Tesk;

// Keys are (time, value) pairs, with the components of a vector or colour separated by spaces. The
// text is pasted in unescaped, so the arguments must not contain XML markup characters.
std::string Track(const std::string& slot, const std::string& type, const std::string& keys)
{
    return "<Anima slot=\"" + slot + "\" TypeId=\"" + type
        + "\"><Clamp>Const , Const</Clamp><Range>0 , 1</Range><KeyFrames><Keys>" + keys
        + "</Keys></KeyFrames></Anima>";
}

std::shared_ptr<AnimaContainer> Container(const std::string& tracks)
{
    const std::string xml
        = "<Anima.Container><Anima.Container><Anima.Control><Clamp>Const , Const</Clamp><Range>0 , 1</Range>"
          "</Anima.Control><Animas>"
        + tracks + "</Animas></Anima.Container></Anima.Container>";
    std::istringstream input(xml);
    VFS::LoaderXml loader(input, "anims/test.xml");
    std::shared_ptr<AnimaContainer> holder;
    // EXPECT rather than ASSERT, since gtest's fatal assertions only work in functions returning
    // void. A failed read is recorded together with the XML, and the holder is returned as it
    // stands.
    EXPECT_TRUE(ReadAnimaContainerNode(loader, holder, "Anima.Container")) << xml;
    return holder;
}

BoardAnimaPtr Anima()
{
    Fw::ImagePtr image(new Fw::MemoryImage);
    image->Create(8, 8);
    AnimaInfo info;
    info.x = 50.0f;
    info.y = 60.0f;
    return new BoardAnima(info, image);
}

// Which of the optional nodes the anima has, in the order orientation, scale, colour, visibility.
std::string NodesOf(BoardAnima& anima)
{
    std::string made;
    // Passing false only looks a node up; with true the query itself would create the node and
    // spoil the answer.
    made += anima.GetOriNode(false) ? "R" : "-";
    made += anima.GetScaleNode(false) ? "S" : "-";
    made += anima.GetColorNode(false) ? "D" : "-";
    made += anima.GetVisibilityNode(false) ? "V" : "-";
    return made;
}

TEST(BindToBoardAnimaTest, TrackPathPrefixesMakeTheNodes)
{
    struct Case {
        const char* path;
        const char* type;
        const char* keys;
        const char* made;
    };
    const Case cases[] = {
        { "./Rotation", "Float.KeyFramed", "(0, 0),(1, 1)", "R---" },
        { "Rotation", "Float.KeyFramed", "(0, 0),(1, 1)", "R---" },
        { ".\\rotation", "Float.KeyFramed", "(0, 0),(1, 1)", "R---" },
        { "./ROTATIONS", "Float.KeyFramed", "(0, 0),(1, 1)", "R---" }, // a prefix is enough
        { "./Scale", "Vec2.KeyFramed", "(0, 1 1),(1, 2 2)", "-S--" },
        { "./Diffuse", "RGBA.KeyFramed", "(0, 255 255 255 255),(1, 0 0 0 255)", "--D-" },
        { "./visibility", "Float.KeyFramed", "(0, 1),(1, 0)", "---V" },
        { "./Position", "Vec3.KeyFramed", "(0, 0 0 0),(1, 1 1 0)", "----" },
        { "./Framer", "Float.KeyFramed", "(0, 0),(1, 0)", "----" },
        { "/Rotation", "Float.KeyFramed", "(0, 0),(1, 1)", "----" }, // only "./" and ".\" are skipped
        { "././Rotation", "Float.KeyFramed", "(0, 0),(1, 1)", "----" },
        { "./Rot", "Float.KeyFramed", "(0, 0),(1, 1)", "----" },
    };
    TestSupport::ScopedLog log("BindToBoardAnimaTest");
    for (const Case& c : cases) {
        // Nodes stay once made, so each path needs a fresh anima or one case would show up in the
        // next.
        const BoardAnimaPtr anima = Anima();
        const std::shared_ptr<AnimaContainer> container = Container(Track(c.path, c.type, c.keys));
        ASSERT_TRUE(container) << c.path;
        // The control comes back even for tracks that make no node, such as ./Position or ./Rot.
        EXPECT_EQ(BindToBoardAnima(*container, *anima), container->control) << c.path;
        EXPECT_EQ(NodesOf(*anima), c.made) << c.path;
    }
}

// The tracks drive the nodes made for them: drawn at the end of the range, the anima is turned,
// scaled, tinted and faded as the tracks say, and found where its position track put it.
TEST(BindToBoardAnimaTest, BoundTracksDriveTheirNodes)
{
    const BoardAnimaPtr anima = Anima();
    const std::shared_ptr<AnimaContainer> container
        = Container(Track("./Diffuse", "RGBA.KeyFramed", "(0, 255 255 255 255),(1, 10 20 30 40)")
            + Track("./Rotation", "Float.KeyFramed", "(0, 0),(1, 1.5707964)")
            + Track("./Scale", "Vec2.KeyFramed", "(0, 1 1),(1, 2 3)")
            + Track("./Visibility", "Float.KeyFramed", "(0, 1),(1, 0.5)")
            + Track("./Position", "Vec3.KeyFramed", "(0, 50 60 0),(1, 70 80 0)"));
    const AnimaControlPtr control = BindToBoardAnima(*container, *anima);
    ASSERT_TRUE(control);
    // Time 1 is the end of the range, where each track has its second key, so the values expected
    // below are those keys without interpolation.
    control->SetTime(1.0f, true);
    DrawSortVisitor draw;
    draw.Begin(0.0f, SGxContext {});
    anima->GetNode()->Accept(draw);

    EXPECT_EQ(NodesOf(*anima), "RSDV");
    const Color tint = anima->GetColorNode(false)->color;
    EXPECT_EQ((std::vector<int> { tint.r, tint.g, tint.b, tint.a }), (std::vector<int> { 10, 20, 30, 40 }));
    // The track gives an angle in radians and the node stores its sine: 1.5707964 is a quarter
    // turn, so s is 1 within rounding.
    EXPECT_NEAR(anima->GetOriNode(false)->s, 1.0f, 1e-4f);
    EXPECT_EQ(anima->GetScaleNode(false)->scale, TVector2<float>(2.0f, 3.0f));
    EXPECT_FLOAT_EQ(anima->GetVisibilityNode(false)->visibility, 0.5f);
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // The first position key equals the starting place 50, 60, so 70, 80 can only come from the
    // track.
    anima->GetPos(x, y, z);
    EXPECT_FLOAT_EQ(x, 70.0f);
    EXPECT_FLOAT_EQ(y, 80.0f);
}

TEST(BindToBoardAnimaTest, AnAnimaWithoutNodesBindsNothing)
{
    AnimaInfo info;
    info.path = "missing.png";
    // The rotation track parses as usual, but with a null image the anima has no tree to put a
    // node in.
    const BoardAnimaPtr anima(new BoardAnima(info, nullptr));
    const std::shared_ptr<AnimaContainer> container
        = Container(Track("./Rotation", "Float.KeyFramed", "(0, 0),(1, 1)"));
    EXPECT_EQ(BindToBoardAnima(*container, *anima), nullptr);
}

} // namespace

/*
 * Writes small scene files into a temporary workspace, loads them through VFS::Load and checks the
 * node tree that comes out. An element's attributes become links wrapped around its node, so most
 * tests compare the chain of link kinds from the outside in and then look up one link to check its
 * values. Faulty input is judged by the tree that remains and by the text in the workspace's log.
 * The fixture supplies the fonts, sounds, images, animations and particle definitions that the
 * scenes refer to.
 */
#include "velk/_tesk/scene/SGxNodeIO.h"

#include "platform/fake/FakeClock.h"
#include "support/ResourceFixtures.h"
#include "velk/_tesk/anima/AnimaClock.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/particles/SGxPSys.h"
#include "velk/_tesk/scene/SGxPrimitive.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/scene/SGxSound.h"
#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/_tesk/scene/SGxVisitor.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

using namespace Tesk;
using TestSupport::ResourceWorkspace;

// A font with a fixed advance of 5 that draws nothing, enough for a scene to find a font under its
// id without loading one.
class TestFont : public Fw::Font {
public:
    Fw::FontPtr Duplicate() const override { return new TestFont(*this); }
    int CharWidthAfter(int, int) override { return 5; }
    int DrawString(Velk::RenderInterface&, const char*, int, int, int, int*) override { return 0; }
};

// The kind of a node, by its most derived class among the scene's node classes.
std::string KindOf(const SGxNode* node)
{
    // Null has its own answer, because a link may have no child; otherwise it would fall through
    // to "?", which stands for a node of a kind not listed.
    if (!node)
        return "null";
    // The first match wins, so a class derived from another one in the table has to stand above
    // its base, or it would be reported as the base.
    const std::pair<const char*, bool> kinds[] = {
        { "Name", dynamic_cast<const SGxName*>(node) != nullptr },
        { "Props", dynamic_cast<const SGxProps*>(node) != nullptr },
        { "Clip", dynamic_cast<const SGxClip*>(node) != nullptr },
        { "AnimaControl", dynamic_cast<const SGxAnimaControl*>(node) != nullptr },
        { "Visibility", dynamic_cast<const SGxVisibility*>(node) != nullptr },
        { "Position", dynamic_cast<const SGxPosition*>(node) != nullptr },
        { "Scale", dynamic_cast<const SGx2dScreenScale*>(node) != nullptr },
        { "Rotation", dynamic_cast<const SGx2dScreenOri*>(node) != nullptr },
        { "Color", dynamic_cast<const SGxColor*>(node) != nullptr },
        { "Font", dynamic_cast<const SGxFont*>(node) != nullptr },
        { "UserProps", dynamic_cast<const SGxUserProps*>(node) != nullptr },
        { "Group", dynamic_cast<const SGxVecGroup*>(node) != nullptr },
        { "Sprite", dynamic_cast<const SGxSprite*>(node) != nullptr },
        { "Text", dynamic_cast<const SGxText*>(node) != nullptr },
        { "Rect", dynamic_cast<const SGxRect*>(node) != nullptr },
        { "Ellipse", dynamic_cast<const SGxEllipse*>(node) != nullptr },
        { "PSystem", dynamic_cast<const SGxPSys*>(node) != nullptr },
        { "Sound", dynamic_cast<const SGxSound*>(node) != nullptr },
    };
    for (const auto& [name, is] : kinds)
        if (is)
            return name;
    return "?";
}

// The kinds along a chain of links, outermost first: "Name>Position>Sprite".
std::string Chain(SGxNodePtr node)
{
    // The walk ends at the first node that is not a link. A group is not one, so a chain stops at
    // "Group" and its children need calls of their own; a link without a child ends the chain with
    // "null".
    std::string chain = KindOf(node.get());
    while (auto* link = dynamic_cast<SGxLink*>(node.get())) {
        node = link->child;
        chain += ">" + KindOf(node.get());
    }
    return chain;
}

// The first node of kind T along the chain.
template <class T> T* Along(SGxNodePtr node)
{
    // Like Chain, this follows links and does not enter a group's children. It gives null when the
    // chain ends without a match, so tests that expect a kind to be present may use the result
    // directly.
    while (node) {
        if (auto* found = dynamic_cast<T*>(node.get()))
            return found;
        auto* link = dynamic_cast<SGxLink*>(node.get());
        node = link ? link->child : nullptr;
    }
    return nullptr;
}

// An animation file with one track inside a control that runs from 0 to 1. The slot is the path of
// the parameter, seen from the node the file is attached to, and the type names the kind of track,
// as in "Float.KeyFramed".
std::string AnimaFile(const std::string& slot, const std::string& type, const std::string& keys)
{
    return "<Anima.Container><Resources/><Anima.Container><Anima.Control><Clamp>Const , Const</Clamp>"
           "<Range>0 , 1</Range></Anima.Control><Animas><Anima slot=\""
        + slot + "\" TypeId=\"" + type
        + "\"><Clamp>Const , Const</Clamp><Range>0 , 1</Range><KeyFrames><Keys>" + keys
        + "</Keys></KeyFrames></Anima></Animas></Anima.Container></Anima.Container>";
}

class SGxNodeIOTest : public ::testing::Test {
protected:
    SGxNodeIOTest()
    {
        // The cast makes the entry a plain Fw::SoundManager pointer, whatever the class of the
        // workspace's own manager.
        map.values["SoundManager"] = static_cast<Fw::SoundManager*>(&work.sounds);
        map.values["FONT_A"] = Fw::FontPtr(new TestFont);
        work.WritePng("scenes/art/door.png", 8, 4, 0xFF336699u);
        work.Write("scenes/sfx/sea.ogg", "not decoded by the silent sound manager");
        // The two animations differ in their slot: "fade" addresses the visibility of the element
        // that it is attached to, while "door" looks for a child named "Door" and so suits a
        // group.
        work.Write("scenes/anims/fade.xml", AnimaFile("./Visibility", "Float.KeyFramed", "(0, 1),(1, 0)"));
        work.Write(
            "scenes/anims/door.xml", AnimaFile("./Door/Visibility", "Float.KeyFramed", "(0, 1),(1, 0)"));
        // The sizes 10 and 20 come back as a half size of 5 by 10 in the particle test, unless a
        // scene overrides them with "bounds".
        work.Write("scenes/particles/spark.xml",
            "<ParticleSystem><Params EmitterType=\"rectangle\" EmitterInnerSize=\"10\" "
            "EmitterOuterSize=\"20\" Rate=\"20\"/></ParticleSystem>");
    }

    // Loads a scene file "scenes/test.xml" holding the root element (after an empty "Resources").
    SGxNodePtr Scene(const std::string& root, bool expectLoaded = true)
    {
        return File("<SceneGraph><Resources/>" + root + "</SceneGraph>", expectLoaded);
    }
    SGxNodePtr File(const std::string& text, bool expectLoaded = true)
    {
        // Each load overwrites the same file, so log messages and reports carry the same path in
        // test after test. The node is still null when loading starts, so a load that fails
        // returns null.
        const std::string path = work.Write("scenes/test.xml", text);
        VFS::LoaderXml loader(path);
        SGxNodePtr node;
        EXPECT_EQ(VFS::Load(loader, node, &map), expectLoaded) << text;
        return node;
    }
    std::string Log() const
    {
        // Flushing comes first, so that the content includes lines the log has not yet written
        // out.
        Debug::FlushLog();
        return work.log.Content();
    }
    bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }

    // The workspace is declared before the map because the map holds a pointer to its sound
    // manager: it is built earlier and destroyed later.
    ResourceWorkspace work { "SGxNodeIOTest" };
    TestSupport::FixedResMap map;
};

TEST_F(SGxNodeIOTest, CommonAttributesStackInTheirFixedOrder)
{
    const SGxNodePtr node
        = Scene("<Primitive rect=\"0 0 4 4\" name=\"n\" cash.set=\"3\" reject.pos=\"2 1 1\" "
                "clip.rect=\"1 2 30 40\" clip.poly=\"0 0 10 0 10 10 0 10\" vis=\"0.5\" "
                "pos=\"5 6 7\" scale=\"2 3\" rot=\"90d\" color=\"10 20 30 40\" font.id=\"FONT_A\"/>");
    // The attributes are written in a different order from the links, and the chain still comes
    // out in the loader's fixed order. "cash.set" stores the node and adds no link, so it does not
    // show up here.
    EXPECT_EQ(Chain(node), "Name>Props>Clip>Visibility>Position>Scale>Rotation>Color>Font>Rect");
    EXPECT_EQ(Along<SGxName>(node)->name, "n");
    const SGxProps* props = Along<SGxProps>(node);
    EXPECT_EQ(props->flags, SGxProps::FlagScalePosition);
    EXPECT_EQ(props->fx, 2);
    const SGxClip* clip = Along<SGxClip>(node);
    EXPECT_EQ(clip->clipRect, (Fw::TRect<int> { 1, 2, 30, 40 }));
    EXPECT_EQ(clip->clipPolygon.size(), 4u);
    EXPECT_EQ(Along<SGxVisibility>(node)->visibility, 0.5f);
    EXPECT_EQ(Along<SGxPosition>(node)->position, Vector3(5, 6, 7));
    EXPECT_EQ(Along<SGx2dScreenScale>(node)->scale, TVector2<float>(2, 3));
    EXPECT_NEAR(Along<SGx2dScreenOri>(node)->c, 0, 1e-6);
    EXPECT_NEAR(Along<SGx2dScreenOri>(node)->s, 1, 1e-6);
    EXPECT_EQ(Along<SGxColor>(node)->color, Color(10, 20, 30, 40));
    EXPECT_NE(Along<SGxFont>(node)->font, nullptr);
}

// The content error report of the test below.
std::vector<std::string> gSceneReports;

// A number that is a word or far out of range is reported with the file, the line and the
// attribute, and the attribute is ignored; a unit after a number is no damage.
TEST_F(SGxNodeIOTest, DamagedNumbersAreReportedAndTheAttributeIgnored)
{
    // A bad item costs the whole attribute: its link is missing from the chain, while the
    // primitive itself still loads. The last two rows are valid input, since an angle may carry a
    // unit and a position may leave out its third number.
    const struct {
        const char* attribute;
        const char* chain;
        const char* report; // empty: none
    } cases[] = {
        { "pos=\"abc 224 90\"", "Rect",
            "Primitive pos \"abc 224 90\": item 1 \"abc\" is not a decimal number" },
        { "vis=\"1e9\"", "Rect", "Primitive vis \"1e9\": item 1 \"1e9\" is far out of range" },
        { "color=\"10 x 30 40\"", "Rect",
            "Primitive color \"10 x 30 40\": item 2 \"x\" is not a whole number" },
        { "rot=\"90d\"", "Rotation>Rect", "" },
        { "pos=\"5 6\"", "Position>Rect", "" },
    };
    // The handler that was set before is kept and put back at the end, so that later tests do not
    // report into this list.
    const Tesk::ContentErrorReport before
        = Tesk::SetContentErrorReport([](const std::string& text) { gSceneReports.push_back(text); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        gSceneReports.clear();
        const SGxNodePtr node = Scene(std::string("\n<Primitive rect=\"0 0 4 4\" ") + c.attribute + "/>");
        EXPECT_EQ(Chain(node), c.chain);
        const std::vector<std::string> expected = *c.report == '\0'
            ? std::vector<std::string>()
            : std::vector<std::string> { ShownPath(work.Folder() + "scenes/test.xml")
                  + " (line 2): " + c.report + "; the attribute is ignored" };
        // A primitive's colour is read twice; the game's report tells one text once.
        gSceneReports.erase(std::unique(gSceneReports.begin(), gSceneReports.end()), gSceneReports.end());
        EXPECT_EQ(gSceneReports, expected);
    }
    Tesk::SetContentErrorReport(before);
}

TEST_F(SGxNodeIOTest, LinksAreMadeOnlyWhenTheirValuesAskForThem)
{
    // The rows come in pairs around a limit. A polygon needs four complete points, and an odd item
    // after them is dropped; a clip rectangle without width clips nothing and makes no link;
    // factors of 1 change nothing and make none either. An unknown font still gets its link, which
    // then holds a null font.
    const struct {
        std::string attributes;
        std::string chain;
    } cases[] = {
        { "clip.poly=\"0 0 10 0 10 10\"", "Rect" },
        { "clip.poly=\"0 0 10 0 10 10 0 10\"", "Clip>Rect" },
        { "clip.poly=\"0 0 10 0 10 10 0 x\"", "Rect" }, // the fourth point lacks its y
        { "clip.poly=\"0 0 10 0 10 10 0 10 x\"", "Clip>Rect" },
        { "clip.rect=\"0 0 0 10\"", "Rect" },
        { "clip.rect=\"0 0 5 10\"", "Clip>Rect" },
        { "reject.pos=\"1 1 1\"", "Rect" },
        { "reject.pos=\"1 0 1\"", "Props>Rect" },
        { "font.id=\"NO_SUCH_FONT\"", "Font>Rect" },
        { "cash.set=\"16\"", "Rect" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Chain(Scene("<Primitive rect=\"0 0 4 4\" " + c.attributes + "/>")), c.chain)
            << c.attributes;
    EXPECT_EQ(Along<SGxFont>(Scene("<Primitive rect=\"0 0 4 4\" font.id=\"NO_SUCH_FONT\"/>"))->font, nullptr);
    // A clip made from a rectangle alone leaves the polygon empty.
    EXPECT_EQ(
        Along<SGxClip>(Scene("<Primitive rect=\"0 0 4 4\" clip.rect=\"0 0 5 10\"/>"))->clipPolygon.size(),
        0u);
}

TEST_F(SGxNodeIOTest, PositionsAddUpWithinTheirElementOnly)
{
    // A "global_pos" is turned into a local position by taking off the positions of the groups
    // around it. Directly in the outer group that is 150 − 100 = 50, and in the inner one 150 −
    // 100 − 20 = 30.
    const SGxNodePtr root
        = Scene("<Group pos=\"100 0 0\">"
                "<Node pos=\"7 0 0\" name=\"Door\"><XSprite image_path=\"art/door.png\"/></Node>"
                "<Primitive rect=\"0 0 1 1\" global_pos=\"150 0 0\"/>"
                "<Group pos=\"20 0 0\"><Primitive rect=\"0 0 1 1\" global_pos=\"150 10 0\"/></Group>"
                "</Group>");
    auto* group = Along<SGxVecGroup>(root);
    ASSERT_EQ(group->GetChildCount(), 3);
    EXPECT_EQ(Chain(group->GetChildren()[0]), "Name>Position>Sprite");
    // The door's own offset of 7 must not reach its sibling; if it did, the result would be 43
    // instead of 50.
    EXPECT_EQ(Along<SGxPosition>(group->GetChildren()[1])->position, Vector3(50, 0, 0));
    auto* inner = Along<SGxVecGroup>(group->GetChildren()[2]);
    EXPECT_EQ(Along<SGxPosition>(inner->GetChildren()[0])->position, Vector3(30, 10, 0));
}

TEST_F(SGxNodeIOTest, AnUnknownElementEndsItsGroupButAnEmptyOneDoesNot)
{
    // The primitive without attributes yields no node and is passed over, whereas "Bogus" stops
    // the reading of the group. So A and B are kept and C, though valid, is lost.
    const SGxNodePtr root
        = Scene("<Group><Primitive rect=\"0 0 1 1\" name=\"A\"/><Primitive/>"
                "<Primitive rect=\"0 0 1 1\" name=\"B\"/><Bogus/><Primitive rect=\"0 0 1 1\" "
                "name=\"C\"/></Group>");
    auto* group = Along<SGxVecGroup>(root);
    ASSERT_EQ(group->GetChildCount(), 2);
    EXPECT_EQ(Along<SGxName>(group->GetChildren()[1])->name, "B");
    EXPECT_TRUE(Logged("Unknown element \"Bogus\" in a group of " + work.Folder() + "scenes/test.xml"));

    // In place of the root the same unknown element leaves the file without a root node, and the
    // whole load fails.
    Scene("<Bogus/>", false);
    EXPECT_TRUE(
        Logged("Can't load the scene file " + work.Folder() + "scenes/test.xml: no root node follows"));
}

TEST_F(SGxNodeIOTest, NodeElementsWrapTheirChildOrACachedNode)
{
    // Slot 0 receives the finished first element, its name link included. The second element wraps
    // that stored node in its own position and ignores the text written inside it. Slot 5 holds
    // nothing, so the last element falls back on its own child.
    const SGxNodePtr root = Scene("<Group><Node name=\"first\" cash.set=\"0\"><Text text=\"a\"/></Node>"
                                  "<Node cash.get=\"0\" pos=\"1 2 3\"><Text text=\"ignored\"/></Node>"
                                  "<Node><Text text=\"bare\"/></Node>"
                                  "<Node cash.get=\"5\"><Text text=\"empty slot\"/></Node></Group>");
    auto* group = Along<SGxVecGroup>(root);
    ASSERT_EQ(group->GetChildCount(), 4);
    const SGxNodePtr& first = group->GetChildren()[0];
    EXPECT_EQ(Chain(first), "Name>Text");
    EXPECT_EQ(Chain(group->GetChildren()[1]), "Position>Name>Text");
    // The stored node is shared and not copied: the position's child is the very node that is the
    // group's first child.
    EXPECT_EQ(Along<SGxPosition>(group->GetChildren()[1])->child, first);
    EXPECT_EQ(Chain(group->GetChildren()[2]), "Text");
    EXPECT_EQ(Along<SGxText>(group->GetChildren()[3])->text, "empty slot");
}

TEST_F(SGxNodeIOTest, ACachedElementCannotBecomeItsOwnDescendant)
{
    // The inner element asks for slot 1 while the element that fills this slot is still being
    // read. Fetching it would make the group contain its own ancestor, a loop of counted
    // references that would not be released and that a walk through the tree would not leave. The
    // inner element's own child is used instead.
    const SGxNodePtr root = Scene("<Node name=\"outer\" cash.set=\"1\"><Group><Node cash.get=\"1\">"
                                  "<Text text=\"instead\"/></Node></Group></Node>");
    EXPECT_EQ(Chain(root), "Name>Group");
    auto* group = Along<SGxVecGroup>(root);
    ASSERT_EQ(group->GetChildCount(), 1);
    EXPECT_EQ(Along<SGxText>(group->GetChildren()[0])->text, "instead");
    EXPECT_TRUE(Logged("\"cash.get\" 1 in " + work.Folder() + "scenes/test.xml names the element itself"));

    // A node that stores itself and fetches the same slot.
    const SGxNodePtr self
        = Scene("<Node name=\"self\" cash.set=\"2\" cash.get=\"2\"><Text text=\"own\"/></Node>");
    EXPECT_EQ(Chain(self), "Name>Text");
}

TEST_F(SGxNodeIOTest, TextAlignmentTextAndColour)
{
    // A missing "align" and an empty one are different cases, giving 5 and 16. Both small and
    // capital letters are accepted.
    const struct {
        std::string attributes;
        int flags;
    } cases[] = {
        { "", 5 }, { "align=\"\"", 16 }, { "align=\"cb\"", 8 }, { "align=\"LT\"", 21 },
        { "align=\"xxxxxxxxxxl\"", 16 }, // only the first ten letters count
    };
    for (const auto& c : cases)
        EXPECT_EQ(Along<SGxText>(Scene("<Text text=\"t\" " + c.attributes + "/>"))->flags, c.flags)
            << c.attributes;

    // The colour ends up in two places, in the text itself and in a colour link around it, and
    // both have to agree.
    const SGxNodePtr node = Scene("<Text maxwidth=\"120\" color=\"1 2 3 4\">From the element</Text>");
    const SGxText* text = Along<SGxText>(node);
    EXPECT_EQ(text->text, "From the element");
    EXPECT_EQ(text->maxWidth, 120);
    EXPECT_EQ(text->color, Color(1, 2, 3, 4));
    EXPECT_EQ(Along<SGxColor>(node)->color, Color(1, 2, 3, 4));
    // When the text is given both ways, the attribute wins over the element's content.
    EXPECT_EQ(Along<SGxText>(Scene("<Text text=\"attribute\">element</Text>"))->text, "attribute");
    EXPECT_EQ(Along<SGxText>(Scene("<Text text=\"w\"/>"))->color, Color::White);
}

TEST_F(SGxNodeIOTest, PrimitivesAreRectanglesOrEllipseOutlines)
{
    // The colour is written as red, green, blue, alpha and stored with alpha on top, so an alpha
    // of 128 becomes the leading 0x80. The rectangle is given as a corner and a size, hence the
    // far edges 1 + 30 = 31 and 2 + 40 = 42.
    const SGxNodePtr rectNode = Scene("<Primitive rect=\"1 2 30 40\" color=\"255 0 0 128\"/>");
    const SGxRect* rect = Along<SGxRect>(rectNode);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->fillColor, 0x80FF0000u);
    EXPECT_EQ(rect->outlineColor, 0u);
    EXPECT_EQ(rect->x2, 31);
    EXPECT_EQ(rect->y2, 42);

    // With "elli" present the primitive becomes an ellipse even though it has a "rect" too. It is
    // drawn as an outline, white when no colour is given, and the segment count 8.7 is cut down to
    // 8.
    const SGxNodePtr ellipseNode = Scene("<Primitive rect=\"1 2 3 4\" elli=\"40 20 8.7\"/>");
    const SGxEllipse* ellipse = Along<SGxEllipse>(ellipseNode);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->segments, 8);
    EXPECT_EQ(ellipse->outlineColor, 0xFFFFFFFFu);
    EXPECT_EQ(ellipse->fillColor, 0u);
    EXPECT_EQ(ellipse->rx, 40);
    // These counts are negative, far too large for an int, and not a number. Converting the last
    // two to int directly is undefined in C++, so the loader has to limit them first; whatever it
    // makes of them must not exceed 1024 segments.
    for (const char* count : { "-5", "1e30", "nan" })
        EXPECT_LE(
            Along<SGxEllipse>(Scene(std::string("<Primitive elli=\"4 4 ") + count + "\"/>"))->segments, 1024)
            << count;
}

TEST_F(SGxNodeIOTest, SpritesAndSoundsLoadTheirResources)
{
    // "looped" counts by being there, even with an empty value. A sound may be named by an
    // attribute or by a "Sound" child, and an image that cannot be loaded leaves its sprite in the
    // group with a null image, so the group still has four children.
    const SGxNodePtr root = Scene(
        "<Group><XSprite image_path=\"art/door.png\"><Image cols=\"2\"/></XSprite>"
        "<SoundSource path=\"sfx/sea.ogg\" looped=\"\" autofade=\"0.5\"/>"
        "<XSprite image_path=\"art/missing.png\"/><SoundSource><Sound path=\"sfx/sea.ogg\"/></SoundSource>"
        "</Group>");
    auto* group = Along<SGxVecGroup>(root);
    ASSERT_EQ(group->GetChildCount(), 4);
    const SGxSprite* sprite = Along<SGxSprite>(group->GetChildren()[0]);
    ASSERT_NE(sprite->image, nullptr);
    EXPECT_EQ(sprite->image->GetWidth(), 8);
    EXPECT_EQ(sprite->image->mCols, 2);
    const SGxSound* sound = Along<SGxSound>(group->GetChildren()[1]);
    EXPECT_NE(sound->source, nullptr);
    EXPECT_TRUE(sound->looped);
    EXPECT_EQ(sound->fadeOut, 0.5f);
    EXPECT_EQ(Along<SGxSprite>(group->GetChildren()[2])->image, nullptr);
    EXPECT_TRUE(Logged("The image \"art/missing.png\" of the \"XSprite\" element in " + work.Folder()
        + "scenes/test.xml" + " could not be loaded"));
    EXPECT_NE(Along<SGxSound>(group->GetChildren()[3])->source, nullptr);
}

TEST_F(SGxNodeIOTest, AutoplayStartsTheSoundAfterItsDelay)
{
    // The delay is the negative start time: the control begins at −1. The first step of 0.6 takes
    // it to −0.4, where the sound is still silent, and the second to 0.2, past zero, where the
    // sound plays and the control has stopped.
    const SGxNodePtr node = Scene("<SoundSource path=\"sfx/sea.ogg\" autoplay=\"1\"/>");
    EXPECT_EQ(Chain(node), "AnimaControl>Sound");
    const AnimaControlPtr control = Along<SGxAnimaControl>(node)->control;
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->IsPlaying());
    EXPECT_EQ(control->time, -1);
    SGxSound* sound = Along<SGxSound>(node);
    ASSERT_NE(sound->playAnimator, nullptr);
    Plat::FakeClock clock;
    for (bool playing : { false, true }) {
        clock.Advance(600);
        TickAnimaClock();
        sound->Update(0.6f);
        EXPECT_EQ(sound->playing, playing);
    }
    EXPECT_FALSE(control->IsPlaying());
}

TEST_F(SGxNodeIOTest, AnimaStartsAndAnimactrlWaitsWhereTheyAreBound)
{
    // On a sprite "anima" starts playing at once and "animactrl" waits. On a group both play,
    // which is why the last row expects true.
    const struct {
        std::string element;
        bool playing;
    } cases[] = {
        { "<XSprite image_path=\"art/door.png\" vis=\"1\" anima=\"anims/fade\"/>", true },
        { "<XSprite image_path=\"art/door.png\" vis=\"1\" animactrl=\"anims/fade\"/>", false },
        { "<Group anima=\"anims/door\"><Node name=\"Door\" vis=\"1\"><Text text=\"d\"/></Node></Group>",
            true },
        { "<Group animactrl=\"anims/door\"><Node name=\"Door\" vis=\"1\"><Text text=\"d\"/></Node></Group>",
            true },
    };
    for (const auto& c : cases) {
        const SGxNodePtr node = Scene(c.element);
        const SGxAnimaControl* link = Along<SGxAnimaControl>(node);
        ASSERT_NE(link, nullptr) << c.element;
        ASSERT_NE(link->control, nullptr) << c.element;
        EXPECT_EQ(link->control->IsPlaying(), c.playing) << c.element;
        // The second character tells the rows apart: an "XSprite" carries the visibility itself
        // and is searched with an empty path, while a group is searched for its child "Door".
        EXPECT_NE(node->Find<SGxVisibility>(c.element[1] == 'X' ? "" : "Door")->animator, nullptr)
            << c.element;
    }
}

TEST_F(SGxNodeIOTest, AnimaCtrlSlotsClimbOneGroupPerParentStep)
{
    // One "../" leads from the inner group to the outer one, where "Door" is found. Two of them
    // climb past the outermost group, and the third element has no slot at all; these two are
    // logged and make no node, so the inner group keeps a single child.
    const SGxNodePtr root
        = Scene("<Group><Node name=\"Door\" vis=\"1\"><Text text=\"d\"/></Node>"
                "<Group><AnimaCtrl path=\"anims/fade\" slot=\"../Door\" activated=\"\" name=\"ctl\"/>"
                "<AnimaCtrl path=\"anims/fade\" slot=\"../../Door\"/>"
                "<AnimaCtrl path=\"anims/fade\"/></Group></Group>");
    auto* outer = Along<SGxVecGroup>(root);
    auto* inner = Along<SGxVecGroup>(outer->GetChildren()[1]);
    ASSERT_EQ(inner->GetChildCount(), 1);
    const SGxNodePtr& ctl = inner->GetChildren()[0];
    // The element stands for the control alone and has nothing to draw, so its link has no child.
    EXPECT_EQ(Chain(ctl), "Name>AnimaControl>null");
    const AnimaControlPtr control = Along<SGxAnimaControl>(ctl)->control;
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->IsPlaying());
    EXPECT_NE(root->Find<SGxVisibility>("Door")->animator, nullptr);
    EXPECT_TRUE(Logged("The slot \"../../Door\" of \"AnimaCtrl\" in " + work.Folder() + "scenes/test.xml"));
    EXPECT_TRUE(Logged("\"AnimaCtrl\" of \"anims/fade\" without \"slot\""));
}

TEST_F(SGxNodeIOTest, AnimaCtrlIsActivatedByThePresenceOfActivated)
{
    // An activated control's animas are evaluated once although it does not play: the fade's
    // first key (1) replaces the file's visibility.
    const struct {
        const char* attribute;
        float visibility;
    } cases[] = { { "", 0.25f }, { " activated=\"\"", 1 }, { " activated=\"false\"", 1 },
        { " activated=\"0\"", 1 } };
    for (const auto& c : cases) {
        const SGxNodePtr root
            = Scene(std::string("<Group><Node name=\"Door\" vis=\"0.25\"><Text text=\"d\"/></Node>")
                + "<AnimaCtrl path=\"anims/fade\" slot=\"Door\"" + c.attribute + "/></Group>");
        // The file's visibility of 0.25 differs from the fade's first key, so the value shows
        // whether the animation was evaluated.
        SGxVisibility* door = root->Find<SGxVisibility>("Door");
        ASSERT_NE(door, nullptr) << c.attribute;
        // Time passes here but the control does not play, so an activated fade stays exactly at
        // its first key. Had it moved on by 0.1, the visibility would be 0.9.
        door->Animate(0.1f);
        EXPECT_EQ(door->visibility, c.visibility) << c.attribute;
    }
}

TEST_F(SGxNodeIOTest, AMissingAnimationFileIsReportedAndTheOtherAttributesApply)
{
    // No control link is made for the missing file, while the name, another attribute of the same
    // element, still gets its link.
    const SGxNodePtr node = Scene("<Text text=\"t\" anima=\"anims/nothing\" name=\"kept\"/>");
    EXPECT_EQ(Chain(node), "Name>Text");
    EXPECT_TRUE(Logged("anims/nothing (animation file"));
    EXPECT_TRUE(Logged("Assertion: inp"));
}

TEST_F(SGxNodeIOTest, ParticleSystemsAndTheirFailures)
{
    // The definitions written here fail at different stages: an emitter type that does not exist,
    // a mask image that is not there, and XML that breaks off in the middle of a tag.
    work.Write("scenes/particles/odd.xml", "<ParticleSystem><Params EmitterType=\"star\"/></ParticleSystem>");
    work.Write("scenes/particles/masked.xml",
        "<ParticleSystem><Params EmitterType=\"mask\" EmitterMask=\"gone.png\"/></ParticleSystem>");
    work.Write("scenes/particles/broken.xml", "<ParticleSystem><Params");
    // The mask's colour is read back through the emitter shape below: 0xFF3366CC has its alpha
    // first and gives red 0x33, green 0x66 and blue 0xCC.
    work.WritePng("scenes/particles/lens_mask.png", 4, 4, 0xFF3366CCu);
    work.Write("scenes/particles/lens.xml",
        "<ParticleSystem><Params EmitterType=\"mask\" EmitterMask=\"lens_mask.png\"/></ParticleSystem>");
    const SGxNodePtr root
        = Scene("<Group><PSystem path=\"particles/spark\" bounds=\"40 60\" name=\"a\"/>"
                "<PSystem path=\"particles/spark\" name=\"b\"/>"
                "<PSystem path=\"particles/none\"/><PSystem path=\"particles/odd\"/>"
                "<PSystem path=\"particles/masked\"/><PSystem path=\"particles/broken\"/>"
                "<PSystem path=\"particles/none\" name=\"c\"/><PSystem path=\"particles/lens\"/>"
                "</Group>");
    // Of the eight elements four leave a node. A system that fails to load is dropped, unless a
    // further attribute wraps it: the one named "c" survives as a name without a child.
    auto* group = Along<SGxVecGroup>(root);
    ASSERT_EQ(group->GetChildCount(), 4);
    const SGxPSys* resized = Along<SGxPSys>(group->GetChildren()[0]);
    ASSERT_NE(resized, nullptr);
    // "bounds" gives the full size, so 40 by 60 becomes a half size of 20 by 30. The second system
    // uses the same file without "bounds" and keeps 5 by 10, so resizing one does not affect the
    // other.
    EXPECT_EQ(resized->definition.emitter.shape->GetHalfSize(), TVector2<float>(20, 30));
    EXPECT_EQ(Along<SGxPSys>(group->GetChildren()[1])->definition.emitter.shape->GetHalfSize(),
        TVector2<float>(5, 10));
    EXPECT_EQ(Chain(group->GetChildren()[2]), "Name>null");
    // A mask named relative to its definition file is found there.
    EXPECT_EQ(Along<SGxPSys>(group->GetChildren()[3])->definition.emitter.shape->GetColorAt({ 0, 0 }),
        Color(0x33, 0x66, 0xCC, 255));
    const std::string scene = " (a \"PSystem\" of " + work.Folder() + "scenes/test.xml)";
    const auto file = [this](const std::string& name) {
        return VFS::Normalize("scenes/particles/" + name + ".xml", work.Folder());
    };
    // The elements of the braced list must share one type for the loop to compile, so the line
    // without a scene suffix adds an empty std::string to become a string as well.
    for (const std::string& line : {
             "Particle System file not found: " + file("none") + scene,
             "Can't create particle system definition: Unknown emitter type \"star\"" + scene,
             "Can't create particle system definition: cant open mask file" + std::string(),
             "Particle System file xml parsing error: " + file("broken") + scene,
         })
        EXPECT_TRUE(Logged(line)) << line << "\nin\n" << Log();
}

TEST_F(SGxNodeIOTest, UserPropsReadTypedValues)
{
    // The child's element name becomes the property's key, and its attribute name selects the
    // type: "float" stores a number and "text" a string. With no node inside, the link's child is
    // null.
    const SGxNodePtr node
        = Scene("<UserProps name=\"p\"><Speed float=\"2.5\"/><Label text=\"lamp\"/></UserProps>");
    EXPECT_EQ(Chain(node), "Name>UserProps>null");
    const SGxUserProps* props = Along<SGxUserProps>(node);
    EXPECT_EQ(props->props.Get<float>("Speed", 0), 2.5f);
    EXPECT_EQ(props->props.Get<std::string>("Label", ""), "lamp");
}

TEST_F(SGxNodeIOTest, WholeFileFailuresLeaveTheOutputAlone)
{
    // The checks run in the order of the file: the outer element, then "Resources", then the root
    // node. A "Resources" element with something in it is reported in the same words as a missing
    // one.
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        { "<Scene><Resources/><Text text=\"t\"/></Scene>", "no \"SceneGraph\" element" },
        { "<SceneGraph><Text text=\"t\"/></SceneGraph>", "its \"Resources\" element is missing" },
        { "<SceneGraph><Resources><Movie path=\"m\"/></Resources><Text text=\"t\"/></SceneGraph>",
            "its \"Resources\" element is missing" },
        { "<SceneGraph><Resources/></SceneGraph>", "no root node follows" },
    };
    for (const auto& c : cases) {
        const std::string path = work.Write("scenes/test.xml", c.text);
        VFS::LoaderXml loader(path);
        // The output starts out holding a node, so the test can tell a pointer left alone from one
        // that was reset to null.
        SGxNodePtr kept(new SGxText("kept"));
        const SGxNode* before = kept.get();
        EXPECT_FALSE(VFS::Load(loader, kept, &map)) << c.text;
        EXPECT_EQ(kept.get(), before);
        EXPECT_TRUE(Logged("Can't load the scene file " + path + ": " + c.reason)) << c.text;
    }
    // Children before "Resources" are passed over; siblings after the root are ignored.
    EXPECT_EQ(
        Chain(File(
            "<SceneGraph><Text text=\"skipped\"/><Resources/><Text text=\"root\"/><Bogus/></SceneGraph>")),
        "Text");
    // A successful load leaves a line in the log too, with the file's path and the type that was
    // read.
    EXPECT_TRUE(Logged("  Load( " + work.Folder() + "scenes/test.xml, Tesk::SGxNodePtr& ) OK"));
}

TEST_F(SGxNodeIOTest, GroupsDeeperThanTheGroupStackMakeNoNode)
{
    std::istringstream input("<Group><Text text=\"deep\"/></Group>");
    VFS::LoaderXml loader(input, "deep.xml");
    VFS::SectionScope group(loader, "Group");
    VFS::SGxNodeLoadingContext context(&map);
    SGxVecGroupPtr open(new SGxVecGroup);
    // The stack of open groups is filled to its limit directly, without a deeply nested file. It
    // holds plain pointers, so the group has to stay alive in "open" while the context is used.
    context.groups.assign(VFS::SGxNodeLoadingContext::kMaxGroups, open.get());
    EXPECT_EQ(VFS::LoadNode(loader, context), nullptr);
    EXPECT_TRUE(Logged("\"Group\" elements nested deeper than 32 levels in deep.xml"));
    // With one place free the same loader, still in the same section, reads the group
    // successfully, so the refused attempt did not use up the input.
    context.groups.pop_back();
    EXPECT_NE(VFS::LoadNode(loader, context), nullptr);

    // A file nested deeper than the reader's own limit is refused before any group is read.
    std::string deep = "<Text text=\"deep\"/>";
    // Forty levels exceed the 32 of the group stack, but here the load fails as a whole instead of
    // losing a single group.
    for (int i = 0; i < 40; ++i)
        deep = "<Group>" + deep + "</Group>";
    EXPECT_EQ(File("<SceneGraph><Resources/>" + deep + "</SceneGraph>", false), nullptr);
}

} // namespace

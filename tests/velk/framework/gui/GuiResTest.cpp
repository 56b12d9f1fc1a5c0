/*
 * Writes small prototype files into a workspace folder, loads them and checks the tree of
 * prototypes that results. Load passes a file's text through the workspace to LoadProtoFile, which
 * resolves its references and paths; the tests then read attributes directly and properties
 * through FindAs, which also searches the bases. Faulty references don't fail a load but leave a
 * message, so those tests read the log as well. The last test takes the other way in, through a
 * resource manager and its manifest.
 */
#include "velk/framework/gui/GuiRes.h"

#include "support/ResourceFixtures.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/core/Color.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/gui/GuiProtoManifestRes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Tesk::Gui::Proto;
using Tesk::Gui::ProtoPtr;
using TestSupport::ResourceWorkspace;

// A prototype file: root "Widget", an optional resource section, then the prototype.
std::string ProtoFile(const std::string& resources, const std::string& widget)
{
    // With no resources the section is left out altogether instead of being written empty.
    return "<Widget>" + (resources.empty() ? std::string() : "<Resources>" + resources + "</Resources>")
        + widget + "</Widget>";
}

class GuiResTest : public ::testing::Test {
protected:
    // Loads the file written under relative; the test fails when it yields no prototype.
    ProtoPtr Load(const std::string& relative, const std::string& content)
    {
        ProtoPtr proto;
        // This expectation doesn't stop the test, so callers assert the returned pointer before
        // they dereference it.
        EXPECT_TRUE(Tesk::Gui::LoadProtoFile(work.Write(relative, content), proto, nullptr));
        return proto;
    }
    std::string LogText()
    {
        // Flushed first so that messages still held in a buffer are in the content that is read.
        Debug::FlushLog();
        return work.log.Content();
    }

    // The test framework makes a new fixture object for each test, so every test starts with its
    // own workspace.
    ResourceWorkspace work { "GuiResTest" };
};

TEST(GuiXmlExtensionTest, AppendsUnlessThePathEndsInXml)
{
    const std::pair<const char*, const char*> cases[] = {
        { "gui/a", "gui/a.xml" },
        { "gui/a.XML", "gui/a.XML" },
        { "gui/a.txt", "gui/a.txt.xml" },
        { "", ".xml" },
    };
    // The ending is compared without regard to case and kept as spelled. Another extension isn't
    // replaced: "gui/a.txt" becomes "gui/a.txt.xml".
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(Tesk::Gui::WithXmlExtension(path), expected) << path;
}

// Attributes, defaults and the four property kinds, keyed by prefix and element name.
TEST_F(GuiResTest, ReadsAttributesDefaultsAndPropertyKinds)
{
    // A property's full name is its key, a dot and the element name, so <Color key="back"> is
    // found as "back.color". The value may stand in val or, as for Flags, in the element's text.
    const ProtoPtr proto = Load("panel.xml",
        ProtoFile("",
            "<Widget type=\"Group\" text=\"Hi\" finger=\"true\" visible=\"false\">"
            "<Color key=\"back\" val=\"10 20 30\"/><Flags key=\"align\">5</Flags>"
            "<Text key=\"title\" val=\"first\"/><Text key=\"title\" val=\"second\"/>"
            "<Path key=\"class\" val=\"scripts/board\"/><Text key=\"image.path\" val=\"../art/a.png\"/>"
            "<Widget idx=\"3\" pos=\"1 2\" size=\"30 40\" disable=\"\"/></Widget>"));
    ASSERT_TRUE(proto);
    EXPECT_EQ(proto->type, "Group");
    EXPECT_EQ(proto->text, "Hi");
    // -1 marks an idx, pos or size that the file doesn't give.
    EXPECT_EQ(proto->idx, -1);
    EXPECT_EQ(proto->pos[0], -1);
    EXPECT_EQ(proto->size[1], -1);
    EXPECT_EQ(proto->finger, Proto::Yes);
    EXPECT_EQ(proto->visible, Proto::No);
    // Flags have three states, so that a derived prototype can tell "not given", which a base may
    // fill, from an explicit false.
    EXPECT_EQ(proto->fillback, Proto::NotGiven);

    // Property names are looked up without regard to case.
    const Tesk::Color* back = proto->FindAs<Tesk::Color>("BACK.color");
    ASSERT_NE(back, nullptr);
    // Three components are enough for a colour; alpha is then 255.
    EXPECT_EQ(*back, Tesk::Color(10, 20, 30, 255));
    ASSERT_NE(proto->FindAs<std::uint32_t>("align.flags"), nullptr);
    EXPECT_EQ(*proto->FindAs<std::uint32_t>("align.flags"), 5u);
    // When a key occurs twice in one prototype, the later element wins.
    EXPECT_EQ(*proto->FindAs<std::string>("title.Text"), "second");

    // Keys ending in "path" become absolute paths against the file's folder; other texts stay.
    const std::string folder = GetDirectoryWithSlash(work.Folder() + "panel.xml");
    EXPECT_EQ(*proto->FindAs<std::string>("class.Path"), VFS::Normalize("scripts/board", folder));
    // The full name counts: "image.path.Text" ends in "text", not "path", so its value isn't
    // treated as a path.
    EXPECT_EQ(*proto->FindAs<std::string>("image.path.Text"), "../art/a.png");

    ASSERT_EQ(proto->children.size(), 1u);
    const Proto& child = *proto->children[0];
    EXPECT_EQ(child.idx, 3);
    EXPECT_EQ(child.pos[1], 2);
    EXPECT_EQ(child.size[0], 30);
    // An attribute that is present but empty counts as yes.
    EXPECT_EQ(child.disable, Proto::Yes);
}

// A base prototype fills what the derived one leaves open; its children come after the own ones.
TEST_F(GuiResTest, InheritsFromTheBasePrototype)
{
    const ProtoPtr proto = Load("inherit.xml",
        ProtoFile(
            "<Props id=\"LOOK\"><Text key=\"font\" val=\"serif\"/></Props>"
            "<Widget id=\"BASE\" type=\"Button\" idx=\"9\" size=\"100 30\" fillback=\"true\" props=\"LOOK\">"
            "<Color key=\"back\" val=\"1 1 1 1\"/><Color key=\"over\" val=\"2 2 2 2\"/>"
            "<Widget idx=\"50\"/></Widget>",
            "<Widget type=\"Group\"><Widget idx=\"1\" proto=\"BASE\"><Color key=\"back\" val=\"7 7 7 7\"/>"
            "<Widget idx=\"10\"/></Widget><Widget proto=\"BASE\" size=\"-1 20\" "
            "fillback=\"false\"/></Widget>"));
    ASSERT_TRUE(proto);
    ASSERT_EQ(proto->children.size(), 2u);
    const Proto& first = *proto->children[0];
    EXPECT_EQ(first.type, "Button");
    // The own idx 1 wins over the base's 9, whereas the second child gives none and gets 9.
    EXPECT_EQ(first.idx, 1);
    EXPECT_EQ(first.size[0], 100);
    EXPECT_EQ(first.fillback, Proto::Yes);
    EXPECT_EQ(*first.FindAs<Tesk::Color>("back.color"), Tesk::Color(7, 7, 7, 7));
    EXPECT_EQ(*first.FindAs<Tesk::Color>("over.color"), Tesk::Color(2, 2, 2, 2));
    // The lookup goes from the child to BASE and on to the set LOOK that BASE names in props.
    EXPECT_EQ(*first.FindAs<std::string>("font.text"), "serif") << "the base's property set is taken over";
    ASSERT_EQ(first.children.size(), 2u);
    EXPECT_EQ(first.children[0]->idx, 10);
    EXPECT_EQ(first.children[1]->idx, 50);

    const Proto& second = *proto->children[1];
    EXPECT_EQ(second.idx, 9);
    // A size that is given isn't filled in by component: the -1 stays although the base has 100.
    EXPECT_EQ(second.size[0], -1);
    EXPECT_EQ(second.size[1], 20);
    // An explicit false overrides the base's true.
    EXPECT_EQ(second.fillback, Proto::No);
}

// Bad references: a cycle of prototypes or property sets, a missing base and unknown elements are
// logged with the file's name; everything else of the file loads.
TEST_F(GuiResTest, BadReferencesAreLoggedAndTheRestLoads)
{
    const ProtoPtr proto = Load("bad.xml",
        ProtoFile("<Widget id=\"A\" proto=\"B\"><Text key=\"a\" val=\"1\"/></Widget>"
                  "<Widget id=\"B\" proto=\"A\"><Text key=\"b\" val=\"2\"/></Widget>"
                  "<Props id=\"P\" props=\"Q\"><Text key=\"p\" val=\"3\"/></Props>"
                  "<Props id=\"Q\" props=\"P\"><Text key=\"q\" val=\"4\"/></Props>",
            "<Widget type=\"Group\" props=\"P\"><Widget idx=\"1\" proto=\"A\"/><Widget idx=\"2\" "
            "proto=\"NOPE\"/>"
            "<Widget idx=\"3\" proto=\"\"><Sparkle val=\"x\"/><_Note val=\"y\"/><Text key=\"t\" val=\"ok\"/>"
            "</Widget><Widget idx=\"4\"><Widget idx=\"5\" proto=\"A\"/></Widget></Widget>"));
    ASSERT_TRUE(proto);
    ASSERT_EQ(proto->children.size(), 4u);
    // Searching for a name that nobody has walks the whole chain. If P and Q still pointed at each
    // other, this call would not return.
    EXPECT_EQ(proto->FindAs<std::string>("missing.text"), nullptr) << "the base chain ends";
    EXPECT_EQ(*proto->FindAs<std::string>("q.text"), "4");
    // The child reaches B through A, so a cycle doesn't cost a prototype all of its base: the link
    // from A to B is still followed.
    EXPECT_EQ(*proto->children[0]->FindAs<std::string>("b.text"), "2");
    // A child whose base is missing keeps its place and its own attributes.
    EXPECT_EQ(proto->children[1]->idx, 2);
    EXPECT_EQ(*proto->children[2]->FindAs<std::string>("t.text"), "ok");
    EXPECT_EQ(proto->children[2]->properties.Find("sparkle"), proto->children[2]->properties.end());

    const std::string log = LogText();
    EXPECT_NE(
        log.find("GUI file '" + work.Folder() + "bad.xml': no base prototype 'NOPE'"), std::string::npos)
        << log;
    EXPECT_NE(log.find("unknown property element 'Sparkle' skipped"), std::string::npos) << log;
    // Elements whose name starts with an underscore are passed over without a message, unlike
    // Sparkle.
    EXPECT_EQ(log.find("'_Note'"), std::string::npos) << log;
    EXPECT_NE(log.find("refers back to itself"), std::string::npos) << log;
}

// A child that names its own parent as base would contain itself: the reference is refused.
TEST_F(GuiResTest, ChildNamingItsParentAsBaseIsRefused)
{
    const ProtoPtr proto = Load("loop.xml",
        ProtoFile("<Widget id=\"OUTER\" type=\"Group\"><Widget idx=\"1\" proto=\"OUTER\"/></Widget>",
            "<Widget proto=\"OUTER\"/>"));
    ASSERT_TRUE(proto);
    // The one child comes from OUTER, the base of the root prototype. Had its own reference to
    // OUTER been followed, it would contain a copy of itself, and so on without end.
    ASSERT_EQ(proto->children.size(), 1u);
    EXPECT_TRUE(proto->children[0]->children.empty());
}

// Inline and referenced prototypes of a resource section; a property set without properties is
// none; a file that names itself through its resources is not read forever.
TEST_F(GuiResTest, ResourceRecordsLoadInlineAndReferencedPrototypes)
{
    // The referenced file has to exist before screen.xml is loaded. The path "parts/button" in
    // that file is relative to its folder and gets the ".xml" ending added.
    work.Write("parts/button.xml",
        ProtoFile("", "<Widget type=\"Button\"><Text key=\"command\" val=\"go\"/></Widget>"));
    // The path "self" leads back to self.xml, the file that contains it.
    work.Write("self.xml", ProtoFile("<Widget id=\"ME\" path=\"self\"/>", "<Widget proto=\"ME\"/>"));
    const ProtoPtr proto = Load("screen.xml",
        ProtoFile("<Widget id=\"BTN\" path=\"parts/button\"/><Props id=\"EMPTY\"/>",
            "<Widget props=\"EMPTY\"><Widget idx=\"1\" proto=\"BTN\"/></Widget>"));
    ASSERT_TRUE(proto);
    // EMPTY exists but has no properties, so it isn't attached as a base.
    EXPECT_FALSE(proto->base);
    EXPECT_EQ(proto->children[0]->type, "Button");
    EXPECT_EQ(*proto->children[0]->FindAs<std::string>("command.text"), "go");

    ProtoPtr self;
    // The circular reference is reported in the log only; the load itself still succeeds.
    EXPECT_TRUE(Tesk::Gui::LoadProtoFile(work.Folder() + "self.xml", self, nullptr));
    EXPECT_NE(LogText().find("refers to itself through its resources"), std::string::npos);
}

// Resolving works once: a second context changes nothing.
TEST_F(GuiResTest, ResolvesOnlyWithTheFirstContext)
{
    const ProtoPtr proto = Load("once.xml", ProtoFile("", "<Widget><Path key=\"x\" val=\"a\"/></Widget>"));
    ASSERT_TRUE(proto);
    const std::string first = *proto->FindAs<std::string>("x.path");
    // Resolving "a" against this folder would give a different path, so an unchanged value shows
    // that the second context wasn't applied.
    VFS::ResLoadContext other(nullptr, "/elsewhere/file.xml");
    EXPECT_TRUE(proto->Resolve(other));
    EXPECT_EQ(*proto->FindAs<std::string>("x.path"), first);
    // The count rises with every call, including the one that changed nothing; the first call was
    // made by the load.
    EXPECT_EQ(proto->resolveCount, 2);
}

// The manifest kind: prototypes by id, resolved through the manager's map; failures name the path.
TEST_F(GuiResTest, ManifestPrototypesLoadAndFailuresAreRecorded)
{
    work.WritePng("art/back.png", 4, 2, 0xFF102030);
    work.Write("gui/board.xml",
        ProtoFile(
            "", "<Widget type=\"Group\"><Image key=\"back\" id=\"BACK\"/><Widget idx=\"1\"/></Widget>"));
    // A well-formed file whose root holds no prototype element; it serves the failure cases below.
    work.Write("gui/empty.xml", "<Widget><Other/></Widget>");
    // SetDefaults makes the paths of the entries relative to the workspace folder. Each call
    // writes the same file name, so a manifest is parsed before the next one is written.
    const auto manifest = [&](const std::string& entries) {
        return work.WriteManifest("resources.xml",
            "<Resources id=\"Init\"><SetDefaults path=\"" + work.Folder()
                + "\"/><Image id=\"BACK\" path=\"art/back.png\"/>" + entries + "</Resources>");
    };

    Tesk::ResourceManager manager(&work.sounds);
    // The element name is registered before parsing a manifest that uses it.
    manager.RegisterGuiProtoType("Gui.Widget");
    ASSERT_TRUE(manager.ParseResourcesFile(manifest("<Gui.Widget id=\"BOARD\" path=\"gui/board\"/>")));
    ASSERT_TRUE(manager.LoadResources("Init")) << manager.GetErrorText();
    const ProtoPtr board = manager.GetGuiProto("BOARD");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->children.size(), 1u);
    // An image property holds the resource, not the picture. ResourceImage gets the picture from
    // it, and the width of 4 identifies art/back.png.
    const auto* back = board->FindAs<VFS::BaseResPtr>("back.image");
    ASSERT_NE(back, nullptr);
    const Fw::ImagePtr image = Tesk::Gui::ResourceImage(*back);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 4);
    ASSERT_TRUE(manager.LoadResources("Init"));
    // Had the second load added to the existing prototype, there would be two children.
    EXPECT_EQ(manager.GetGuiProto("BOARD")->children.size(), 1u) << "a second load reads a fresh prototype";
    // BACK is a known id, but of an image; asking for it as a prototype gives null.
    EXPECT_FALSE(manager.GetGuiProto("BACK"));

    // The message and the path are joined without a space. The first path gets ".xml" added, while
    // the second already has the ending and keeps its capitals.
    const std::pair<const char*, std::string> failures[] = {
        { "gui/missing", "Gui Resource loading failed" + work.Folder() + "gui/missing.xml" },
        { "gui/empty.XML", "Gui Resource loading failed" + work.Folder() + "gui/empty.XML" },
    };
    for (const auto& [path, message] : failures) {
        // Each case has its own manager, so the error of one path can't show up in the next.
        Tesk::ResourceManager failing(&work.sounds);
        failing.RegisterGuiProtoType("Gui.Widget");
        ASSERT_TRUE(failing.ParseResourcesFile(
            manifest("<Gui.Widget id=\"X\" path=\"" + std::string(path) + "\"/>")));
        EXPECT_FALSE(failing.LoadResources("Init"));
        EXPECT_TRUE(failing.HadError());
        // Only the beginning is compared, which leaves room for further text after the path.
        EXPECT_EQ(failing.GetErrorText().substr(0, message.size()), message) << failing.GetErrorText();
    }
}

} // namespace

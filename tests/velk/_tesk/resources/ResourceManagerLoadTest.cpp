/*
 * Checks how a ResourceManager turns manifest groups into loaded objects. The tests write image,
 * definition and string table files into a workspace, have a manifest parsed, and then load a
 * group, either whole or step by step, before asking the manager for the results. Parsing has to
 * come first, since the groups, ids and aliases used for loading are taken from the manifest.
 * Error cases compare the exact message text, so a change of wording in the manager shows up here.
 * The last test shares one manager between a loading thread and the main thread.
 */
#include "velk/_tesk/resources/ResourceManager.h"

#include "support/ResourceFixtures.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/core/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using TestSupport::ResourceWorkspace;

// A registered kind that loads nothing.
struct Marker : Tesk::GCRefable { };
// Load reports success without setting an object, so a step of this kind is counted and named
// although nothing is created.
struct MarkerRes : Tesk::SharedRes<Marker> {
    bool Load(Tesk::ResourceManager&) override { return true; }
};

// The fixture gives each test its own manager and a workspace to write files into. Paths in the
// tests are relative to that workspace, while error messages carry the full path that Path builds.
class TeskResourceManagerLoadTest : public ::testing::Test {
protected:
    // Reads a manifest of these sections; the default path is the workspace folder.
    void Parse(const std::string& sections)
    {
        // A fatal assertion leaves just this helper: after a failed parse the calling test still
        // runs on, and its later checks fail too.
        ASSERT_TRUE(manager.ParseResourcesFile(work.WriteManifest("resources.xml", sections)))
            << manager.GetErrorText();
    }
    std::string Path(const std::string& relative) const { return work.Folder() + relative; }
    void WriteDefinition(const std::string& relative, const std::string& params)
    {
        work.Write(relative, "<ParticleSystem><Params " + params + "/></ParticleSystem>");
    }

    // The manager is given the address of work.sounds, so work must stay declared before it:
    // members are built in this order and destroyed in reverse.
    ResourceWorkspace work { "TeskResourceManagerLoadTest" };
    Tesk::ResourceManager manager { &work.sounds };
};

// Images, sounds and fonts load in manifest order; then particle systems, string tables and the
// registered kinds, each in the order of its ids. The count of a group is its number of steps.
TEST_F(TeskResourceManagerLoadTest, StepsComeInOrderAndMatchTheCount)
{
    // The kind has to be registered before the manifest is read, because an element of an
    // unregistered kind is a parse error.
    manager.RegisterResourceKind("Marker", [] { return std::make_unique<MarkerRes>(); });
    work.WritePng("b.png", 2, 2, 0xFF000000);
    work.WritePng("a.png", 2, 2, 0xFF000000);
    work.WritePng("spark.png", 2, 2, 0xFFFFFFFF);
    WriteDefinition("fire.xml", "ImageId=\"SPARK\"");
    work.Write("t.str.xml", "<StringTable><String id=\"K\" text=\"v\"/></StringTable>");
    // The ids are deliberately out of order: the images b, a, SPARK keep this order, whereas PS_Z,
    // T2 and M2 come after PS_Y, T1 and M1. An image without an id is named after its file, b.png
    // giving "b". The "!program" image and the five strings add no step.
    Parse("<Resources id=\"Game\"><Image path=\"b.png\"/><Image path=\"a.png\"/><Image path=\"spark.png\" "
          "id=\"SPARK\"/>"
          "<PSystem path=\"fire\" id=\"PS_Z\"/><PSystem path=\"fire\" id=\"PS_Y\"/>"
          "<StringTable path=\"t.str.xml\" id=\"T2\"/><StringTable path=\"t.str.xml\" id=\"T1\"/>"
          "<Marker path=\"m\" id=\"M2\"/><Marker path=\"m\" id=\"M1\"/><Image path=\"!program\" "
          "id=\"RUNTIME\"/>"
          "<String id=\"S1\"/><String id=\"S2\"/><String id=\"S3\"/><String id=\"S4\"/><String id=\"S5\"/>"
          "</Resources>");

    manager.BeginLoadResources("Game");
    std::vector<std::string> steps;
    // The current id is read after a step has returned true, so it names the resource which that
    // step handled. The call that returns false adds no entry.
    while (manager.LoadPendingResource())
        steps.push_back(manager.GetCurrentResourceId());
    EXPECT_FALSE(manager.HadError()) << manager.GetErrorText();
    EXPECT_EQ(
        steps, (std::vector<std::string> { "b", "a", "SPARK", "PS_Y", "PS_Z", "T1", "T2", "M1", "M2" }));
    // 3 images + 2 particle systems + 2 string tables + 2 markers = 9. Counting the strings or the
    // "!program" image as well would leave a progress bar short of its end.
    EXPECT_EQ(manager.CountGroupResources("Game"), static_cast<int>(steps.size()))
        << "the loading screen's count is the number of steps";
}

TEST_F(TeskResourceManagerLoadTest, ParticleSystemsAndTheirAliases)
{
    work.WritePng("spark.png", 2, 2, 0xFFFFFFFF);
    work.WritePng("other.png", 2, 2, 0xFF000000);
    WriteDefinition("fire.xml", "ImageId=\"SPARK\" Rate=\"40\"");
    // PS_ALIAS stands before PS_TARGET both in the manifest and in id order, so its step is
    // reached while the target is not yet loaded. The reference must be resolved all the same.
    Parse("<Resources id=\"Game\"><Image path=\"spark.png\" id=\"SPARK\"/><Image path=\"other.png\" "
          "id=\"OTHER\"/>"
          "<PSystem path=\"!ref:PS_TARGET\" id=\"PS_ALIAS\" imageid=\"OTHER\"/>"
          "<PSystem path=\"fire\" id=\"PS_TARGET\"/><PSystem path=\"fire\" id=\"PS_OWN\" imageid=\"OTHER\"/>"
          "</Resources>");
    ASSERT_TRUE(manager.LoadResources("Game")) << manager.GetErrorText();

    Tesk::particle_system_definition* target = manager.GetParticleSystem("PS_TARGET");
    Tesk::particle_system_definition* alias = manager.GetParticleSystem("PS_ALIAS");
    Tesk::particle_system_definition* own = manager.GetParticleSystem("PS_OWN");
    ASSERT_TRUE(target && alias && own);
    EXPECT_EQ(target->emitter.image, manager.GetImage("SPARK"));
    EXPECT_EQ(own->emitter.image, manager.GetImage("OTHER")) << "imageid replaces the file's image";
    EXPECT_EQ(alias->emitter.image, manager.GetImage("OTHER"));
    EXPECT_NE(alias, target) << "an alias gets a copy";
    // Writing through the alias shows that the copy has a rate of its own: 1 here must leave the
    // 40 of the target alone.
    alias->rate.rate = 1;
    EXPECT_FLOAT_EQ(target->rate.rate, 40);

    // Deleting the group drops the particle systems as well as the images; the lookups then give
    // null, because GetParticleSystem and GetImage do not load anything again.
    manager.DeleteResources("Game");
    EXPECT_EQ(manager.GetParticleSystem("PS_TARGET"), nullptr);
    EXPECT_EQ(manager.GetImage("SPARK"), nullptr);
}

// Each case is a group that parses well and fails while loading, so the message comes from
// LoadResources. The extension .xml is added to a particle path: "missing" is looked for as
// missing.xml. References that lead back to themselves must end with an error instead of recursing
// for ever; with A pointing to B and B to A, the text names A, the target of the second reference.
TEST_F(TeskResourceManagerLoadTest, ParticleSystemErrors)
{
    WriteDefinition("blob.xml", "EmitterType=\"blob\"");
    work.Write("notxml.xml", "<ParticleSystem><Params");
    work.Write("noparams.xml", "<ParticleSystem><Other/></ParticleSystem>");
    struct Case {
        std::string element;
        std::string message;
    } cases[] = {
        { "<PSystem path=\"missing\"/>", "Particle System file not found: " + Path("missing.xml") },
        { "<PSystem path=\"notxml\"/>", "Particle System file xml parsing error: " + Path("notxml.xml") },
        { "<PSystem path=\"noparams\"/>", "Particle System load failed : " + Path("noparams.xml") },
        { "<PSystem path=\"blob\"/>",
            "Can't create particle system definition: Unknown emitter type \"blob\"" },
        { "<PSystem path=\"!ref:NOWHERE\" id=\"A\"/>", "Particle System Ref System not found: NOWHERE" },
        { "<PSystem path=\"!ref:B\" id=\"A\"/><PSystem path=\"!ref:A\" id=\"B\"/>",
            "Particle System Ref System not found: A" },
        { "<PSystem path=\"!ref:A\" id=\"A\"/>", "Particle System Ref System not found: A" },
    };
    for (const Case& c : cases) {
        // Several cases define the ids A and B again, which one manager would refuse as already
        // defined. A null sound manager will do, as no case has a sound.
        Tesk::ResourceManager fresh(nullptr);
        ASSERT_TRUE(fresh.ParseResourcesFile(
            work.WriteManifest("m.xml", "<Resources id=\"G\">" + c.element + "</Resources>")))
            << fresh.GetErrorText();
        EXPECT_FALSE(fresh.LoadResources("G")) << c.element;
        EXPECT_EQ(fresh.GetErrorText(), c.message) << c.element;
    }
}

TEST_F(TeskResourceManagerLoadTest, StringTables)
{
    work.Write("t.str.xml", "<StringTable><String id=\"K\" text=\"v\"/></StringTable>");
    // This file is well-formed XML with another root element, yet it is reported with the same
    // message as a parsing error.
    work.Write("bad.str.xml", "<Strings><String id=\"K\" text=\"v\"/></Strings>");
    // The alias again comes before its target. The faulty tables sit in groups of their own, so
    // that Game loads without error and the failures can be provoked one at a time.
    Parse("<Resources id=\"Game\"><StringTable path=\"!ref:T\" id=\"ALIAS\"/><StringTable path=\"t.str.xml\" "
          "id=\"T\"/>"
          "</Resources>"
          "<Resources id=\"Missing\"><StringTable path=\"none.str.xml\" id=\"NONE\"/></Resources>"
          "<Resources id=\"Bad\"><StringTable path=\"bad.str.xml\" id=\"BAD\"/></Resources>"
          "<Resources id=\"Lost\"><StringTable path=\"!ref:GONE\" id=\"LOST\"/></Resources>");
    ASSERT_TRUE(manager.LoadResources("Game")) << manager.GetErrorText();
    ASSERT_NE(manager.GetStringTable("T"), nullptr);
    // Here both ids give the same object, unlike the alias of a particle system, which gets a copy
    // because it may have an image of its own.
    EXPECT_EQ(manager.GetStringTable("ALIAS"), manager.GetStringTable("T")) << "an alias shares the table";
    EXPECT_EQ(manager.GetString("ALIAS", "K"), "v");

    manager.DeleteResources("Game");
    // Code that holds a string table may go on using it after its group is deleted; images and
    // particle systems do not have this guarantee.
    EXPECT_NE(manager.GetStringTable("T"), nullptr) << "string tables stay loaded";

    // The three failing loads run on one manager, so the text of a new failure must replace that
    // of the one before it.
    EXPECT_FALSE(manager.LoadResources("Missing"));
    EXPECT_EQ(manager.GetErrorText(), "String Table file not found: " + Path("none.str.xml"));
    EXPECT_FALSE(manager.LoadResources("Bad")) << "a file that is no string table is an error";
    EXPECT_EQ(manager.GetErrorText(), "String Table file xml parsing error: " + Path("bad.str.xml"));
    EXPECT_FALSE(manager.LoadResources("Lost"));
    EXPECT_EQ(manager.GetErrorText(), "String Table Ref not found: GONE");
}

// A group's particle systems and string tables load under any letter case of its name, as its
// images do.
TEST_F(TeskResourceManagerLoadTest, GroupNamesIgnoreCaseForEveryKind)
{
    work.WritePng("a.png", 2, 2, 0xFF000000);
    WriteDefinition("fire.xml", "Rate=\"10\"");
    work.Write("t.str.xml", "<StringTable><String id=\"K\" text=\"v\"/></StringTable>");
    Parse("<Resources id=\"Game\"><Image path=\"a.png\"/><PSystem path=\"fire\" id=\"PS\"/>"
          "<StringTable path=\"t.str.xml\" id=\"T\"/></Resources>");
    // The group is declared as "Game", counted as "GAME" and loaded as "game". The count of 3 is
    // one image, one particle system and one string table, so a kind that compared the case would
    // be missed here already.
    EXPECT_EQ(manager.CountGroupResources("GAME"), 3);
    ASSERT_TRUE(manager.LoadResources("game")) << manager.GetErrorText();
    EXPECT_NE(manager.GetImage("a"), nullptr);
    EXPECT_NE(manager.GetParticleSystem("PS"), nullptr);
    EXPECT_NE(manager.GetStringTable("T"), nullptr);
}

// The loading thread loads the group "Game" step by step while the main thread looks resources up,
// loads other ones on demand and reads the error state.
TEST_F(TeskResourceManagerLoadTest, LoadingOnASecondThreadWhileTheMainThreadLooksUp)
{
    constexpr int kImages = 40;
    std::string game = "<Resources id=\"Game\">";
    for (int i = 0; i < kImages; ++i) {
        work.WritePng(
            "img" + std::to_string(i) + ".png", 16, 16, 0xFF000000u + static_cast<std::uint32_t>(i));
        game += "<Image path=\"img" + std::to_string(i) + ".png\" id=\"I" + std::to_string(i) + "\"/>";
    }
    work.Write("s.ogg", "sound");
    work.WritePng("spark.png", 4, 4, 0xFFFFFFFF);
    WriteDefinition("fire.xml", "ImageId=\"SPARK\"");
    // The key holds the whole path: GetStringByPath("T/K") takes T as the table's id and then
    // looks up "T/K" in it, not "K".
    work.Write("t.str.xml", "<StringTable><String id=\"T/K\" text=\"v\"/></StringTable>");
    work.WritePng("menu.png", 4, 4, 0xFF00FF00);
    // SPARK belongs to Menu, which is not loaded as a group. The particle system in Game needs it,
    // so the loading thread has to fetch an image on demand while the main thread does the same
    // with MENU.
    Parse(game
        + "<Sound path=\"s.ogg\" id=\"S\"/><PSystem path=\"fire\" id=\"PS\"/>"
          "<StringTable path=\"t.str.xml\" id=\"T\"/></Resources>"
          "<Resources id=\"Menu\"><Image path=\"menu.png\" id=\"MENU\"/><Image path=\"spark.png\" "
          "id=\"SPARK\"/>"
          "</Resources>");

    LoadProgress progress;
    std::atomic<bool> stop { false };
    std::atomic<bool> done { false };
    std::thread loader([&] {
        progress.Bind(stop, 0, manager.CountGroupResources("Game"));
        manager.BeginLoadResources("Game");
        // The order of the two operands matters: Advance runs after a step that loaded something,
        // so the final false from LoadPendingResource is not counted. Game has 40 images, a sound,
        // a particle system and a string table, which makes done reach 43.
        while (manager.LoadPendingResource() && progress.Advance(1)) { }
        progress.Unbind();
        // Set last, so that the main thread keeps up its lookups until the loader has finished
        // with the manager and the progress.
        done = true;
    });

    VFS::ResMap& map = *manager.GetImpl();
    // The checks in this loop are EXPECT on purpose of safety for the thread: an ASSERT would
    // return from the test with loader still joinable, and the destructor of std::thread would
    // then call std::terminate.
    while (!done) {
        // Results are dropped because a null is a valid answer while the group is still loading;
        // what counts is that the calls may overlap with it. The step of 7 touches the images 0,
        // 7, 14, 21, 28 and 35.
        for (int i = 0; i < kImages; i += 7)
            manager.GetImage("I" + std::to_string(i));
        EXPECT_NE(map.GetImage("MENU"), nullptr) << "loaded on demand meanwhile";
        manager.GetSound("S");
        manager.GetParticleSystem("PS");
        manager.GetStringTable("T");
        manager.HadError();
        manager.GetErrorText();
    }
    // The loader uses progress, stop, done and manager by reference, so it must be joined before
    // they go out of scope and before the final state is read.
    loader.join();

    EXPECT_FALSE(manager.HadError()) << manager.GetErrorText();
    EXPECT_EQ(progress.done.load(), manager.CountGroupResources("Game"));
    for (int i = 0; i < kImages; ++i)
        EXPECT_NE(manager.GetImage("I" + std::to_string(i)), nullptr) << i;
    EXPECT_NE(manager.GetParticleSystem("PS"), nullptr);
    EXPECT_EQ(manager.GetStringByPath("T/K"), "v");
}

} // namespace

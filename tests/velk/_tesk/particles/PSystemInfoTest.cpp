/*
 * Checks how a particle system reference obtains its definition. LoadDefinition keeps one it
 * already holds, then asks the installed resource source for the id, and otherwise reads the XML
 * file at the path, resolved against a base folder. Unreadable files are logged, shapes that
 * cannot be made are also reported, and a file without usable parameters gives the defaults. The
 * fixture supplies a temporary folder and captures both the log and the reports.
 */
#include "velk/_tesk/particles/PSystemInfo.h"

#include "support/ReportRecorder.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/_tesk/particles/ParticleSystemDesc.h"
#include "velk/_tesk/resources/ResMap.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/image/ImageLib.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A resource manager holding one definition under "PS_HELD".
class Resources : public PSystemResourceSource {
public:
    Resources()
    {
        ParticleSystemDesc desc;
        // 42 differs from the 20 of the sample file and the default of 100, so a rate tells where
        // a definition came from.
        desc.Rate = 42;
        held = std::make_unique<Tesk::particle_system_definition>(desc);
    }
    // Hands out a plain pointer; held stays the owner, so this object must outlive every user of
    // the result.
    Tesk::particle_system_definition* GetParticleSystem(const std::string& id) override
    {
        return id == "PS_HELD" ? held.get() : nullptr;
    }
    VFS::ResMap* GetResMap() override { return nullptr; }

    std::unique_ptr<Tesk::particle_system_definition> held;
};

class PSystemInfoTest : public ::testing::Test {
protected:
    // The source is a global pointer to an object local to a test body, so it must be cleared
    // before the next test loads anything.
    void TearDown() override { SetPSystemResourceSource(nullptr); }

    // Flushes first, so that messages still waiting to be written are in the returned text.
    std::string Log()
    {
        Debug::FlushLog();
        return log.Content();
    }

    TestSupport::ScopedLog log;
    TestSupport::TempDir dir;
    VFS::MP vfs { false };
    TestSupport::ReportRecorder reports;
};

constexpr const char* kSpray
    = "<ParticleSystem><Params EmitterType=\"ellipse\" Rate=\"20\"/></ParticleSystem>";

TEST_F(PSystemInfoTest, LoadsTheFileOfItsPath)
{
    dir.Write("levels/yard/ps/spray.xml", kSpray);
    PSystemInfo info;
    // Paths carry no extension; loading adds ".xml".
    info.path = dir.Str() + "/levels/yard/ps/spray";
    ASSERT_TRUE(info.LoadDefinition(""));
    EXPECT_EQ(info.definition->rate.rate, 20);

    // A second load keeps the definition it holds.
    Tesk::particle_system_definition* first = info.definition.get();
    // The pointer must stay the same, since others may already refer to the definition.
    EXPECT_TRUE(info.LoadDefinition("elsewhere"));
    EXPECT_EQ(info.definition.get(), first);
}

TEST_F(PSystemInfoTest, RelativePathsResolveAgainstTheBaseFolder)
{
    dir.Write("levels/yard/ps/spray.xml", kSpray);
    PSystemInfo info;
    info.path = "ps/spray";
    // The base already ends in a slash, and the path is appended to it: levels/yard/ plus ps/spray
    // plus .xml.
    ASSERT_TRUE(info.LoadDefinition(dir.Str() + "/levels/yard/"));
    EXPECT_EQ(info.definition->rate.rate, 20);
}

TEST_F(PSystemInfoTest, TheResourceManagersDefinitionIsSharedNotOwned)
{
    Resources resources;
    SetPSystemResourceSource(&resources);
    PSystemInfo info;
    info.id = "PS_HELD";
    // No such file exists, so success proves that the id is tried before the path.
    info.path = "ps/missing";
    ASSERT_TRUE(info.LoadDefinition(""));
    EXPECT_EQ(info.definition.get(), resources.held.get());
    // If the reset deleted the definition, the next line would read freed memory and held would
    // delete it a second time.
    info.definition.reset(); // does not delete the manager's definition
    EXPECT_EQ(resources.held->rate.rate, 42);

    // An id the manager does not hold falls back on the path.
    dir.Write("ps/spray.xml", kSpray);
    PSystemInfo other;
    other.id = "PS_UNKNOWN";
    other.path = dir.Str() + "/ps/spray";
    ASSERT_TRUE(other.LoadDefinition(""));
    EXPECT_EQ(other.definition->rate.rate, 20);
}

TEST_F(PSystemInfoTest, BadFilesAreLoggedAndGiveNoDefinition)
{
    // Params is never closed, so this fails as XML, unlike a well-formed file with the wrong
    // content.
    dir.Write("ps/broken.xml", "<ParticleSystem><Params Rate=\"5\"></ParticleSystem>");
    struct Case {
        std::string name;
        std::string message;
    } cases[] = {
        { "missing", "Particle System file not found: " },
        { "broken", "Particle System file xml parsing error: " },
    };
    for (const Case& c : cases) {
        PSystemInfo info;
        info.path = dir.Str() + "/ps/" + c.name;
        EXPECT_FALSE(info.LoadDefinition("")) << c.name;
        EXPECT_EQ(info.definition, nullptr) << c.name;
        // The log keeps growing over the cases; the full path in the search ties each message to
        // its own file.
        EXPECT_NE(Log().find(c.message + info.path + ".xml"), std::string::npos) << c.name;
    }
    EXPECT_TRUE(reports.Reports().empty());

    // The next good file still loads.
    dir.Write("ps/spray.xml", kSpray);
    PSystemInfo good;
    good.path = dir.Str() + "/ps/spray";
    EXPECT_TRUE(good.LoadDefinition(""));
}

TEST_F(PSystemInfoTest, AFileWithoutParamsGivesTheDefaultSystem)
{
    dir.Write("ps/bare.xml", "<ParticleSystem/>");
    // Well-formed, but the root has another name, so its Rate of 5 must be ignored. As with the
    // bare file, the load succeeds with the default rate of 100, and only the log tells that the
    // file was of no use.
    dir.Write("ps/wrong.xml", "<Particles><Params Rate=\"5\"/></Particles>");
    for (const char* name : { "bare", "wrong" }) {
        PSystemInfo info;
        info.path = dir.Str() + "/ps/" + name;
        ASSERT_TRUE(info.LoadDefinition("")) << name;
        ASSERT_NE(info.definition, nullptr) << name;
        EXPECT_EQ(info.definition->rate.rate, 100) << name; // the description's own default
        EXPECT_NE(Log().find("Particle System load failed : " + info.path + ".xml (the defaults are used)"),
            std::string::npos)
            << name;
    }
    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(PSystemInfoTest, AShapeThatCannotBeMadeIsReported)
{
    dir.Write("ps/odd.xml", "<ParticleSystem><Params EmitterType=\"x\"/></ParticleSystem>");
    dir.Write("ps/masked.xml",
        "<ParticleSystem><Params EmitterType=\"mask\" EmitterMask=\"nomask.png\"/></ParticleSystem>");
    struct Case {
        const char* name;
        std::string message;
    } cases[] = {
        { "odd", "Can't create particle system definition: Unknown emitter type \"x\"" },
        { "masked", "Can't create particle system definition: cant open mask file : \"nomask.png\"" },
    };
    for (const Case& c : cases) {
        // Without this the second case would find two reports, and the expected count of 1 would
        // fail.
        reports.Clear();
        PSystemInfo info;
        info.path = dir.Str() + "/ps/" + c.name;
        EXPECT_FALSE(info.LoadDefinition("")) << c.name;
        EXPECT_EQ(info.definition, nullptr);
        ASSERT_EQ(reports.Reports().size(), 1u) << c.name;
        EXPECT_EQ(reports.Reports()[0].title, "DBG_MSGBOX");
        EXPECT_NE(reports.Reports()[0].text.find(c.message), std::string::npos) << reports.Reports()[0].text;
        EXPECT_NE(Log().find(c.message), std::string::npos);
    }
}

// Renderer images of the tests: plain pixel buffers.
class BitsFactory : public Velk::RenderImageFactory {
public:
    // Install returns the factory it replaces, and the destructor puts that one back. Instances
    // must therefore end in the reverse order of their creation, as locals do.
    BitsFactory() { previous = Install(this); }
    ~BitsFactory() override { Install(previous); }
    Fw::ImagePtr CreateImage() override { return new ImageLib::ImageBits; }

    Velk::RenderImageFactory* previous;
};

TEST_F(PSystemInfoTest, DemoDefinitionsLoad)
{
    // Must live through the whole loop, because loading a definition creates its emitter image
    // through the installed factory.
    BitsFactory factory;
    const std::string folder = std::string(QUORVIN_SOURCE_DIR) + "/data/demo/particles/";
    // These values mirror the demo data, so editing those files means editing this table. Sizes
    // are halved: { 180, 6 } stands for an emitter of 360 by 12. Cels are columns times rows of
    // the image.
    struct Case {
        const char* name;
        TVector2<float> halfSize;
        int imageWidth;
        int cels;
    } cases[] = {
        { "sea_spray", { 180, 6 }, 64, 4 },
        { "lamp_glow", { 44, 56 }, 32, 1 },
        { "study_dust", { 130, 70 }, 8, 1 },
    };
    for (const Case& c : cases) {
        PSystemInfo info;
        info.path = folder + c.name;
        ASSERT_TRUE(info.LoadDefinition("")) << c.name << "\n" << Log();
        const Tesk::emitter_definition& emitter = info.definition->emitter;
        EXPECT_EQ(emitter.shape->GetHalfSize(), c.halfSize) << c.name;
        EXPECT_TRUE(emitter.emitTime < 0) << c.name;
        ASSERT_NE(emitter.image, nullptr) << c.name;
        EXPECT_EQ(emitter.image->GetWidth(), c.imageWidth) << c.name;
        EXPECT_EQ(emitter.image->mCols * emitter.image->mRows, c.cels) << c.name;
    }
    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(PSystemInfoTest, NothingToLoadFrom)
{
    PSystemInfo info;
    EXPECT_FALSE(info.LoadDefinition(""));
    // An id alone is no help without a source: the null source must be tolerated, and the empty
    // path leaves nothing to fall back on.
    info.id = "PS_HELD"; // no resource manager installed
    EXPECT_FALSE(info.LoadDefinition(""));
    EXPECT_EQ(info.definition, nullptr);
}

} // namespace

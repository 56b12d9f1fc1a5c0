/*
 * Checks how a ParticleSystemDesc is filled from XML, written back and linked to its images.
 * ReadParticleSystemFile goes through the Resources and Params of the root; a missing key usually
 * takes its file default, and angles are given in degrees but held in radians, some of them
 * wrapped or negated. ResolveImages is a separate later step that looks up ImageId and loads the
 * mask, using the map and the path in its context. Tests of the keys parse text through Read and
 * ReadParams, while tests that load images write real PNG files to a temporary directory.
 */
#include "velk/_tesk/particles/ParticleSystemDesc.h"

#include "support/ImageFixtures.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/SaverXml.h"
#include "velk/_tesk/resources/ResMap.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/framework/image/AppImageFactories.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

using Tesk::Color;
using Tesk::emitter_definition;
using Tesk::kDegreesToRadians;
using Tesk::particle_definition;

// Reads a whole definition file given as text.
bool Read(const std::string& xml, ParticleSystemDesc& desc)
{
    std::istringstream input(xml);
    // The text comes from the string, so no such file has to exist. The name reappears at the
    // front of the reports that DamagedNumbersAreReportedAndTheDefaultKept compares.
    VFS::LoaderXml loader(input, "particles/test.xml");
    return ReadParticleSystemFile(loader, desc);
}

// A description read from a "Params" element with the given attributes and children.
ParticleSystemDesc ReadParams(const std::string& attributes, const std::string& children = "")
{
    ParticleSystemDesc desc;
    // A failed read is recorded as a test failure but does not stop the caller, which then gets
    // the description as far as it was filled.
    EXPECT_TRUE(
        Read("<ParticleSystem><Params " + attributes + ">" + children + "</Params></ParticleSystem>", desc));
    return desc;
}

TEST(ParticleSystemDescTest, FileDefaultsDifferFromDescriptionDefaults)
{
    const ParticleSystemDesc never;
    EXPECT_EQ(never.Rate, 100);
    EXPECT_EQ(never.MinParticles, -1);
    EXPECT_EQ(never.MaxParticles, -1);
    EXPECT_EQ(never.EmitterType, "rectangle");
    EXPECT_EQ(never.EndColor, Color(0, 0, 0, 0));

    // An empty Params is still a successful read: Rate goes from 100 to the file default 75 and
    // both particle limits from -1 to 0.
    const ParticleSystemDesc read = ReadParams("");
    EXPECT_EQ(read.Rate, 75);
    EXPECT_EQ(read.MinParticles, 0);
    EXPECT_EQ(read.MaxParticles, 0);
    EXPECT_EQ(read.MiddlePoint, 0.5f);
    EXPECT_EQ(read.EmitterType, "rectangle"); // kept: read only when present
    EXPECT_TRUE(read.DieOnOffscreen);
    EXPECT_EQ(read.AnimationMode, particle_definition::anim_stretch);
}

TEST(ParticleSystemDescTest, MissingRootOrParamsKeepsTheDescription)
{
    const char* files[] = {
        "<Particles><Params Rate=\"5\"/></Particles>",
        "<ParticleSystem/>",
        "<ParticleSystem><Resources/></ParticleSystem>",
        "<ParticleSystem><Emitter Rate=\"5\"/><Params Rate=\"5\"/></ParticleSystem>", // unknown element first
        "<ParticleSystem><Params Rate=\"5\"", // not XML
        "",
    };
    for (const char* file : files) {
        // A fresh description for each file, so the constructor's values prove that nothing was
        // touched: even applying the file defaults would turn Rate 100 into 75.
        ParticleSystemDesc desc;
        EXPECT_FALSE(Read(file, desc)) << file;
        EXPECT_EQ(desc.Rate, 100) << file;
        EXPECT_EQ(desc.MinParticles, -1) << file;
    }
    // Element names are matched without regard to case, and Resources may stand before Params; the
    // unknown Emitter above ends the reading instead.
    ParticleSystemDesc desc;
    EXPECT_TRUE(Read("<particlesystem><Resources><Image id=\"A\" path=\"a\"/></Resources>"
                     "<params Rate=\"5\"/></particlesystem>",
        desc));
    EXPECT_EQ(desc.Rate, 5);
}

TEST(ParticleSystemDescTest, ColoursAndMiddlePoint)
{
    // Without EndColor the start colour also serves as the end, and the blend of two equal colours
    // is that colour again.
    const ParticleSystemDesc noEnd = ReadParams("StartColor=\"10 20 30 40\"");
    EXPECT_EQ(noEnd.EndColor, Color(10, 20, 30, 40));
    EXPECT_EQ(noEnd.MiddleColor, Color(10, 20, 30, 40));

    // A missing MiddleColor is the blend at MiddlePoint: 0.25 * 200 is 50, and the tie 12.5 goes
    // down to 12 while 63.75 goes up to 64.
    const ParticleSystemDesc blend
        = ReadParams("StartColor=\"0 0 0 0\" EndColor=\"100 200 50 255\" MiddlePoint=\"0.25\"");
    EXPECT_EQ(blend.MiddleColor, Color(25, 50, 12, 64)); // 12.5 and 63.75 rounded

    struct Case {
        const char* attributes;
        float middlePoint;
    } cases[] = {
        { "", 0.5f },
        { "MiddlePoint=\"0\"", 0.5f },
        { "MiddlePoint=\"0\" MiddlePointMutation=\"0.1\"", 0 },
        { "MiddlePoint=\"-0.2\" MiddlePointMutation=\"0.1\"", 0.5f },
        { "MiddlePoint=\"0.8\"", 0.8f },
    };
    // The point falls back to 0.5 when adding the mutation does not bring it above 0: -0.2 + 0.1
    // is still negative, while 0 + 0.1 is positive, so that 0 is kept.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ReadParams(c.attributes).MiddlePoint, c.middlePoint) << c.attributes;
}

TEST(ParticleSystemDescTest, AnglesAreWrappedAndHeldInRadians)
{
    // Two ranges are in use. Direction and GravityDirection go to [-180, 180), so 180 becomes -180
    // and 725 - 720 is 5; the spread angles go to [0, 360), so -30 becomes 330.
    struct Case {
        const char* key;
        float degrees;
        float heldDegrees; // what the description holds, in degrees
    } cases[] = {
        { "Direction", 270, -90 }, { "Direction", 180, -180 }, { "Direction", -180, -180 },
        { "Direction", 725, 5 }, { "DirectionSpreadAngle", 360, 0 }, { "DirectionSpreadAngle", -30, 330 },
        { "PhaseSpreadAngle", 400, 40 }, { "Phase", 90, -90 }, // held negated
        { "Phase", 270, 90 }, { "Rotation", -90, -270 }, // wrapped into [0, 360), then negated
        { "RotationMutation", 400, 400 }, // neither wrapped nor negated
        { "GravityDirection", 190, -170 },
        { "Direction", 1e30f, 120 }, // far away: brought in without walking (1e30 is 120 modulo 360)
    };
    for (const Case& c : cases) {
        // Fixed notation writes 1e30 as a long row of digits without an exponent.
        std::ostringstream attribute;
        attribute << c.key << "=\"" << std::fixed << c.degrees << "\"";
        const ParticleSystemDesc desc = ReadParams(attribute.str());
        const std::map<std::string, float> held {
            { "Direction", desc.Direction },
            { "DirectionSpreadAngle", desc.DirectionSpreadAngle },
            { "PhaseSpreadAngle", desc.PhaseSpreadAngle },
            { "Phase", desc.Phase },
            { "Rotation", desc.Rotation },
            { "RotationMutation", desc.RotationMutation },
            { "GravityDirection", desc.GravityDirection },
        };
        EXPECT_NEAR(held.at(c.key), c.heldDegrees * kDegreesToRadians, 1e-4) << attribute.str();
    }
}

// The content error report of the test below.
std::vector<std::string> gParticleReports;

// A key whose number is a word or far beyond what it can mean is reported with the file, the line
// and the key, and its default is kept.
TEST(ParticleSystemDescTest, DamagedNumbersAreReportedAndTheDefaultKept)
{
    const struct {
        const char* attribute;
        const char* report;
    } cases[] = {
        { "Rate=\"abc\"",
            "Params Rate \"abc\": the value \"abc\" is not a decimal number; the default 75 is kept" },
        { "Rate=\"1e9\"",
            "Params Rate \"1e9\": the value 1e+09 is not within -1e+06..1e+06; the default 75 is kept" },
        { "MaxParticles=\"1e9\"",
            "Params MaxParticles \"1e9\": the value \"1e9\" is not a whole number; the default 0 is kept" },
        { "StartColor=\"abc 250 210 0\"",
            "Params StartColor \"abc 250 210 0\": item 1 \"abc\" is not a whole number; the default 255 255 "
            "255 255 "
            "is kept" },
        { "EndColor=\"255 250 210\"",
            "Params EndColor \"255 250 210\": is not 4 whole numbers; the default 255 255 255 255 is kept" },
        { "Direction=\"north\"",
            "Params Direction \"north\": the value \"north\" is not a decimal number; the default 0 is "
            "kept" },
        { "Force=\"inf\"",
            "Field Force \"inf\": the value \"inf\" is not a decimal number; the default 0 is kept" },
    };
    // The lambda captures nothing and so collects into the namespace-level vector. The earlier
    // handler is kept and put back at the end, because the setting outlives this test.
    const Tesk::ContentErrorReport before
        = Tesk::SetContentErrorReport([](const std::string& text) { gParticleReports.push_back(text); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        gParticleReports.clear();
        const std::string attribute = c.attribute;
        // Force is an attribute of a Field, not of Params, so that case needs the nested elements.
        const ParticleSystemDesc desc = attribute.starts_with("Force")
            ? ReadParams("", "<ForceFields><Field " + attribute + "/></ForceFields>")
            : ReadParams(attribute);
        EXPECT_EQ(gParticleReports,
            std::vector<std::string> { std::string("particles/test.xml (line 1): ") + c.report });
        // These defaults hold in every case, whichever key was damaged. One bad item discards the
        // whole colour: "abc 250 210 0" gives 255 four times and does not keep the 250 and 210.
        EXPECT_EQ(desc.Rate, 75.0f);
        EXPECT_EQ(desc.MaxParticles, 0);
        EXPECT_EQ(desc.StartColor, Color(255, 255, 255, 255));
        EXPECT_EQ(desc.Direction, 0.0f);
    }
    Tesk::SetContentErrorReport(before);
}

TEST(ParticleSystemDescTest, EnumerationsByName)
{
    // Case does not matter, so "ADD" works, but the word must be complete: "ad" is not taken for
    // "add". Unknown words give blend_normal, motion_free and anim_stretch; "yes" is such a word
    // for MotionInheritance, while "TRUE" means linked.
    struct Case {
        const char* attributes;
        emitter_definition::particle_blend_mode blend;
        emitter_definition::motion_inheritance_mode motion;
        particle_definition::particle_animation_mode animation;
    } cases[] = {
        { "BlendMode=\"Additive\" MotionInheritance=\"yes\" AnimationMode=\"Stretch\"",
            emitter_definition::blend_add, emitter_definition::motion_free,
            particle_definition::anim_stretch },
        { "BlendMode=\"ADD\" MotionInheritance=\"TRUE\" AnimationMode=\"LOOP\"",
            emitter_definition::blend_add, emitter_definition::motion_linked,
            particle_definition::anim_loop },
        { "BlendMode=\"ad\" MotionInheritance=\"Linked\" AnimationMode=\"pingPong\"",
            emitter_definition::blend_normal, emitter_definition::motion_linked,
            particle_definition::anim_pingpong },
        { "BlendMode=\"normal\" MotionInheritance=\"free\" AnimationMode=\"none\"",
            emitter_definition::blend_normal, emitter_definition::motion_free,
            particle_definition::anim_none },
        { "AnimationMode=\"once\"", emitter_definition::blend_normal, emitter_definition::motion_free,
            particle_definition::anim_once },
        { "AnimationMode=\"bogus\"", emitter_definition::blend_normal, emitter_definition::motion_free,
            particle_definition::anim_stretch },
    };
    for (const Case& c : cases) {
        const ParticleSystemDesc desc = ReadParams(c.attributes);
        EXPECT_EQ(desc.BlendMode, c.blend) << c.attributes;
        EXPECT_EQ(desc.MotionInheritance, c.motion) << c.attributes;
        EXPECT_EQ(desc.AnimationMode, c.animation) << c.attributes;
    }
}

TEST(ParticleSystemDescTest, ForceFieldsAreCountedAndRead)
{
    const std::string two = "<Field Region=\"1 2 3 4\" Force=\"5\" ForceMutation=\"1\" ForceDirection=\"270\""
                            " ForceDirectionMutation=\"-10\"/><Field Force=\"7\"/>";
    // The size attribute is an upper limit on the fields read: 0 reads none and 1 stops after the
    // first. A missing size or -1 sets no limit, and an element that is no Field adds no entry.
    struct Case {
        std::string children;
        std::size_t count;
    } cases[] = {
        // A "size" above the number of fields gets no empty entries: a damaged count costs nothing.
        { "<ForceFields size=\"3\">" + two + "</ForceFields>", 2 },
        { "<ForceFields size=\"2000000000\">" + two + "</ForceFields>", 2 },
        { "<ForceFields size=\"0\">" + two + "</ForceFields>", 0 },
        { "<ForceFields>" + two + "<Other/></ForceFields>", 2 },
        { "<ForceFields size=\"-1\">" + two + "</ForceFields>", 2 },
        { "<ForceFields size=\"1\">" + two + "</ForceFields>", 1 },
        { "", 0 },
    };
    for (const Case& c : cases) {
        const ParticleSystemDesc desc = ReadParams("", c.children);
        // ASSERT, because the elements are indexed below and a short list would be read past its
        // end.
        ASSERT_EQ(desc.ForceFields.size(), c.count) << c.children;
        if (c.count >= 1) {
            const Tesk::force_field_desc& first = desc.ForceFields[0];
            EXPECT_EQ(first.Region, Fw::TRect<int>(1, 2, 3, 4));
            EXPECT_EQ(first.Force, 5);
            EXPECT_EQ(first.ForceMutation, 1);
            EXPECT_NEAR(first.ForceDirection, -90 * kDegreesToRadians, 1e-5);
            EXPECT_NEAR(first.ForceDirectionMutation, -10 * kDegreesToRadians, 1e-5);
        }
        if (c.count >= 2) {
            // This field gives only Force, so its other members must hold defaults and not the
            // values of the field before it.
            const Tesk::force_field_desc& second = desc.ForceFields[1];
            EXPECT_EQ(second.Region, Fw::TRect<int>());
            EXPECT_EQ(second.Force, 7);
            EXPECT_EQ(second.ForceDirection, 0);
        }
    }
}

TEST(ParticleSystemDescTest, ForceFieldAnglesWrapIntoTheSignedHalfTurn)
{
    // The range is [-180, 180): 540 - 720 is -180 and -190 + 360 is 170. The mutation is wrapped
    // as well, unlike RotationMutation in Params, where 400 stays 400.
    const struct {
        const char* degrees;
        float wrapped;
    } cases[] = { { "270", -90 }, { "180", -180 }, { "-180", -180 }, { "540", -180 }, { "-190", 170 } };
    for (const auto& c : cases) {
        const std::string field = std::string("<ForceFields><Field ForceDirection=\"") + c.degrees
            + "\" ForceDirectionMutation=\"" + c.degrees + "\"/></ForceFields>";
        const ParticleSystemDesc desc = ReadParams("", field);
        ASSERT_EQ(desc.ForceFields.size(), 1u);
        EXPECT_NEAR(desc.ForceFields[0].ForceDirection, c.wrapped * kDegreesToRadians, 1e-5) << c.degrees;
        EXPECT_NEAR(desc.ForceFields[0].ForceDirectionMutation, c.wrapped * kDegreesToRadians, 1e-5)
            << c.degrees;
    }
}

TEST(ParticleSystemDescTest, WrittenParamsReadBackTheSame)
{
    // MiddleColor is not the blend of the other two, which would be 3 4 5 6, so a lost key would
    // show after reading back. Phase 30 is held as -30 and has to be written as 30 again, or its
    // sign would flip with each pass.
    ParticleSystemDesc original
        = ReadParams("EmitterType=\"ellipse\" Rate=\"20\" EmitTime=\"-1\" StartColor=\"1 2 3 4\""
                     " EndColor=\"5 6 7 8\" MiddleColor=\"9 9 9 9\" Direction=\"270\" Phase=\"30\""
                     " Rotation=\"-90\" RotationMutation=\"15\" BlendMode=\"add\""
                     " MotionInheritance=\"linked\" AnimationMode=\"pingpong\" DieOnOffscreen=\"false\"");
    std::ostringstream text;
    {
        // The saver takes a shared pointer, but text lives on the stack, so the deleter does
        // nothing.
        auto output = std::shared_ptr<std::ostream>(&text, [](std::ostream*) {});
        VFS::SaverXml saver("particles/out.xml", output);
        // SerializeParams writes only the keys, so the root and Params sections that
        // ReadParticleSystemFile looks for are entered here, and both are left before Close.
        saver.EnterSection("ParticleSystem");
        saver.EnterSection("Params");
        original.SerializeParams(saver);
        saver.LeaveSection();
        saver.LeaveSection();
        ASSERT_TRUE(saver.Close());
    }
    // Speed was not given above and so sits at its default. Leaving it out loses nothing, since
    // reading supplies the same default.
    EXPECT_EQ(text.str().find("Speed"), std::string::npos) << "keys at their file default are not written";

    ParticleSystemDesc copy;
    ASSERT_TRUE(Read(text.str(), copy)) << text.str();
    EXPECT_EQ(copy.EmitterType, "ellipse");
    EXPECT_EQ(copy.Rate, 20);
    EXPECT_EQ(copy.EmitTime, -1);
    EXPECT_EQ(copy.StartColor, original.StartColor);
    EXPECT_EQ(copy.EndColor, original.EndColor);
    EXPECT_EQ(copy.MiddleColor, original.MiddleColor);
    EXPECT_NEAR(copy.Direction, original.Direction, 1e-5);
    EXPECT_NEAR(copy.Phase, original.Phase, 1e-5);
    EXPECT_NEAR(copy.Rotation, original.Rotation, 1e-5);
    EXPECT_NEAR(copy.RotationMutation, original.RotationMutation, 1e-5);
    EXPECT_EQ(copy.BlendMode, emitter_definition::blend_add);
    EXPECT_EQ(copy.MotionInheritance, emitter_definition::motion_linked);
    EXPECT_EQ(copy.AnimationMode, particle_definition::anim_pingpong);
    EXPECT_FALSE(copy.DieOnOffscreen);
}

// A resource map holding one image under "IMAGE_SPARK" (boxed counted) and one under
// "IMAGE_RAW" (boxed raw, as the application's manager boxes images).
class ImageMap : public VFS::ResMap {
public:
    // boost::any keeps the exact type put in: spark is boxed as a counted pointer and raw as a
    // plain one, so one cast cannot fetch both. The plain pointer holds no reference; the member
    // keeps that image alive.
    boost::any Get(const char* id) override
    {
        const std::string key = id;
        if (key == "IMAGE_SPARK")
            return spark;
        if (key == "IMAGE_RAW")
            return raw.get();
        // An empty box stands for an unknown id, and ResolveImages then leaves the image null.
        return {};
    }

    Fw::ImagePtr spark = new ImageLib::ImageBits;
    Fw::ImagePtr raw = new ImageLib::ImageBits;
};

TEST(ParticleSystemDescTest, ImageIdResolvesThroughTheContextsMap)
{
    ImageMap map;
    struct Case {
        const char* id;
        Fw::Image* image;
    } cases[]
        = { { "IMAGE_SPARK", map.spark.get() }, { "IMAGE_RAW", map.raw.get() }, { "IMAGE_NONE", nullptr } };
    for (const Case& c : cases) {
        ParticleSystemDesc desc;
        desc.ImageId = c.id;
        desc.ResolveImages(VFS::ResLoadContext(&map, "particles/x.xml"));
        EXPECT_EQ(desc.image.get(), c.image) << c.id;
    }
    // A context without a map is allowed: an id that the map above knows then gives no image.
    ParticleSystemDesc withoutMap;
    withoutMap.ImageId = "IMAGE_SPARK";
    withoutMap.ResolveImages(VFS::ResLoadContext());
    EXPECT_EQ(withoutMap.image, nullptr);
}

// Renderer images of the tests: plain pixel buffers.
class DescBitsFactory : public Velk::RenderImageFactory {
public:
    // Install replaces the current factory and returns the earlier one, which the destructor puts
    // back. An instance therefore has to live as long as images are created through it, and nested
    // instances must end in reverse order.
    DescBitsFactory() { previous = Install(this); }
    ~DescBitsFactory() override { Install(previous); }
    Fw::ImagePtr CreateImage() override { return new ImageLib::ImageBits; }

    Velk::RenderImageFactory* previous;
};

std::string PngOfSize(int width, int height)
{
    TestSupport::PngFixture png;
    png.width = width;
    png.height = height;
    png.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    // Four bytes per pixel, all 0x80 with alpha included; 6 by 2 pixels make 48 bytes. The cast
    // comes first so that the whole product is computed as size_t.
    png.rows.assign(static_cast<std::size_t>(width) * height * 4, 0x80);
    return TestSupport::WritePngBytes(png);
}

TEST(ParticleSystemDescTest, ImageIdResolvesThroughTheFilesOwnResources)
{
    TestSupport::ScopedLog log;
    TestSupport::TempDir dir;
    DescBitsFactory factory;
    dir.Write("particles/spark.png", PngOfSize(6, 2));
    const std::string file = dir.Write("particles/spark.xml",
        "<ParticleSystem><Resources><Image id=\"IMAGE_LOCAL\" path=\"spark.png\" cols=\"3\"/>"
        "<Image id=\"IMAGE_SPARK\" path=\"spark.png\"/></Resources><Params Rate=\"5\"/></ParticleSystem>");
    ImageMap map;
    for (const char* id : { "IMAGE_LOCAL", "IMAGE_SPARK", "IMAGE_NONE" }) {
        // Stream and loader are made anew for each id, because reading uses them up.
        std::ifstream input(file);
        VFS::LoaderXml loader(input, file);
        ParticleSystemDesc desc;
        ASSERT_TRUE(ReadParticleSystemFile(loader, desc));
        ASSERT_EQ(desc.resources.GetResources().size(), 2u);
        desc.ImageId = id;
        desc.ResolveImages(VFS::ResLoadContext(&map, file));
        // No parent may remain set after the call, since a description can outlive the map named
        // in the context.
        EXPECT_EQ(desc.resources.parent, nullptr);
        const std::string which = id;
        if (which == "IMAGE_LOCAL") {
            ASSERT_NE(desc.image, nullptr);
            // The cols attribute does not change the image size: all 6 pixels of width remain, and
            // the 3 is stored beside them.
            EXPECT_EQ(desc.image->GetWidth(), 6);
            EXPECT_EQ(desc.image->mCols, 3);
        } else if (which == "IMAGE_SPARK") {
            EXPECT_EQ(desc.image, map.spark); // the outer map wins over the file's own list
        } else {
            EXPECT_EQ(desc.image, nullptr);
        }
    }
}

TEST(ParticleSystemDescTest, AResourceThatCannotBeReadFailsTheFileButNotTheParams)
{
    ParticleSystemDesc desc;
    // False does not mean an untouched description here, as it does for a missing root: reading
    // goes on after the Bogus element, so Params is applied and the resource before it is kept.
    EXPECT_FALSE(
        Read("<ParticleSystem><Resources><Image id=\"A\" path=\"a.png\"/><Bogus id=\"B\"/></Resources>"
             "<Params Rate=\"5\"/></ParticleSystem>",
            desc));
    EXPECT_EQ(desc.Rate, 5);
    EXPECT_EQ(desc.resources.GetResources().size(), 1u);
}

TEST(ParticleSystemDescTest, MaskLoadsAsWrittenOrFromTheDefinitionsFolder)
{
    TestSupport::ScopedLog log;
    TestSupport::TempDir dir;
    const std::string file = dir.Write("particles/mask.png", PngOfSize(3, 2));
    // Only the folder of this path matters: no spray.xml is written, yet "mask.png" is found
    // beside where it would be.
    const VFS::ResLoadContext context(nullptr, dir.Str() + "/particles/spray.xml");

    struct Case {
        std::string type;
        std::string mask;
        bool loaded;
    } cases[] = {
        { "mask", file, true },
        { "mask", "mask.png", true }, // resolved against the definition's folder
        { "mask", "missing.png", false },
        { "Mask", file, false }, // only "mask" emitters load a mask
        { "mask", "", false },
    };
    for (const Case& c : cases) {
        ParticleSystemDesc desc;
        desc.EmitterType = c.type;
        desc.EmitterMask = c.mask;
        desc.ResolveImages(context);
        // A mask that cannot be loaded leaves the pointer null without an exception; the failure
        // surfaces later, when a particle_system_definition is built from the description and
        // throws.
        EXPECT_EQ(desc.mask != nullptr, c.loaded) << c.type << " " << c.mask;
        if (desc.mask != nullptr) {
            EXPECT_EQ(desc.mask->GetWidth(), 3);
            EXPECT_EQ(desc.mask->GetHeight(), 2);
        }
    }
}

} // namespace

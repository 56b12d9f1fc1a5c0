/*
 * A section reads its records from a "Resources" element and loads them only when a value is asked
 * for by id. These tests check who answers first, how kinds and ids are matched, where reading
 * stops, and that a record loads at most once. Each test reads through the fixture's Read, which
 * names the XML as if it lay in the workspace folder, so relative paths lead to the files the test
 * writes there.
 */
#include "velk/_tesk/resources/ResSection.h"

#include "support/ResourceFixtures.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/resources/ResKinds.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace {

using TestSupport::ResourceWorkspace;

// Read takes the result it should expect, because some tests feed it text that must be refused and
// then look at what the section kept.
class ResSectionTest : public ::testing::Test {
protected:
    // A section read from the "Resources" element of this text, as if from a file in the folder.
    std::unique_ptr<VFS::ResSection> Read(const std::string& xml, VFS::ResMap* parent, bool expected = true)
    {
        std::istringstream in(xml);
        VFS::LoaderXml loader(in, work.Folder() + "scene.xml");
        auto section = std::make_unique<VFS::ResSection>(parent);
        EXPECT_EQ(section->Load(loader, "Resources"), expected) << xml;
        return section;
    }

    ResourceWorkspace work { "ResSectionTest" };
};

// The image in the parent map answers for LOGO. The section's own record points to a file that
// does not exist and must stay unloaded.
TEST_F(ResSectionTest, TheParentWinsAndTheOwnRecordNeverLoads)
{
    TestSupport::FixedResMap parent;
    const Fw::ImagePtr logo = new Fw::MemoryImage();
    parent.values["LOGO"] = logo;
    auto section = Read("<Resources><Image id=\"LOGO\" path=\"missing.png\"/></Resources>", &parent);
    EXPECT_EQ(section->baseDir, GetDirectoryWithSlash(work.Folder() + "scene.xml"));
    EXPECT_EQ(section->GetImage("LOGO"), logo);
    EXPECT_FALSE(section->GetResources()[0]->IsLoaded());
}

TEST_F(ResSectionTest, KindsIgnoreCaseIdsDoNot)
{
    work.WritePng("a.png", 2, 2, 0xFF112233);
    // The kinds are written image and SOUND and still give the right records, while looking for
    // "a" does not find "A".
    auto section = Read(
        "<Resources><image id=\"A\" path=\"a.png\"/><SOUND id=\"S\" path=\"s.ogg\"/></Resources>", nullptr);
    ASSERT_EQ(section->GetResources().size(), 2u);
    EXPECT_NE(dynamic_cast<VFS::ImageRes*>(section->GetResources()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<VFS::SoundRes*>(section->GetResources()[1].get()), nullptr);
    EXPECT_TRUE(section->Get("a").empty());
    EXPECT_NE(section->GetImage("A"), nullptr);
}

TEST_F(ResSectionTest, ReadingStopsAtAnUnknownKindAndKeepsWhatCameBefore)
{
    auto empty = Read("<Resources></Resources>", nullptr);
    EXPECT_TRUE(empty->GetResources().empty());
    Read("<Other/>", nullptr, false);
    // Picture is no known kind, so Load fails there. A was read before it and stays; C comes after
    // it and is never reached, which leaves one record.
    auto section = Read(
        "<Resources><Image id=\"A\" path=\"a.png\"/><Picture id=\"B\"/><Image id=\"C\" path=\"c.png\"/>"
        "</Resources>",
        nullptr, false);
    ASSERT_EQ(section->GetResources().size(), 1u);
    EXPECT_EQ(section->GetResources()[0]->id, "A");
}

TEST_F(ResSectionTest, ARecordLoadsOnceAndAFailedLoadIsNotRetried)
{
    const std::string file = work.WritePng("a.png", 2, 2, 0xFF112233);
    auto section = Read(
        "<Resources><Image id=\"A\" path=\"a.png\"/><Image id=\"B\" path=\"b.png\"/></Resources>", nullptr);
    const Fw::ImagePtr first = section->GetImage("A");
    ASSERT_NE(first, nullptr);
    // With the file gone, the same pointer can come only from the record that is already loaded.
    std::filesystem::remove(file);
    EXPECT_EQ(section->GetImage("A"), first);

    EXPECT_EQ(section->GetImage("B"), nullptr);
    // The file exists from here on, so the second null proves that the failure is remembered.
    work.WritePng("b.png", 2, 2, 0xFF112233);
    EXPECT_EQ(section->GetImage("B"), nullptr) << "the failed load is not retried";
    EXPECT_TRUE(section->GetResources()[1]->IsLoaded());
}

// A factory can be found by name while it exists: it registers when constructed and leaves when
// destroyed. The inner block sets that lifetime.
TEST_F(ResSectionTest, FactoriesRegisterAndLeave)
{
    struct Custom : VFS::BaseRes {
        bool Load(VFS::ResLoadContext&) override { return true; }
        boost::any GetValue() override { return 7; }
    };
    struct CustomFactory : VFS::ResFactory {
        CustomFactory()
            : ResFactory("Custom")
        {
        }
        VFS::BaseResPtr Create() override { return VFS::BaseResPtr(new Custom); }
    };
    EXPECT_FALSE(VFS::ResFactory::CreateByName("custom"));
    {
        CustomFactory factory;
        // The element is written custom while the factory is called Custom, so the lookup ignores
        // case here too.
        auto section = Read("<Resources><custom id=\"C\"/></Resources>", nullptr);
        EXPECT_EQ(boost::any_cast<int>(section->Get("C")), 7);
    }
    EXPECT_FALSE(VFS::ResFactory::CreateByName("Custom"));
    // The factories that were there from the start are not affected when another one leaves.
    EXPECT_TRUE(VFS::ResFactory::CreateByName("font"));
}

} // namespace

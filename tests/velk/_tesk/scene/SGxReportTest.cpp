/*
 * Triggers content faults and checks where they end up: in the log, or in an assertion box when
 * gDeveloperMode is on. A flag kept by the reporting site silences repeats. A fake message box and
 * a scoped log catch the output, and the log is flushed before it is read.
 */
#include "velk/_tesk/scene/SGxReport.h"

#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"

#include <gtest/gtest.h>

namespace {

TEST(SGxReportTest, OutsideDeveloperModeContentFaultsOnlyLogOnce)
{
    TestSupport::ScopedLog log("Report");
    Plat::FakeMessageBox box;
    bool site = false;
    // The first call logs and sets site, so the b.xml fault is dropped. With a null flag nothing
    // is remembered, and both d.xml and e.xml are logged.
    Tesk::ReportContentAssert("x < 3", &site, "velk/_tesk/Here.cpp", 12, "Too many things in anims/a.xml");
    Tesk::ReportContentAssert("x < 3", &site, "velk/_tesk/Here.cpp", 12, "Too many things in anims/b.xml");
    Tesk::ReportContentAssert("y < 3", nullptr, "velk/_tesk/Here.cpp", 14, "Unflagged in anims/d.xml");
    Tesk::ReportContentAssert("y < 3", nullptr, "velk/_tesk/Here.cpp", 14, "Unflagged in anims/e.xml");
    Tesk::LogContentError("Something odd in anims/c.xml");
    Debug::FlushLog();
    EXPECT_TRUE(box.Boxes().empty());
    EXPECT_TRUE(site);
    const std::string text = log.Content();
    EXPECT_NE(text.find("Too many things in anims/a.xml\nAssertion: x < 3"), std::string::npos) << text;
    EXPECT_EQ(text.find("anims/b.xml"), std::string::npos) << text;
    EXPECT_NE(text.find("anims/d.xml"), std::string::npos) << text;
    EXPECT_NE(text.find("anims/e.xml"), std::string::npos) << text;
    EXPECT_NE(text.find("Something odd in anims/c.xml"), std::string::npos) << text;
}

TEST(SGxReportTest, InDeveloperModeTheAssertionBoxAsksOnce)
{
    TestSupport::ScopedLog log("Report");
    Plat::FakeMessageBox box(Plat::kMsgIgnore);
    Velk::gDeveloperMode = true;
    bool site = false;
    Tesk::ReportContentAssert("x < 3", &site, "velk/_tesk/Here.cpp", 12, "Too many things");
    Tesk::ReportContentAssert("x < 3", &site, "velk/_tesk/Here.cpp", 12, "Too many things");
    // The mode is global, so it is switched back before ASSERT_EQ, which would leave the test on
    // failure and pass developer mode on to later tests.
    Velk::gDeveloperMode = false;
    ASSERT_EQ(box.Boxes().size(), 1u);
    EXPECT_EQ(box.Boxes()[0].caption, "Assertion Failed!");
    EXPECT_NE(box.Boxes()[0].text.find("x < 3"), std::string::npos);
    EXPECT_TRUE(site);
}

} // namespace

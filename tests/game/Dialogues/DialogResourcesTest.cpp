#include "game/Dialogues/DialogResources.h"

#include "game/App/GameApp.h"
#include "game/Dialogues/DialogDescription.h"
#include "game/Dialogues/Monolog.h"
#include "support/ResourceFixtures.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace GameDialog;

// The application, with the string tables "STR_COMMON" and "STR_DIALOGS" in its resources.
class DialogResourcesTest : public ::testing::Test {
protected:
    class App : public GameApp {
    public:
        explicit App(Fw::ResourceManager* resources) { SetResourceManager(resources); }
    };

    DialogResourcesTest()
    {
        work.Write("common.str.xml",
            R"(<StringTable NotFoundString="[?] ">)"
            R"(<String id="STR_COMMON/BELL" text="The bell rings."/>)"
            R"(<String id="STR_COMMON/TWO_BELLS" text="Two bells:\nthe watch turns."/>)"
            R"(</StringTable>)");
        work.Write(
            "dialogs.str.xml", R"(<StringTable><String id="STR_DIALOGS/HELLO" text="Ahoy."/></StringTable>)");
        EXPECT_TRUE(resources.ParseResourcesFile(work.WriteManifest("m.xml",
            R"(<Resources id="G"><StringTable id="STR_COMMON" path="common.str.xml"/>)"
            R"(<StringTable id="STR_DIALOGS" path="dialogs.str.xml"/></Resources>)")))
            << resources.GetErrorText();
        EXPECT_TRUE(resources.LoadResources("G")) << resources.GetErrorText();
    }

    TestSupport::ResourceWorkspace work { "DialogResourcesTest" };
    Tesk::ResourceManager resources { &work.sounds };
    App app { &resources };
};

// A text that names a loaded table before its first '/' is that table's text of the whole text;
// any other text, a '/' in plain speech included, stays as it stands.
TEST_F(DialogResourcesTest, ResolveStringLooksUpOnlyTextsThatNameATable)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    for (const Case& c : {
             Case { "STR_COMMON/BELL", "The bell rings." },
             Case { "STR_COMMON/GONG", "[?] STR_COMMON/GONG" }, // the table's own not-found text
             Case { "Port/starboard, then aft.", "Port/starboard, then aft." },
             Case { "No slash at all.", "No slash at all." },
             Case { "", "" },
         }) {
        EXPECT_EQ(ResolveString(&resources, c.text), c.shown) << c.text;
    }
    EXPECT_EQ(ResolveString(nullptr, "STR_COMMON/BELL"), "STR_COMMON/BELL");
}

// The boxes of a speech show the texts of the dialog file after the second lookup through the
// application's tables, with the line breaks written in the table found second.
TEST_F(DialogResourcesTest, TheBoxesOfASpeechShowTheResolvedTexts)
{
    DialogResources boxes = AppDialogResources();
    std::vector<std::string> shown;
    boxes.makeBox = [&shown](const DialogText& text, int) {
        shown.push_back(text.text);
        Fw::ImagePtr box(new Fw::MemoryImage);
        box->Create(100, 40);
        return box;
    };
    DialogSpeaker speaker;
    speaker.id = "keeper";
    for (const char* text : { "STR_COMMON/BELL", "STR_COMMON/TWO_BELLS", "Ahoy/ahoy." }) {
        DialogText line;
        line.key = "STR_DIALOGS/HELLO";
        line.text = text;
        line.time = 1;
        speaker.texts.push_back(line);
    }
    const MonologPtr speech(new Monolog(speaker, "", "", boxes));
    EXPECT_EQ(shown,
        (std::vector<std::string> { "The bell rings.", "Two bells:\nthe watch turns.", "Ahoy/ahoy." }));
}

} // namespace

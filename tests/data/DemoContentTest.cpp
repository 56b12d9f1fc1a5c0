// The demo's content is complete: every picture, sound, track, dialog, font and string that its
// files name is in the staged folder the packs are made of (a missing one fails with its name and
// who names it), and the built game loads the lighthouse without one message box.

#include "support/GameProcess.h"
#include "support/TempDir.h"

#include "velk/framework/resources/XmlParser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

const fs::path kStaged = QUORVIN_BINARY_DIR "/data/demo-staged";

// Calls visit for every start tag of the file (relative to the staged folder).
void ForEachElement(const std::string& file, const std::function<void(const Fw::XMLElement&)>& visit)
{
    Fw::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile((kStaged / file).string())) << file;
    Fw::XMLElement element;
    while (parser.NextElement(element)) {
        if (element.mType == Fw::XMLElement::TYPE_START)
            visit(element);
    }
    EXPECT_FALSE(parser.HasFailed()) << parser.GetErrorText();
}

// The ids of a string table.
std::set<std::string> StringIds(const std::string& file)
{
    std::set<std::string> ids;
    ForEachElement(file, [&ids](const Fw::XMLElement& e) {
        if (e.mValue == "String")
            ids.insert(e.GetAttribute("id"));
    });
    return ids;
}

// A file (relative to the staged folder) that must be there; who names it.
void ExpectFile(const std::string& file, const std::string& namedBy)
{
    EXPECT_TRUE(fs::is_regular_file(kStaged / file)) << file << " (named by " << namedBy << ") is missing";
}

void ExpectSound(const std::string& stem, const std::string& namedBy)
{
    EXPECT_TRUE(
        fs::is_regular_file(kStaged / (stem + ".ogg")) || fs::is_regular_file(kStaged / (stem + ".wav")))
        << stem << ".ogg (named by " << namedBy << ") is missing";
}

const char* const kLevels[] = { "yard", "study", "clock", "workbench", "cellar", "lamp_room" };

TEST(DemoContentTest, EveryFileTheLevelsNameIsThere)
{
    const std::set<std::string> texts = StringIds("localized/en/strings/lighthouse.str.xml");
    const std::set<std::string> lines = StringIds("localized/en/strings/dialogs.str.xml");
    for (const char* level : kLevels) {
        const std::string dir = std::string("locations/lighthouse/") + level + "/";
        const std::string file = dir + "gameobjects.xml";
        EXPECT_TRUE(texts.count(level)) << "the title of " << level;
        ForEachElement(file, [&](const Fw::XMLElement& e) {
            const std::string& path = e.GetAttribute("path");
            if (e.mValue == "Anima") {
                ExpectFile(dir + path, file);
            } else if (e.mValue == "Sound") {
                ExpectSound("sounds/" + path, file);
            } else if (e.mValue == "Dialog") {
                const std::string dialog = dir + "Dialogs/" + path;
                ExpectFile(dialog, file);
                if (fs::is_regular_file(kStaged / dialog)) {
                    ForEachElement(dialog, [&](const Fw::XMLElement& line) {
                        if (line.mValue == "Text") {
                            EXPECT_TRUE(lines.count("STR_DIALOGS/" + line.GetAttribute("text")))
                                << line.GetAttribute("text") << " (said in " << dialog << ")";
                        }
                    });
                }
            } else if (e.mValue == "Object" && !path.empty()) {
                // A lock's slot: the item's outline and the item placed in it.
                ExpectFile(dir + path + "_b.png", file);
                ExpectFile(dir + path + "_bc.png", file);
            } else if (e.mValue == "OrbMode") {
                ExpectFile(dir + e.GetAttribute("img_front"), file);
            }
            const std::string& tooltip = e.GetAttribute("tooltip");
            if (!tooltip.empty()) {
                EXPECT_TRUE(texts.count(tooltip)) << tooltip << " (a tooltip in " << file << ")";
            }
        });
    }
    // The location's music and ambient tracks.
    ForEachElement("locations/lighthouse/Location.xml", [](const Fw::XMLElement& e) {
        for (const char* key : { "amb_music", "awardt_music" }) {
            if (!e.GetAttribute(key).empty())
                ExpectSound("music/" + e.GetAttribute(key), "Location.xml");
        }
        if (e.mValue == "Track")
            ExpectSound("music/" + e.GetAttribute("path"), "Location.xml");
    });
}

TEST(DemoContentTest, EveryPictureOfTheItemsIsThere)
{
    ForEachElement("locations/BeltPackItems.xml", [](const Fw::XMLElement& item) {
        if (item.mValue != "Item")
            return;
        const std::string file = "locations/items/" + item.GetAttribute("path");
        ExpectFile(file, "BeltPackItems.xml");
        ForEachElement(file, [&file](const Fw::XMLElement& e) {
            if (e.mValue == "XSprite")
                ExpectFile(
                    fs::path("locations/items/" + e.GetAttribute("image_path")).lexically_normal().string(),
                    file);
        });
    });
}

// Every picture, font and string table of the resource manifest. Paths are relative to the last
// SetDefaults path (relative to the data root, or to the manifest's folder when it says
// "relative"); a path starting with '!' names no file.
TEST(DemoContentTest, EveryResourceOfTheManifestIsThere)
{
    const std::string manifest = "localized/en/properties/resources.xml";
    std::string folder;
    ForEachElement(manifest, [&](const Fw::XMLElement& e) {
        if (e.mValue == "SetDefaults") {
            if (e.mAttributes.count("path")) {
                folder = e.GetAttribute("path");
                if (e.mAttributes.count("relative"))
                    folder = (fs::path("localized/en/properties") / folder).lexically_normal().string();
            }
            return;
        }
        const std::string& path = e.GetAttribute("path");
        if (path.empty() || path[0] == '!')
            return;
        const std::string id = e.GetAttribute("id");
        if (e.mValue == "Image" || e.mValue == "Font" || e.mValue == "StringTable")
            ExpectFile((fs::path(folder) / path).lexically_normal().string(), manifest + " (" + id + ")");
    });
}

// The whole game, started as a player starts it: Play on the main menu builds the lighthouse, all
// six of its levels, and shows the yard. No message box is raised on the way.
TEST(DemoContentTest, TheLighthouseLoadsWithoutAMessageBox)
{
    TestSupport::TempDir home;
    TestSupport::TempDir shots;
    std::ofstream(shots.Path() / "script.txt") << "main-menu click 512 664\n";
    TestSupport::GameLaunch launch;
    launch.exe = QUORVIN_BINARY_DIR "/quorvin";
    launch.dataHome = home.Str();
    launch.env = { "QUORVIN_FRAME_SHOTS=" + shots.Str() };
    const TestSupport::StartedGame game = TestSupport::StartGameProcess(launch, shots.Str() + "/out.txt");
    for (int i = 0; i < 9000 && !TestSupport::GameLogHolds(launch, "Location \"lighthouse\" shown"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A moment in the yard, where the first frames draw every picture of the level.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    kill(game.pid, SIGTERM);
    EXPECT_EQ(TestSupport::WaitForGame(game.pid, 60000), 0);
    std::ifstream out(game.outFile);
    const std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(TestSupport::GameLogHolds(launch, "Location \"lighthouse\" shown")) << output;
    EXPECT_EQ(output.find("Message box"), std::string::npos) << output;
}

} // namespace

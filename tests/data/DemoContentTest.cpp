// The demo's content is complete: every picture, sound, track, dialog, font and string that its
// files name is in the staged folder the packs are made of (a missing one fails with its name and
// who names it), and the built game loads the lighthouse without one message box.

#include "support/GameProcess.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include "velk/framework/resources/XmlParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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

// A dialog file that must be there, and every line it says in the dialogs' string table.
void ExpectDialog(const std::string& dialog, const std::string& namedBy, const std::set<std::string>& lines)
{
    ExpectFile(dialog, namedBy);
    if (!fs::is_regular_file(kStaged / dialog))
        return;
    ForEachElement(dialog, [&](const Fw::XMLElement& line) {
        if (line.mValue == "Text") {
            EXPECT_TRUE(lines.count(line.GetAttribute("text")))
                << line.GetAttribute("text") << " (said in " << dialog << ")";
        }
    });
}

const char* const kLevels[] = { "yard", "study", "shelves", "clock", "workbench", "cellar", "lamp_room" };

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
            if (e.mValue == "Anima" || e.mValue == "PSystem") {
                ExpectFile(dir + path, file);
            } else if (e.mValue == "Sound") {
                ExpectSound("sounds/" + path, file);
            } else if (e.mValue == "Dialog") {
                ExpectDialog(dir + "Dialogs/" + path, file, lines);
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
    // The location's music and ambient tracks, and the cut-scene it plays while it loads.
    ForEachElement("locations/lighthouse/Location.xml", [](const Fw::XMLElement& e) {
        if (!e.GetAttribute("parallax").empty())
            ExpectFile("pxs/" + e.GetAttribute("parallax") + "/board.xml", "Location.xml");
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
        if (e.mValue == "Image" || e.mValue == "Font" || e.mValue == "StringTable" || e.mValue == "Sound")
            ExpectFile((fs::path(folder) / path).lexically_normal().string(), manifest + " (" + id + ")");
    });
}

// The ids of the manifest's resources of one element kind, each with the idprefix in force.
std::set<std::string> ManifestIds(const std::string& kind)
{
    std::set<std::string> ids;
    std::string prefix;
    ForEachElement("localized/en/properties/resources.xml", [&](const Fw::XMLElement& e) {
        if (e.mValue == "SetDefaults" && e.mAttributes.count("idprefix"))
            prefix = e.GetAttribute("idprefix");
        else if (e.mValue == kind)
            ids.insert(prefix + e.GetAttribute("id"));
    });
    return ids;
}

// Every quoted name that the game's sources pass to the text, matched by the first group of the
// pattern, with the source file that names it.
std::map<std::string, std::string> NamesInSources(const std::regex& pattern)
{
    std::map<std::string, std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(QUORVIN_SOURCE_DIR "/src")) {
        if (entry.path().extension() != ".cpp")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), pattern), end; it != end; ++it)
            names.emplace((*it)[1], entry.path().filename().string());
    }
    return names;
}

// The fonts and the front end's texts that the game looks up by name are in the manifest and in
// the common string table: a missing font raises a box, a missing text shows its key.
TEST(DemoContentTest, EveryFontAndCommonTextTheGameLooksUpIsThere)
{
    const std::set<std::string> fonts = ManifestIds("Font");
    const auto looked = NamesInSources(std::regex(R"re("(FONT_[A-Z0-9_]+)")re"));
    ASSERT_FALSE(looked.empty());
    for (const auto& [font, source] : looked)
        EXPECT_TRUE(fonts.count(font)) << font << " (looked up in " << source << ") is not in the manifest";

    const std::set<std::string> texts = StringIds("localized/en/strings/common.str.xml");
    const auto named = NamesInSources(std::regex(R"re(Common(?:String|Text)\("([A-Z0-9_]+)")re"));
    ASSERT_FALSE(named.empty());
    for (const auto& [name, source] : named)
        EXPECT_TRUE(texts.count("STR_COMMON/" + name))
            << "STR_COMMON/" << name << " (looked up in " << source << ") is not in common.str.xml";
}

// The sounds the game plays by id (buttons, hints, popups, containers) are in the manifest: a
// missing one plays nothing and leaves a log line at every use.
TEST(DemoContentTest, EverySoundTheGamePlaysByIdIsThere)
{
    const std::set<std::string> sounds = ManifestIds("Sound");
    const auto played = NamesInSources(std::regex(R"re("(SOUND_[A-Z0-9_]+)")re"));
    ASSERT_FALSE(played.empty());
    for (const auto& [sound, source] : played)
        EXPECT_TRUE(sounds.count(sound)) << sound << " (played in " << source << ") is not in the manifest";
}

// The hint and the camera are heard as themselves: the file each plays is played by no other
// sound of the manifest.
TEST(DemoContentTest, TheHintAndTheCameraHaveSoundsOfTheirOwn)
{
    std::map<std::string, std::string> files; // sound id -> file
    std::string prefix;
    std::string folder;
    ForEachElement("localized/en/properties/resources.xml", [&](const Fw::XMLElement& e) {
        if (e.mValue == "SetDefaults") {
            if (e.mAttributes.count("idprefix"))
                prefix = e.GetAttribute("idprefix");
            if (e.mAttributes.count("path"))
                folder = e.GetAttribute("path");
        } else if (e.mValue == "Sound") {
            files[prefix + e.GetAttribute("id")] = folder + "/" + e.GetAttribute("path");
        }
    });
    for (const char* own : { "SOUND_GUI_HINT_PRESS", "SOUND_BUTTON_PHOTO" }) {
        ASSERT_TRUE(files.count(own)) << own;
        for (const auto& [id, file] : files) {
            if (id != own) {
                EXPECT_NE(file, files[own]) << own << " sounds like " << id;
            }
        }
    }
}

// The pictures the demo's properties name by id (the belt pack's lock, the HUD's pictures).
TEST(DemoContentTest, EveryPictureThePropertiesNameIsInTheManifest)
{
    const std::set<std::string> images = ManifestIds("Image");
    int named = 0;
    ForEachElement("properties/properties.xml", [&](const Fw::XMLElement& e) {
        const std::string& key = e.mValue;
        const bool image = key.size() > 7
            && (key.compare(key.size() - 7, 7, "ImageID") == 0
                || key.compare(key.size() - 6, 6, "_ResID") == 0);
        if (!image)
            return;
        ++named;
        EXPECT_TRUE(images.count(e.GetAttribute("text")))
            << e.GetAttribute("text") << " (the property " << key << ") is not in the manifest";
    });
    EXPECT_GT(named, 0);
}

// The items of the belt pack: each is born by a reaction of a level and used, by a reaction that
// lets it die or by merging into the item it is a piece of; every item a reaction or an applied
// object names is in the database, and its tooltip in the location's strings.
TEST(DemoContentTest, EveryItemIsBornInPlayAndUsed)
{
    std::map<std::string, std::string> children;
    const std::set<std::string> texts = StringIds("localized/en/strings/lighthouse.str.xml");
    ForEachElement("locations/BeltPackItems.xml", [&](const Fw::XMLElement& e) {
        if (e.mValue != "Item")
            return;
        children[e.GetAttribute("id")] = e.GetAttribute("child");
        EXPECT_TRUE(texts.count(e.GetAttribute("tooltip")))
            << e.GetAttribute("tooltip") << " (the tooltip of " << e.GetAttribute("id") << ")";
    });
    std::set<std::string> born;
    std::set<std::string> used;
    for (const char* level : kLevels) {
        const std::string file = std::string("locations/lighthouse/") + level + "/gameobjects.xml";
        ForEachElement(file, [&](const Fw::XMLElement& e) {
            const std::string& id = e.GetAttribute("id");
            if (e.mValue == "BeltPackItem") {
                EXPECT_TRUE(children.count(id)) << "the item " << id << " (named in " << file << ")";
                (e.GetAttribute("do") == "born" ? born : used).insert(id);
            }
            const std::string& name = e.GetAttribute("name");
            if (e.mValue == "Object" && name.rfind("BeltPack.", 0) == 0) {
                EXPECT_TRUE(children.count(name.substr(9)))
                    << "the item " << name << " (applied in " << file << ")";
            }
        });
    }
    for (const auto& [id, child] : children) {
        // A merged item is born of its pieces.
        const bool pieceOfIt = std::any_of(
            children.begin(), children.end(), [&id = id](const auto& item) { return item.second == id; });
        EXPECT_TRUE(born.count(id) || pieceOfIt) << "the item " << id << " is never born";
        EXPECT_TRUE(used.count(id) || !child.empty()) << "the item " << id << " is never used";
    }
}

// The scripted hints: one state for each step, each reached by a reaction of a level; the states'
// levels, objects and dialogs exist, and every SetHintState names a state.
TEST(DemoContentTest, EveryHintStateIsReachedAndNamesWhatExists)
{
    const std::string hints = "locations/lighthouse/Hint.xml";
    const std::set<std::string> lines = StringIds("localized/en/strings/dialogs.str.xml");
    // The dialog the hint button plays when nothing is left in reach.
    ExpectDialog("dialogs/dialog_hint_normal_levels.xml", "the hint button", lines);
    std::vector<std::string> states;
    std::string level;
    std::set<std::string> objects;
    int dialogs = 0;
    ForEachElement(hints, [&](const Fw::XMLElement& e) {
        if (e.mValue == "State") {
            states.push_back(e.GetAttribute("name"));
            level = e.GetAttribute("level");
            objects.clear();
            const std::string file = "locations/lighthouse/" + level + "/gameobjects.xml";
            ExpectFile(file, hints + " (the level of " + states.back() + ")");
            if (fs::is_regular_file(kStaged / file))
                ForEachElement(file, [&objects](const Fw::XMLElement& o) {
                    if (o.mValue == "GameObject")
                        objects.insert(o.GetAttribute("name"));
                });
        } else if (e.mValue == "Object") {
            EXPECT_TRUE(objects.count(e.GetAttribute("name")))
                << e.GetAttribute("name") << " (in the hint state " << states.back() << ") is not in "
                << level;
        } else if (e.mValue == "Dialog") {
            ExpectDialog(fs::path(e.GetAttribute("path")).lexically_normal().string(), hints, lines);
            ++dialogs;
        }
    });
    EXPECT_GT(dialogs, 0) << "no hint state answers with a dialog";
    std::set<std::string> reached;
    for (const char* each : kLevels) {
        const std::string file = std::string("locations/lighthouse/") + each + "/gameobjects.xml";
        ForEachElement(file, [&](const Fw::XMLElement& e) {
            if (e.mValue != "SetHintState")
                return;
            reached.insert(e.GetAttribute("name"));
            EXPECT_NE(std::find(states.begin(), states.end(), e.GetAttribute("name")), states.end())
                << "SetHintState " << e.GetAttribute("name") << " (in " << file << ") names no state";
        });
    }
    ASSERT_FALSE(states.empty());
    for (std::size_t i = 1; i < states.size(); ++i)
        EXPECT_TRUE(reached.count(states[i])) << "no reaction moves on to the hint state " << states[i];
}

// The whole game, started as a player starts it: Play on the main menu builds the lighthouse, all
// six of its levels, and shows the yard. No message box is raised on the way.
TEST(DemoContentTest, TheLighthouseLoadsWithoutAMessageBox)
{
    TestSupport::TempDir home;
    TestSupport::TempDir shots;
    std::ofstream(shots.Path() / "script.txt") << TestSupport::kFirstStartScript;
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
    const std::string output = TestSupport::ReadFile(game.outFile);
    EXPECT_TRUE(TestSupport::GameLogHolds(launch, "Location \"lighthouse\" shown")) << output;
    EXPECT_EQ(output.find("Message box"), std::string::npos) << output;
}

} // namespace

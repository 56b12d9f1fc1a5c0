// Every content file the demo ships, damaged in four ways (cut at half; a number made a word and
// another far out of range, or for pictures and sounds the numbers of the header; emptied to 0
// bytes; removed), and each picture that an object of the story is hit on in two more (text in its
// place; a picture too large), is played in a game of its own as a player plays it: the start-up (sounds,
// resources, window, pointers, music, game structure), the title, the main menu, the cut-scenes, then the
// lighthouse entered with saved games of four points of the story (before the yard, in the study, in the
// cellar, in the lamp room), shown, run for a second, its diary, album and flash light opened and closed, and
// saved, and at the end every dialog asked for. What the player had saved must come out unchanged, the
// damaged file must be named in the error report (error_list.txt or a box) unless it is one the game may go
// without and it was removed, and the game must neither crash nor hang. Places that a damage leaves
// unplayable must say so in a box, and the mended file must give the progress back; a damage after which the
// story cannot be finished (the story-graph test's walk of the damaged demo finds a world from which no
// ending can be reached) must name the file in a box. A picture that an object is hit on and that the game
// cannot read leaves the object unclickable: a box must name each such picture with that cost, since the walk
// of several damages played together cannot tell which of them ends the story.

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/App/LocalizedDir.h"
#include "game/Dialogues/DialogManager.h"
#include "game/Diary/Diary.h"
#include "game/FrontEnd/TitleScreen.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/Gui_Board.h"
#include "game/Inventory/BeltPackItemInfo.h"
#include "game/ME/ParallaxBoard.h"
#include "game/Profile/LevelRecord.h"
#include "game/Profile/LocationRecord.h"
#include "game/Profile/ProfileFile.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeMessageBox.h"
#include "platform/fake/FakeWindowSystem.h"
#include "platform/fake/RecordingDevice.h"
#include "sqwrap/Host.h"
#include "sqwrap/ScriptApi.h"
#include "support/DemoStoryGraph.h"
#include "support/GameResourceManager.h"
#include "support/LogicalScreen.h"
#include "support/RecordingRender.h"
#include "support/ResourceFixtures.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/PakBuilder.h"
#include "velk/core/AppPaths.h"
#include "velk/core/Debug.h"
#include "velk/core/Threads.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// A namespace of its own: the folder's tests are compiled together in batches.
namespace DamagedContent {

namespace fs = std::filesystem;

const fs::path kStaged = QUORVIN_BINARY_DIR "/data/demo-staged";

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// ---- The damages ------------------------------------------------------------------------------

enum class Damage { Cut, Numbers, Emptied, Removed, WrongKind, TooLarge };

const char* DamageName(Damage damage)
{
    switch (damage) {
    case Damage::Cut:
        return "cut at half";
    case Damage::Numbers:
        return "numbers damaged";
    case Damage::Emptied:
        return "emptied";
    case Damage::Removed:
        return "removed";
    case Damage::WrongKind:
        return "text in a picture's place";
    case Damage::TooLarge:
        return "a picture too large";
    }
    return "";
}

// A file as one damage leaves it: its damaged bytes, or gone.
struct DamagedFile {
    std::string file; // below the demo's folder, '/'-separated
    std::string bytes;
    bool removed = false;
};

bool IsText(const std::string& file)
{
    static const std::vector<std::string> kText = { ".xml", ".txt", ".nut", ".url" };
    return std::any_of(
        kText.begin(), kText.end(), [&file](const std::string& end) { return file.ends_with(end); });
}

// A PNG picture that says it is 20000 x 20000 pixels: its header's size rewritten, with the
// header's checksum made to match, so that only the size is wrong. Empty for another kind of file.
std::string TooLargePicture(const std::string& bytes)
{
    // The signature, then the header chunk's length (13) and type.
    static const std::string kHeader("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    if (bytes.size() < 33 || bytes.compare(0, kHeader.size(), kHeader) != 0)
        return {};
    std::string large = bytes;
    const auto put = [&large](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            large[at + std::size_t(i)] = char((value >> (24 - 8 * i)) & 0xFF);
    };
    put(16, 20000);
    put(20, 20000);
    put(29, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(large.data() + 12), 17)));
    return large;
}

// The file's bytes cut, with damaged numbers, replaced by text or made too large, or empty when the
// damage does not apply. A text file loses its second half, or gets its first number (an attribute
// value or an element's text) replaced by a word and its last by a number far out of range; a
// binary file loses its second half, or gets the numbers of its header (sizes, lengths, counts)
// overwritten with the largest values. A picture replaced by text holds a small XML file.
std::string Damaged(const std::string& bytes, Damage damage, bool text)
{
    if (damage == Damage::WrongKind)
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GameObjects/>\n";
    if (damage == Damage::TooLarge)
        return TooLargePicture(bytes);
    if (damage == Damage::Cut)
        return bytes.substr(0, bytes.size() / 2);
    if (!text) {
        if (bytes.size() < 32)
            return {};
        std::string damaged = bytes;
        std::fill(damaged.begin() + 12, damaged.begin() + 28, '\xFF');
        return damaged;
    }
    // A number inside quotes or between tags, outside comments and the declaration.
    static const std::regex kNumber(R"(([">,])(-?[0-9]+(\.[0-9]+)?)(?=[",<]))");
    std::vector<std::pair<std::size_t, std::size_t>> found;
    const std::size_t start = bytes.find("?>") == std::string::npos ? 0 : bytes.find("?>") + 2;
    for (auto it
         = std::sregex_iterator(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end(), kNumber);
         it != std::sregex_iterator(); ++it) {
        const std::size_t at = start + static_cast<std::size_t>(it->position(2));
        const std::size_t commentOpen = bytes.rfind("<!--", at);
        const std::size_t commentClose = bytes.rfind("-->", at);
        if (commentOpen != std::string::npos
            && (commentClose == std::string::npos || commentClose < commentOpen))
            continue;
        found.emplace_back(at, static_cast<std::size_t>(it->length(2)));
    }
    if (found.empty())
        return {};
    std::string damaged = bytes;
    damaged.replace(found.back().first, found.back().second, "1e9");
    if (found.size() > 1)
        damaged.replace(found.front().first, found.front().second, "abc");
    return damaged;
}

// ---- The saved games --------------------------------------------------------------------------

// The names of what changes by itself in a saved record while the game runs: play time and the
// signature.
constexpr std::string_view kRunningNames[] = { "PlayTime", "InGameTime", "Signature", "Sign" };

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The length of the running value that starts at `at` in text, or 0: an element whose tag starts
// with one of the names, up to the closing tag after its text (<PlayTime>12</PlayTime>), or an
// attribute ending in one of the names (Sign="..."). Scanned by hand: the sweep compares many
// records, and a regular expression took a quarter of its processor time.
std::size_t RunningValueAt(const std::string& text, std::size_t at)
{
    const bool element = text[at] == '<';
    const std::size_t nameAt = element ? at + 1 : at;
    for (const std::string_view name : kRunningNames) {
        if (text.compare(nameAt, name.size(), name) != 0)
            continue;
        const std::size_t nameEnd = nameAt + name.size();
        if (!element) {
            const std::size_t quote
                = text.compare(nameEnd, 2, "=\"") == 0 ? text.find('"', nameEnd + 2) : std::string::npos;
            if (quote != std::string::npos)
                return quote + 1 - at;
            continue;
        }
        const std::size_t tagEnd = text.find('>', nameEnd);
        const std::size_t close = tagEnd == std::string::npos ? tagEnd : text.find('<', tagEnd);
        if (close == std::string::npos || text.compare(close, 2, "</") != 0)
            continue;
        std::size_t letter = close + 2;
        while (letter < text.size() && IsAsciiLetter(text[letter]))
            ++letter;
        if (letter > close + 2 && letter < text.size() && text[letter] == '>')
            return letter + 1 - at;
    }
    return 0;
}

// A record written as the profile file holds it, without what changes by itself while the game
// runs.
std::string ProfileText(ProfileRecord record, const fs::path& folder)
{
    const std::string path = (folder / "compare.xml").string();
    FileWriteError error;
    EXPECT_TRUE(WriteProfileFile(path, record, &error)) << error.text;
    const std::string text = TestSupport::ReadFile(path);
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = RunningValueAt(text, at); length > 0)
            at += length;
        else
            kept += text[at++];
    }
    return kept;
}

// The saved records of out that went in with in: locations and levels that in did not hold are
// left out, so that what the game makes anew is not compared.
ProfileRecord RecordsThatWentIn(const ProfileRecord& in, ProfileRecord out)
{
    std::deque<LocationRecord>& locations = out.Progress.LocationResults;
    std::erase_if(locations, [&in](const LocationRecord& location) {
        return std::none_of(in.Progress.LocationResults.begin(), in.Progress.LocationResults.end(),
            [&location](const LocationRecord& had) { return had.Name == location.Name; });
    });
    for (LocationRecord& location : locations) {
        const LocationRecord& had
            = *std::find_if(in.Progress.LocationResults.begin(), in.Progress.LocationResults.end(),
                [&location](const LocationRecord& r) { return r.Name == location.Name; });
        std::erase_if(location.Levels, [&had](const LevelRecord& level) {
            return std::none_of(had.Levels.begin(), had.Levels.end(),
                [&level](const LevelRecord& r) { return r.Name == level.Name; });
        });
    }
    return out;
}

// ---- One game ---------------------------------------------------------------------------------

// The application, whose start-up steps (its initialisation: the sound, the resources, the window
// and the game; then what the loading thread does: the game's resources and structure) the test
// takes one after the other.
class SweepApp : public GameApp {
public:
    SweepApp() { SetSkipCommandLine(true); }
    using GameApp::RunDeferredDeletions;
    // True when the game got through its start-up.
    bool StartUp()
    {
        if (!Init(0, nullptr))
            return false;
        LoadingThreadBody();
        return !IsStartUpFailed();
    }
};

// What one game of the damaged demo left: the saved record of each saved game played, the error
// report and the boxes.
struct Played {
    std::vector<ProfileRecord> saved;
    std::string errors; // error_list.txt
    std::string boxes; // the texts of the message boxes, one after the other
    bool openingDialogShown = false; // an opening dialog was on the screen
    bool stoppedAtStartUp = false; // the game could not start
    std::string ending; // empty when the game ended well, else how it ended (a crash, a hang)
};

// The demo's files in a folder of their own, which the game reads as loose files.
class DemoCopy {
public:
    DemoCopy() { fs::copy(kStaged, folder.Path(), fs::copy_options::recursive); }
    const fs::path& Path() const { return folder.Path(); }
    void Damage(const std::string& file, const std::string& bytes) const
    {
        WriteBytes(folder.Path() / file, bytes);
    }
    void Damage(const DamagedFile& damaged) const
    {
        if (damaged.removed)
            fs::remove(folder.Path() / damaged.file);
        else
            Damage(damaged.file, damaged.bytes);
    }
    void Mend(const std::string& file) const
    {
        fs::copy_file(kStaged / file, folder.Path() / file, fs::copy_options::overwrite_existing);
    }

private:
    TestSupport::TempDir folder;
};

// A screen of 1024 x 768 on which widgets are shown, run and drawn (into a renderer that only
// records the drawing), so that they load what they show.
class Screen {
public:
    Screen()
    {
        widgets.SetMouseMapping({ 0, 0, kScreenWidth, kScreenHeight }, { 0, 0, kScreenWidth, kScreenHeight });
    }
    // The widget shown and run for seconds; then the player's actions, one after the other, each
    // followed by half a second of running and a drawing when asked.
    void Show(Fw::Widget& widget, float seconds, bool draw, const std::function<void()>& eachStep = nullptr,
        const std::vector<std::function<void()>>& actions = {})
    {
        widget.SetBounds(0, 0, kScreenWidth, kScreenHeight);
        widgets.AddChild(&widget);
        if (draw)
            Draw();
        Run(seconds, eachStep);
        for (const std::function<void()>& action : actions) {
            action();
            Run(0.5f, eachStep);
            if (draw)
                Draw();
        }
        widgets.RemoveChild(&widget);
    }

    // A player's click with the left button.
    void Click(int x, int y)
    {
        widgets.MouseMove(x, y);
        widgets.MouseDown(x, y, Fw::ClickLeft);
        widgets.MouseUp(x, y, Fw::ClickLeft);
    }

private:
    void Draw()
    {
        TestSupport::RecordingRender render;
        Graphics g(&render);
        widgets.DrawWidgets(g);
    }

    void Run(float seconds, const std::function<void()>& eachStep)
    {
        for (float t = 0; t < seconds; t += 0.05f) {
            Send(Game_Update { 0.05f });
            widgets.AdvanceWidgets(5);
            if (eachStep)
                eachStep();
        }
    }

    Fw::WidgetManager widgets { nullptr };
};

// What the player opens on a place and closes again, each with its HUD button: the diary (where
// the sea page's sketch, on the first spread, opens the keeper's chart, and a click anywhere puts
// it away), the photo album and the flash light. The buttons' own action is taken, as a click on
// them takes it, so that a button a damaged file leaves out does not turn the click into one on
// the place; the clicks inside the diary come only while it is open.
std::vector<std::function<void()>> LookAround(Game_Board& board, Screen& screen)
{
    const auto press = [&board](const char* button) {
        return [&board, button] {
            if (board.mHud != nullptr)
                board.mHud->OnGuiButton(button);
        };
    };
    const auto diaryOpen = [&board] { return board.mDiary != nullptr && board.mDiary->mParent != nullptr; };
    const auto inDiary = [&screen, diaryOpen](int x, int y) {
        return [&screen, diaryOpen, x, y] {
            if (diaryOpen())
                screen.Click(x, y);
        };
    };
    const auto closeDiary = [diaryOpen, press] {
        if (diaryOpen())
            press("diary")();
    };
    return { press("diary"), inDiary(312, 304), inDiary(800, 200), closeDiary, press("photo_album"),
        press("photo_album"), press("flash_light"), press("flash_light") };
}

// The demo's dialog files, below the demo's folder.
std::vector<std::string> DialogFiles()
{
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kStaged)) {
        const std::string file = entry.path().lexically_relative(kStaged).generic_string();
        if (entry.is_regular_file()
            && (file.starts_with("dialogs/") || file.find("/Dialogs/") != std::string::npos)
            && file.ends_with(".xml") && !file.ends_with(".obj.xml"))
            files.push_back(file);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The game on the demo copy, as a player starts it: the start-up (sounds, resources, window,
// pointers, music, game structure), the title, the main menu and the cut-scenes shown, then the
// lighthouse entered with each saved game in turn as the player's profile, shown, run for a while,
// looked around and saved as on quitting; at the end the dialogs that the story asks for later are
// asked for.
Played PlayHere(const DemoCopy& demo, const std::vector<ProfileRecord>& games, float seconds)
{
    Played played;
    Plat::FakeClock clock { 5000 };
    Plat::FakeMessageBox boxes;
    // The window and its display are records on a desktop of their own; the window layer does the
    // rest as on a screen: it mounts main.pak, loads the pointers and the window's icon from it and
    // makes the music player. Sounds and music are decoded and mixed on the audio device's thread,
    // into a device that plays nowhere.
    Plat::FakeWindowSystem windows;
    Plat::RecordingDeviceMaker devices;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TestSupport::ResourceWorkspace work { "DamagedContentSweepTest" };
    work.files.SetExternalSearch(true);
    const TestSupport::WorkingDirectory cwd { demo.Path().string() };
    Velk::AppProps props;
    SetAppProps(&props);
    {
        // The script machine outlives the game, as in the game's own start.
        Sqwrap::Host host;
        SweepApp app;
        ReadLanguageCode();
        if (props.LoadAll(GetLocalizedDir()) == Velk::AppProps::BaseFile::Read && app.StartUp()) {
            RegisterScriptApi(host);
            Screen screen;
            {
                TitleScreen title;
                screen.Show(title, 0.5f, false);
                app.ShowMainMenu();
                for (int step = 0; step < 10; ++step)
                    app.GetWidgetManager()->AdvanceWidgets(5);
                app.RemoveMainScreen();
                app.RunDeferredDeletions();
                for (const char* board : { "PX_intro", "PX_loading", "PX_ending" }) {
                    ParallaxBoard scene(board, false, 0.0f);
                    screen.Show(scene, 0.5f, false);
                }
            }
            GetProfileManager()->CreateProfile("Ann", true);
            for (const ProfileRecord& saved : games) {
                GetCurrentProfileForWrite() = saved;
                Game_Board board;
                LoadProgress progress;
                std::atomic<bool> stop { false };
                progress.Bind(stop, 0, 0);
                board.Init("lighthouse", progress);
                progress.Unbind();
                screen.Show(
                    board, seconds, true,
                    [&] {
                        const std::string dialog = app.GetDialogManager().GetCurrentDialogName();
                        played.openingDialogShown
                            = played.openingDialogShown || dialog.ends_with("dialog_begin.xml");
                    },
                    LookAround(board, screen));
                board.SaveGameState(1);
                played.saved.push_back(GetCurrentProfile());
                // The dialogs that the levels ask for as the story goes on, each asked for once.
                if (played.saved.size() == games.size()) {
                    for (const std::string& dialog : DialogFiles()) {
                        app.GetDialogManager().CloseAllNow();
                        app.GetDialogManager().HandleDialogEvent(
                            GameEvent_Dialog("./" + dialog, 0.0f, false, false));
                    }
                }
                app.GetDialogManager().CloseAllNow();
            }
        } else {
            // The game did not start: the player's saved games are as they were.
            played.stoppedAtStartUp = true;
            played.saved = games;
        }
        played.errors = TestSupport::ReadFile(GetAppPaths()->userDataDir + "error_list.txt");
    }
    SetAppProps(nullptr);
    Debug::FlushTrace();
    for (const Plat::FakeMessageBox::Box& box : boxes.Boxes())
        played.boxes += box.text + "\n";
    return played;
}

// PlayHere in a process of its own, as a game is started afresh (the game keeps tables for the
// whole run, such as its inventory items). A game that crashes or runs for more than two minutes
// is reported in the ending.
Played Play(const DemoCopy& demo, const std::vector<ProfileRecord>& games, float seconds = 1.0f)
{
    // The window layer reads main/ as the build packs it; with all of main/ removed there is no
    // main.pak.
    std::string packing;
    const fs::path mainPak = demo.Path() / "main.pak";
    const fs::recursive_directory_iterator mainFiles(demo.Path() / "main");
    if (std::none_of(fs::begin(mainFiles), fs::end(mainFiles),
            [](const fs::directory_entry& entry) { return entry.is_regular_file(); }))
        fs::remove(mainPak);
    else
        EXPECT_TRUE(VFS::BuildPak((demo.Path() / "main").string(), mainPak.string(), {}, packing)) << packing;
    TestSupport::TempDir out;
    const pid_t child = fork();
    if (child == 0) {
        const Played played = PlayHere(demo, games, seconds);
        for (std::size_t i = 0; i < played.saved.size(); ++i) {
            ProfileRecord saved = played.saved[i];
            WriteProfileFile((out.Path() / (std::to_string(i) + ".xml")).string(), saved);
        }
        WriteBytes(out.Path() / "errors", played.errors);
        WriteBytes(out.Path() / "boxes", played.boxes);
        WriteBytes(out.Path() / "dialog", played.openingDialogShown ? "1" : "0");
        WriteBytes(out.Path() / "stopped", played.stoppedAtStartUp ? "1" : "0");
        std::_Exit(0);
    }
    Played played;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            played.ending = "the game hangs";
            return played;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        played.ending = "the game crashed (status " + std::to_string(status) + ")";
        return played;
    }
    for (std::size_t i = 0; i < games.size(); ++i) {
        std::string error;
        if (!ReadProfileFile(
                (out.Path() / (std::to_string(i) + ".xml")).string(), played.saved.emplace_back(), &error))
            played.ending = "no saved game: " + error;
    }
    played.errors = TestSupport::ReadFile(out.Path() / "errors");
    played.boxes = TestSupport::ReadFile(out.Path() / "boxes");
    played.openingDialogShown = TestSupport::ReadFile(out.Path() / "dialog") == "1";
    played.stoppedAtStartUp = TestSupport::ReadFile(out.Path() / "stopped") == "1";
    return played;
}

// One saved game played.
struct PlayedOne {
    ProfileRecord saved;
    std::string errors;
    std::string boxes;
    bool openingDialogShown = false;
    std::string ending;
};

PlayedOne Play(const DemoCopy& demo, const ProfileRecord& game, float seconds = 1.0f)
{
    Played played = Play(demo, std::vector<ProfileRecord> { game }, seconds);
    return { played.saved.empty() ? ProfileRecord() : played.saved.front(), played.errors, played.boxes,
        played.openingDialogShown, played.ending };
}

// ---- The saved games --------------------------------------------------------------------------

void MarkRemoved(LevelRecord& level, const std::string& name)
{
    for (GameObjectRecord& object : level.GameObjects) {
        if (object.Name == name) {
            object = GameObjectRecord();
            object.Name = name;
            object.Deleted = true;
            object.State = -1;
        }
    }
}

// The pack of the location holds one of each item (their numbers as the demo's item file gives them).
void Hold(LocationRecord& location, const std::vector<std::pair<const char*, int>>& items)
{
    location.BeltPackItems.clear();
    location.BeltPackItemIds.clear();
    for (const auto& [id, number] : items) {
        location.BeltPackItems.push_back({ 0, number, 1 });
        location.BeltPackItemIds.push_back(id);
    }
}

enum Point { kBeforeTheYard, kInTheYard, kInTheStudy, kInTheCellar, kInTheLampRoom, kPointCount };
const char* const kPointNames[]
    = { "before the yard", "in the yard", "in the study", "in the cellar", "in the lamp room" };

// The yard's finds that the search removes from it.
const char* const kYardFinds[]
    = { "shell", "rope", "oar", "feather", "bottle", "anchor", "crab", "lantern", "bucket", "starfish" };

// The saved games, each what the undamaged game saves when it is loaded with the progress of that
// point and run: before the yard (a new player), in the yard (three finds made), in the study
// (the yard searched, the key taken), in the cellar (the clock's dial half turned, the oil can
// and a lens half in the pack, two diary pages) and in the lamp room (the cellar seen, the gear,
// the mended lens and the oil can in the pack).
std::vector<ProfileRecord> MakeSavePoints(const DemoCopy& demo)
{
    const ProfileRecord started = Play(demo, ProfileRecord("Ann")).saved;
    // A player who has been to the main menu and chosen, but not yet entered the lighthouse.
    ProfileRecord before = started;
    before.Progress.LocationResults.clear();

    ProfileRecord yard = started;
    LevelRecord& searching = yard.Progress.GetLevelRecord("lighthouse", "yard");
    searching.started = true; // the ferryman has had his say
    for (int i = 0; i < 3; ++i) {
        MarkRemoved(searching, std::string("yard.") + kYardFinds[i]);
        std::erase(searching.SpyList, std::string("SPY_") + kYardFinds[i]);
    }

    ProfileRecord study = started;
    LocationRecord& lighthouse = study.Progress.GetLocationRecord("lighthouse");
    LevelRecord& searched = lighthouse.GetLevelRecord("yard");
    searched.started = true;
    for (const char* find : kYardFinds)
        MarkRemoved(searched, std::string("yard.") + find);
    MarkRemoved(searched, "yard.key");
    searched.SpyList.clear();
    lighthouse.CurrentLevel = 1;
    Hold(lighthouse, { { "key", 0 } });

    ProfileRecord cellar = study;
    LocationRecord& below = cellar.Progress.GetLocationRecord("lighthouse");
    below.GetLevelRecord("study").started = true;
    // The dial with its first and last rows swapped (X is a cell's row, Y its column).
    LevelRecord& clock = below.GetLevelRecord("clock");
    clock.PuzzleLogic.clear();
    for (int cell = 0; cell < 9; ++cell)
        clock.PuzzleLogic.push_back({ 2 - cell / 3, cell % 3 });
    below.CurrentLevel = 2;
    Hold(below, { { "oil_can", 2 }, { "lens_right", 4 } });
    cellar.Progress.DiaryPages = { "sea", "keeper_voice" };

    ProfileRecord lamp = cellar;
    LocationRecord& top = lamp.Progress.GetLocationRecord("lighthouse");
    top.GetLevelRecord("cellar").started = true;
    top.CurrentLevel = 3;
    Hold(top, { { "gear", 1 }, { "oil_can", 2 }, { "lamp_lens", 6 } });

    Played played = Play(demo, { yard, study, cellar, lamp });
    EXPECT_EQ(played.ending, "");
    played.saved.resize(4);
    return { before, played.saved[0], played.saved[1], played.saved[2], played.saved[3] };
}

// The folder where one CTest run keeps the save points (tests/CMakeLists.txt): a setup case makes
// them, and every case of the sweep, a program run of its own, reads them instead of playing the
// two games that make them. Unset (a test program run by hand), each program makes its own.
const char* SavePointsFolder()
{
    return std::getenv("QUORVIN_SWEEP_SAVE_POINTS");
}

fs::path SavePointFile(const fs::path& folder, int point)
{
    return folder / (std::to_string(point) + ".xml");
}

std::vector<ProfileRecord> SavePoints(const DemoCopy& demo)
{
    const char* folder = SavePointsFolder();
    if (folder == nullptr)
        return MakeSavePoints(demo);
    std::vector<ProfileRecord> points(kPointCount);
    for (int point = 0; point < kPointCount; ++point) {
        std::string error;
        EXPECT_TRUE(ReadProfileFile(
            SavePointFile(folder, point).string(), points[static_cast<std::size_t>(point)], &error))
            << kPointNames[point] << ": " << error;
    }
    return points;
}

// ---- The table --------------------------------------------------------------------------------

// Files damaged together in one game: a text file alone, the pictures, sounds and clips of one
// folder together.
struct Row {
    std::string name;
    std::vector<std::string> files; // below the demo's folder, '/'-separated
    bool text = true;
};

// The shipped files in a stable order.
std::vector<Row> ShippedFiles()
{
    std::vector<std::string> files;
    // The font tool's sources stay beside the fonts it made; the game reads only the fonts.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kStaged)) {
        if (entry.is_regular_file() && entry.path().extension() != ".mkfont")
            files.push_back(entry.path().lexically_relative(kStaged).generic_string());
    }
    std::sort(files.begin(), files.end());
    std::vector<Row> rows;
    std::map<std::string, std::size_t> media; // folder -> row
    for (const std::string& file : files) {
        if (IsText(file)) {
            rows.push_back({ file, { file }, true });
            continue;
        }
        const std::string folder = fs::path(file).parent_path().generic_string();
        const auto [row, added] = media.emplace(folder, rows.size());
        if (added)
            rows.push_back({ folder + "/*", {}, false });
        rows[row->second].files.push_back(file);
    }
    return rows;
}

// The error report names a file by its path from the game's folder, in either separator, with or
// without "./" and in any letter case; a file of main/ by its path in main.pak, where the game
// reads it; a picture that the content names without its extension (the game looks for each
// format) by that name, with the extensions looked for.
bool Names(const std::string& report, const std::string& file)
{
    if (file.starts_with("main/"))
        return Names(report, file.substr(5));
    const auto fold = [](std::string text) {
        std::replace(text.begin(), text.end(), '\\', '/');
        std::transform(
            text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        static const std::regex kUp(R"([^/ "'.][^/ "']*/\.\./)");
        for (std::string shorter; (shorter = std::regex_replace(text, kUp, "")) != text;)
            text = shorter;
        return text;
    };
    const std::string folded = fold(report);
    const std::string extension = fs::path(file).extension().string();
    const bool picture = extension == ".png" || extension == ".jpg" || extension == ".gif";
    return folded.find(fold(file)) != std::string::npos
        || (picture
            && folded.find(fold(file.substr(0, file.size() - extension.size()))
                   + "\": the file is missing (looked for")
                != std::string::npos);
}

// The saved games are made once per test program.
class DamagedContentSweepTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        demo = new DemoCopy;
        points = new std::vector<ProfileRecord>(SavePoints(*demo));
    }
    static void TearDownTestSuite()
    {
        delete points;
        delete demo;
        points = nullptr;
        demo = nullptr;
    }

    // The saved game's records, as the game wrote them after playing the demo damaged.
    void ExpectKept(const ProfileRecord& in, const ProfileRecord& out)
    {
        EXPECT_EQ(ProfileText(RecordsThatWentIn(in, out), scratch.Path()), ProfileText(in, scratch.Path()))
            << "the saved progress changed";
    }

    static DemoCopy* demo;
    static std::vector<ProfileRecord>* points;
    TestSupport::TempDir scratch;
};

DemoCopy* DamagedContentSweepTest::demo = nullptr;
std::vector<ProfileRecord>* DamagedContentSweepTest::points = nullptr;

// One damage of one row: the damaged files with their bytes, and the saved games they go into.
struct Unit {
    std::string name;
    Damage damage;
    std::vector<DamagedFile> files;
    std::vector<int> games;
};

// Rows and files that the sweep does not damage, each with why: files that no part of the game
// reads, files that the game reads only after a player's action that changes the saved progress
// (or that its saved games do not lead to), and damages that leave a file which is still sound
// content, with nothing wrong for the game to name.
struct NotSwept {
    const char* rows; // a regular expression over the row's name, or over a file of the row
    std::vector<Damage> damages;
    const char* why;
};

const std::vector<Damage> kEveryDamage = { Damage::Cut, Damage::Numbers, Damage::Emptied, Damage::Removed };

const std::vector<NotSwept> kNotSwept = {
    { "scenes/.*", kEveryDamage,
        "the lamp room's scene file and its animations: no part of the game reads them" },
    { "images/scenes/(gear|lens)\\.png|sounds/lamp_hum\\.ogg", kEveryDamage,
        "used only by the lamp room's scene file, which no part of the game reads" },
    { "sounds/Objects/default_apply_taken\\.ogg", kEveryDamage,
        "the default sound of apply objects: the demo has none" },
    { "locations/!Orb/Orb/color_orb\\.png", kEveryDamage,
        "the mask of colour overlays: the demo's only overlay (the cellar's darkness) is a picture" },
    { "locations/!Photo/film_tile\\.png", kEveryDamage,
        "the album's frame round a photo: the saved games hold no photos" },
    { "locations/!Photo/photos/\\*", kEveryDamage,
        "shown only when the player photographs the portrait, which gives a diary page and a photo" },
    { "publisher/keepers_clock\\.url", kEveryDamage, "the link is read when clicked" },
    { "publisher/\\*", { Damage::Cut }, "a clip cut short plays on for longer than the sweep looks" },
    { "gui/scripts/NoticeBoard\\.nut", { Damage::Numbers },
        "still a sound script: its one number, the day \"1\" that the board's Day 1 button sets, becomes "
        "\"1e9\", which the script's tointeger() reads as 1000000000 without an error; the button then shows "
        "day 1000000000 of the tide table, and no script error is raised for a report to name" },
};

// Whether the damage of a row, or of one of its files, is swept.
bool Swept(const std::string& name, Damage damage)
{
    return std::none_of(kNotSwept.begin(), kNotSwept.end(), [&](const NotSwept& gap) {
        return std::regex_match(name, std::regex(gap.rows))
            && std::find(gap.damages.begin(), gap.damages.end(), damage) != gap.damages.end();
    });
}

// Files the game may go without: removed, the game plays on as it did (the saved games show it),
// and there is nothing wrong for the report to name.
struct MayBeMissing {
    const char* files; // a regular expression over the file's name
    const char* why;
};

const std::vector<MayBeMissing> kMayBeMissing = {
    { ".*/AmbientTrack\\.amb\\.xml", "a level's ambient sounds: a level without the file has none" },
    { ".*/Dialogs/dialog_begin\\.xml", "a level's opening dialog: a level without one starts without it" },
    { "publisher/WebLink[0-9]+\\.xml",
        "the main menu's links are read for WebLink0, WebLink1, ... up to the first one missing" },
    { "publisher/logo[0-9]+\\.ogv",
        "the publisher's logos are shown for logo1, logo2, ... up to the first one missing" },
    { "locations/.*_g\\.png", "an object's glow picture: an object without one does not glow" },
    { "locations/lighthouse/Hint\\.xml", "a location without it has no scripted hint states" },
    { "locations/!Photo/(Photo|photo_album)\\.xml",
        "without them the camera and the album keep their defaults" },
    { "main/.*", "the pointers and the window's icon: a pointer whose picture is missing stays as it was" },
};

// Files whose reader does not name them yet when they are emptied or removed, each with what the
// game does without them. The saved games are still checked: none of these costs progress.
struct NotNamedYet {
    const char* files; // a regular expression over the file's name
    std::vector<Damage> damages;
    const char* what;
};

const std::vector<NotNamedYet> kNotNamedYet = {
    { "properties/properties\\.xml", { Damage::Removed },
        "the application's properties: the game starts on their defaults and notes it in the log only; a "
        "belt pack left without its placement keeps its saved hiding choice" },
    { "fonts/[^/]*\\.txt", { Damage::Emptied, Damage::Removed },
        "a font descriptor: the resource manager keeps the first failure to itself, and an empty one loads "
        "as a font without layers; its texts are drawn in no font" },
    { "gui/scripts/NoticeBoard\\.nut", { Damage::Removed },
        "the notice board's script: the board has no script" },
    { "localized/en/mainmenu/menu_title\\.xml", { Damage::Removed },
        "a localized layer of the main menu: the layer stays empty (logged)" },
    { "locations/!Diary/cover\\.xml|locations/!Diary/pics/book\\.png", { Damage::Removed },
        "the diary's cover: the diary opens without it" },
    { "locations/!Orb/Orb/mask\\.png", { Damage::Removed }, "the orb's mask: the orb is drawn without it" },
    { "images/publisher/link_logo\\.png", { Damage::Removed },
        "a web link's logo: the link shows its text only" },
    { "locations/lighthouse/cellar/(fish/.*_turn|net_[cm])\\.png", { Damage::Removed },
        "a fish's turning picture, the net's carried and capturing pictures: drawn without them (logged)" },
};

// Whether the error report must name the damaged file.
bool MustBeNamed(const DamagedFile& damaged, Damage damage)
{
    const bool mayBeMissing = damaged.removed
        && std::any_of(kMayBeMissing.begin(), kMayBeMissing.end(),
            [&](const MayBeMissing& may) { return std::regex_match(damaged.file, std::regex(may.files)); });
    const bool notYet = std::any_of(kNotNamedYet.begin(), kNotNamedYet.end(), [&](const NotNamedYet& gap) {
        return std::regex_match(damaged.file, std::regex(gap.files))
            && std::find(gap.damages.begin(), gap.damages.end(), damage) != gap.damages.end();
    });
    return !mayBeMissing && !notYet;
}

// The pictures that the story's objects are hit on (those without a collision shape), as the
// story-graph test's walk finds them in the demo.
const std::set<std::string>& StoryPictures()
{
    static const std::set<std::string> pictures = [] {
        DemoStory::Story story;
        EXPECT_TRUE(story.Load(kStaged.string() + "/", "lighthouse"));
        return story.Pictures();
    }();
    return pictures;
}

// Cut short, emptied or removed, a text file goes into the saved games of the four places the sweep
// plays (before the yard, in the study, in the cellar, in the lamp room); with its numbers damaged,
// and pictures and sounds any way, into the three that between them load every place: before the
// yard, in the cellar and in the lamp room. Text in a picture's place and a picture too large are
// the damages of the pictures that the story's objects are hit on only.
std::vector<Unit> Units(const Row& row, const std::vector<Damage>& damages)
{
    std::vector<Unit> units;
    for (const Damage damage : damages) {
        if (!Swept(row.name, damage))
            continue;
        Unit unit { row.name, damage, {}, {} };
        for (const std::string& file : row.files) {
            if (!Swept(file, damage))
                continue;
            if ((damage == Damage::WrongKind || damage == Damage::TooLarge)
                && StoryPictures().count(file) == 0)
                continue;
            if (damage == Damage::Emptied || damage == Damage::Removed) {
                unit.files.push_back({ file, {}, damage == Damage::Removed });
                continue;
            }
            const std::string bytes = TestSupport::ReadFile(kStaged / file);
            std::string broken = Damaged(bytes, damage, row.text);
            if (!broken.empty() && broken != bytes)
                unit.files.push_back({ file, std::move(broken), false });
        }
        if (unit.files.empty())
            continue;
        if (row.text && damage != Damage::Numbers)
            unit.games = { kBeforeTheYard, kInTheStudy, kInTheCellar, kInTheLampRoom };
        else
            unit.games = { kBeforeTheYard, kInTheCellar, kInTheLampRoom };
        units.push_back(std::move(unit));
    }
    return units;
}

// The files the story-graph test's walk reads: the location's description, the item table, each
// level's object file and puzzle, and the pictures that objects are hit on.
bool ReadByTheStoryWalk(const std::string& file)
{
    static const std::regex kStoryFiles(
        R"(locations/(BeltPackItems\.xml|lighthouse/Location\.xml|lighthouse/[^/]+/(gameobjects|Puzzle)\.xml))");
    return std::regex_match(file, kStoryFiles) || StoryPictures().count(file) != 0;
}

// Whether a box tells that the story cannot go on because of the damaged file: it names the file,
// and for a picture that an object is hit on, what that costs in the same line.
bool ToldInABox(const std::string& boxes, const std::string& file)
{
    if (StoryPictures().count(file) == 0)
        return Names(boxes, file);
    std::istringstream lines(boxes);
    for (std::string line; std::getline(lines, line);) {
        if (Names(line, file)
            && line.find("cannot be clicked until the picture is mended") != std::string::npos)
            return true;
    }
    return false;
}

// Whether the story of the demo copy, as its files are now, can still be finished: the story-graph
// test, run on the copy, finds from every world the player can reach a way to the ending.
bool StoryCanBeFinished(const DemoCopy& demo)
{
    const std::string command = "QUORVIN_STORY_ROOT='" + demo.Path().string()
        + "/' '" QUORVIN_BINARY_DIR "/tests/test_data' "
          "--gtest_filter=DemoStoryGraphTest.FromEveryReachableWorldTheEndingCanStillBeReached "
          ">/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// What the units left when played together in one game.
struct Outcome {
    Played played;
    bool storyEnds = true; // the story of the damaged demo can still be finished
    // The damaged pictures that objects are hit on and that the game cannot read: each leaves its
    // object without pixels to be clicked on, which a box must tell.
    std::set<std::string> unclickable;
    std::vector<std::vector<ProfileRecord>> in; // per unit, the saved games that went in
    std::vector<std::vector<ProfileRecord>> out; // per unit, what the game saved of them
};

// Which of the sweep's folders holds a file: the longest of the prefixes that start its path.
struct SweptFolder {
    std::string name;
    std::vector<std::string> prefixes;
};

// The files by folder (or the start of their path), so that the folders are swept side by side and
// no case runs long. A file belongs to the folder with the longest prefix of its path.
const std::vector<SweptFolder> kSweptFolders = {
    { "dialogs", { "dialogs/" } },
    { "fonts_and_guis", { "fonts/", "gui/", "guis/" } },
    { "images", { "images/" } },
    { "localized_and_properties", { "localized/", "properties/", "publisher/", "pxs/" } },
    { "locations", { "locations/" } },
    { "locations_shared", { "locations/!" } },
    { "lighthouse", { "locations/lighthouse/" } },
    { "lighthouse_yard", { "locations/lighthouse/yard/" } },
    { "lighthouse_below",
        { "locations/lighthouse/cellar/", "locations/lighthouse/clock/", "locations/lighthouse/lamp_room/",
            "locations/lighthouse/workbench/" } },
    { "main_and_scenes", { "main/", "mainmenu/", "scenes/", "objs/" } },
    { "music_and_sounds", { "music/", "sounds/" } },
    { "particles", { "particles/" } },
};

// One case of the sweep: the files of a folder, damaged in some ways. Its name says the folder
// and the kind of damage: "<folder>" cuts and damages numbers, and puts text or a picture too large
// in place of the pictures that objects are hit on; "<folder>_emptied" empties every file,
// "<folder>_removed" takes every file out.
struct SweptCase {
    const SweptFolder* folder;
    std::vector<Damage> damages;
    std::string name;
};

std::vector<SweptCase> SweptCases()
{
    std::vector<SweptCase> cases;
    for (const SweptFolder& folder : kSweptFolders) {
        cases.push_back(
            { &folder, { Damage::Cut, Damage::Numbers, Damage::WrongKind, Damage::TooLarge }, folder.name });
        cases.push_back({ &folder, { Damage::Emptied }, folder.name + "_emptied" });
        cases.push_back({ &folder, { Damage::Removed }, folder.name + "_removed" });
    }
    return cases;
}

// Failure messages name the case.
void PrintTo(const SweptCase& swept, std::ostream* out)
{
    *out << swept.name;
}

// The name of the folder that holds the file, or empty when none does.
std::string FolderOf(const std::string& file)
{
    std::string folder;
    std::size_t longest = 0;
    for (const SweptFolder& swept : kSweptFolders)
        for (const std::string& prefix : swept.prefixes)
            if (file.starts_with(prefix) && prefix.size() > longest) {
                longest = prefix.size();
                folder = swept.name;
            }
    return folder;
}

class DamagedContentSweep : public DamagedContentSweepTest, public ::testing::WithParamInterface<SweptCase> {
protected:
    // The units damaged together and played in one game, which plays each saved game that any
    // of them goes into once.
    static Outcome PlayTogether(const std::vector<Unit>& units)
    {
        Outcome outcome;
        std::vector<int> played;
        bool storyDamaged = false;
        for (const Unit& unit : units) {
            for (const DamagedFile& file : unit.files) {
                demo->Damage(file);
                storyDamaged = storyDamaged || ReadByTheStoryWalk(file.file);
                if (StoryPictures().count(file.file) != 0
                    && !DemoStory::PictureReadable((demo->Path() / file.file).string()))
                    outcome.unclickable.insert(file.file);
            }
            std::vector<ProfileRecord>& in = outcome.in.emplace_back();
            for (const int point : unit.games) {
                in.push_back((*points)[static_cast<std::size_t>(point)]);
                if (std::find(played.begin(), played.end(), point) == played.end())
                    played.push_back(point);
            }
        }
        std::vector<ProfileRecord> games;
        for (const int point : played)
            games.push_back((*points)[static_cast<std::size_t>(point)]);
        outcome.played = Play(*demo, games);
        if (storyDamaged)
            outcome.storyEnds = StoryCanBeFinished(*demo);
        for (const Unit& unit : units)
            for (const DamagedFile& file : unit.files)
                demo->Mend(file.file);
        for (const Unit& unit : units) {
            std::vector<ProfileRecord>& out = outcome.out.emplace_back();
            for (const int point : unit.games) {
                const auto at = static_cast<std::size_t>(
                    std::find(played.begin(), played.end(), point) - played.begin());
                if (at < outcome.played.saved.size())
                    out.push_back(outcome.played.saved[at]);
            }
        }
        return outcome;
    }

    bool Kept(const ProfileRecord& in, const ProfileRecord& out)
    {
        return ProfileText(RecordsThatWentIn(in, out), scratch.Path()) == ProfileText(in, scratch.Path());
    }

    // True when the game of several units left every saved game as it was and named every file.
    // The units that go into one saved game share what the game saved of it: it is compared once.
    bool Clean(const Outcome& outcome, const std::vector<Unit>& units)
    {
        const Played& played = outcome.played;
        if (!played.ending.empty() || played.stoppedAtStartUp)
            return false;
        const std::string report = played.errors + played.boxes;
        std::map<int, bool> kept; // by saved game
        for (std::size_t u = 0; u < units.size(); ++u) {
            if (outcome.out[u].size() != outcome.in[u].size())
                return false;
            for (std::size_t i = 0; i < outcome.in[u].size(); ++i) {
                const auto [at, first] = kept.try_emplace(units[u].games[i]);
                if (first)
                    at->second = Kept(outcome.in[u][i], outcome.out[u][i]);
                if (!at->second)
                    return false;
            }
            for (const DamagedFile& file : units[u].files)
                if ((MustBeNamed(file, units[u].damage) && !Names(report, file.file))
                    || (outcome.unclickable.count(file.file) != 0 && !ToldInABox(played.boxes, file.file)))
                    return false;
        }
        // A story that cannot be finished is told in a box that names a file of the story.
        if (!outcome.storyEnds) {
            return std::any_of(units.begin(), units.end(), [&played](const Unit& unit) {
                return std::any_of(unit.files.begin(), unit.files.end(), [&played](const DamagedFile& file) {
                    return ReadByTheStoryWalk(file.file) && ToldInABox(played.boxes, file.file);
                });
            });
        }
        return true;
    }

    // The unit alone in a game, with every check told.
    void Check(const Unit& unit)
    {
        SCOPED_TRACE(unit.name + ", " + DamageName(unit.damage));
        const Outcome outcome = PlayTogether({ unit });
        const Played& played = outcome.played;
        ASSERT_EQ(played.ending, "");
        for (std::size_t i = 0; i < unit.games.size(); ++i) {
            SCOPED_TRACE(kPointNames[unit.games[i]]);
            ExpectKept(outcome.in[0][i], outcome.out[0][i]);
        }
        // A game that cannot start stops at the first damaged file it meets, and names that one.
        const std::string report = played.errors + played.boxes;
        const auto named = [&report](const DamagedFile& file) { return Names(report, file.file); };
        const auto unnamed = [&unit](const DamagedFile& file) { return !MustBeNamed(file, unit.damage); };
        if (played.stoppedAtStartUp)
            EXPECT_TRUE(std::any_of(unit.files.begin(), unit.files.end(), named)
                || std::all_of(unit.files.begin(), unit.files.end(), unnamed))
                << report;
        else
            for (const DamagedFile& file : unit.files) {
                EXPECT_TRUE(!MustBeNamed(file, unit.damage) || named(file))
                    << file.file << " is not named in the error report:\n"
                    << report;
                EXPECT_TRUE(outcome.unclickable.count(file.file) == 0 || ToldInABox(played.boxes, file.file))
                    << file.file << " cannot be read, and no box tells which object cannot be clicked:\n"
                    << played.boxes;
            }
        if (!outcome.storyEnds) {
            EXPECT_TRUE(std::any_of(unit.files.begin(), unit.files.end(),
                [&played](const DamagedFile& file) {
                    return ReadByTheStoryWalk(file.file) && ToldInABox(played.boxes, file.file);
                }))
                << "the story cannot be finished, and no box names the damaged file (with what a picture "
                   "costs):\n"
                << played.boxes;
        }
    }

    // The units played together; a game that shows any fault is played again in halves, down to
    // single units, whose every check is told. A game that could not start names the damaged file it
    // stopped at (and those it met before): their units are checked alone, the others played again.
    void Sweep(std::vector<Unit> units)
    {
        if (units.size() == 1) {
            Check(units.front());
            return;
        }
        const Outcome outcome = PlayTogether(units);
        if (Clean(outcome, units))
            return;
        if (outcome.played.stoppedAtStartUp && outcome.played.ending.empty()) {
            const std::string report = outcome.played.errors + outcome.played.boxes;
            const auto met = std::partition(units.begin(), units.end(), [&report](const Unit& unit) {
                return std::none_of(unit.files.begin(), unit.files.end(),
                    [&report](const DamagedFile& file) { return Names(report, file.file); });
            });
            if (met != units.end()) {
                std::for_each(met, units.end(), [this](const Unit& unit) { Check(unit); });
                units.erase(met, units.end());
                if (!units.empty())
                    Sweep(units);
                return;
            }
        }
        const auto half = units.begin() + static_cast<std::ptrdiff_t>(units.size() / 2);
        Sweep({ units.begin(), half });
        Sweep({ half, units.end() });
    }
};

// Several rows are damaged in one game, which keeps the sweep within a few minutes; a game that
// shows any fault is played again in halves, so that each fault is told with the row that has it.
TEST_P(DamagedContentSweep, KeepsTheSavedProgressAndNamesTheDamage)
{
    constexpr std::size_t kTogether = 16;
    std::vector<Unit> cut;
    std::vector<Unit> other;
    for (const Row& row : ShippedFiles()) {
        if (FolderOf(row.name) != GetParam().folder->name)
            continue;
        for (Unit& unit : Units(row, GetParam().damages))
            (unit.damage == Damage::Cut ? cut : other).push_back(std::move(unit));
    }
    // Neighbouring rows often hold files that one reader reads one after the other, where the first
    // damaged hides the second: a game takes every so many-th unit instead of neighbours.
    for (const std::vector<Unit>* units : { &cut, &other }) {
        const std::size_t games = (units->size() + kTogether - 1) / kTogether;
        for (std::size_t first = 0; first < games; ++first) {
            std::vector<Unit> together;
            for (std::size_t next = first; next < units->size(); next += games)
                together.push_back((*units)[next]);
            Sweep(together);
        }
    }
}

std::string SweepName(const testing::TestParamInfo<SweptCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(DemoFiles, DamagedContentSweep, testing::ValuesIn(SweptCases()), SweepName);

// The save points of a CTest run, made once for all its cases of the sweep.
TEST(DamagedContentSweepSavePoints, AreMadeForTheRunByTheUndamagedGame)
{
    const char* folder = SavePointsFolder();
    if (folder == nullptr)
        GTEST_SKIP() << "QUORVIN_SWEEP_SAVE_POINTS names no folder: each test program makes its own";
    const DemoCopy demo;
    std::vector<ProfileRecord> points = MakeSavePoints(demo);
    fs::create_directories(folder);
    for (int point = 0; point < kPointCount; ++point) {
        FileWriteError error;
        EXPECT_TRUE(WriteProfileFile(
            SavePointFile(folder, point).string(), points[static_cast<std::size_t>(point)], &error))
            << kPointNames[point] << ": " << error.text;
    }
}

TEST(DamagedContentSweepRows, EveryShippedFileIsInASweptFolder)
{
    for (const Row& row : ShippedFiles())
        EXPECT_NE(FolderOf(row.name), "") << row.name;
}

// Every row or file left out of the sweep, or let go unnamed, is still shipped: a gap whose files
// are gone or renamed would leave out nothing and say so nowhere.
TEST(DamagedContentSweepRows, EveryRowLeftOutIsShipped)
{
    const std::vector<Row> rows = ShippedFiles();
    const auto shipped = [&rows](const char* pattern) {
        const std::regex left(pattern);
        return std::any_of(rows.begin(), rows.end(), [&left](const Row& row) {
            return std::regex_match(row.name, left)
                || std::any_of(row.files.begin(), row.files.end(),
                    [&left](const std::string& file) { return std::regex_match(file, left); });
        });
    };
    for (const NotSwept& gap : kNotSwept)
        EXPECT_TRUE(shipped(gap.rows)) << gap.rows << " (" << gap.why << ") matches no shipped file";
    for (const MayBeMissing& may : kMayBeMissing)
        EXPECT_TRUE(shipped(may.files)) << may.files << " (" << may.why << ") matches no shipped file";
    for (const NotNamedYet& gap : kNotNamedYet)
        EXPECT_TRUE(shipped(gap.files)) << gap.files << " (" << gap.what << ") matches no shipped file";
}

// The saved games are what the undamaged game saves: loading one and saving it again changes
// nothing, and nothing is reported.
TEST_F(DamagedContentSweepTest, TheUndamagedDemoKeepsEverySavedGame)
{
    const Played played = Play(*demo, *points);
    ASSERT_EQ(played.ending, "");
    for (int point = 0; point < kPointCount; ++point) {
        SCOPED_TRACE(kPointNames[point]);
        ExpectKept((*points)[static_cast<std::size_t>(point)], played.saved[static_cast<std::size_t>(point)]);
    }
    EXPECT_EQ(played.errors, "");
    EXPECT_EQ(played.boxes, "");
}

// Places that a damage leaves unplayable: the player is told in a box, the saved game keeps what
// the place had, and the mended file gives it back.

const char* const kItems = "locations/BeltPackItems.xml";
const char* const kYardList = "locations/lighthouse/yard/ISpy.xml";
const char* const kClockPuzzle = "locations/lighthouse/clock/Puzzle.xml";
const char* const kOpeningDialog = "locations/lighthouse/yard/Dialogs/dialog_begin.xml";

std::string Cut(const std::string& file, double share)
{
    const std::string bytes = TestSupport::ReadFile(kStaged / file);
    return bytes.substr(0, static_cast<std::size_t>(static_cast<double>(bytes.size()) * share));
}

TEST_F(DamagedContentSweepTest, AnItemFileCutShortKeepsThePackForTheMendedFile)
{
    const ProfileRecord& in = (*points)[kInTheCellar];
    demo->Damage(kItems, Cut(kItems, 0.5));
    const PlayedOne damaged = Play(*demo, in);
    demo->Mend(kItems);
    ASSERT_EQ(damaged.ending, "");
    EXPECT_TRUE(Names(damaged.boxes, kItems)) << damaged.boxes;
    EXPECT_NE(damaged.boxes.find("'oil_can', 'lens_right'"), std::string::npos) << damaged.boxes;
    ExpectKept(in, damaged.saved);

    const PlayedOne mended = Play(*demo, damaged.saved);
    EXPECT_EQ(mended.boxes, "");
    const LocationRecord& pack = mended.saved.Progress.LocationResults.front();
    EXPECT_EQ(pack.BeltPackItemIds, (std::vector<std::string> { "oil_can", "lens_right" }));
}

TEST_F(DamagedContentSweepTest, AHiddenObjectListCutShortStopsTheSearchWithABoxAndKeepsItsFinds)
{
    const ProfileRecord& in = (*points)[kInTheYard];
    const std::vector<std::string> rows
        = ProfileRecord(in).Progress.GetLevelRecord("lighthouse", "yard").SpyList;
    ASSERT_EQ(rows.size(), 7u);
    demo->Damage(kYardList, Cut(kYardList, 0.5));
    const PlayedOne damaged = Play(*demo, in);
    demo->Mend(kYardList);
    ASSERT_EQ(damaged.ending, "");
    EXPECT_TRUE(Names(damaged.boxes, kYardList)) << damaged.boxes;
    EXPECT_NE(damaged.boxes.find("search cannot be played until the file is mended"), std::string::npos)
        << damaged.boxes;
    ExpectKept(in, damaged.saved);

    const PlayedOne mended = Play(*demo, damaged.saved);
    EXPECT_EQ(mended.boxes, "");
    EXPECT_EQ(ProfileRecord(mended.saved).Progress.GetLevelRecord("lighthouse", "yard").SpyList, rows);
}

// A find or an item whose picture cannot be read has no pixels to be clicked on: one box names the
// picture, says why it cannot be read and what that costs, once, for each damage of a picture; the
// saved game keeps what it had.
TEST_F(DamagedContentSweepTest, APictureThatCannotBeReadNamesTheObjectThatCannotBeClicked)
{
    const struct {
        const char* file;
        Damage damage;
        const char* object;
        const char* why;
    } pictures[] = {
        { "locations/lighthouse/study/pics/oil_can.png", Damage::WrongKind,
            "the object \"oil_can\" (Oil can)", "not a PNG file" },
        { "locations/lighthouse/yard/pics/shell.png", Damage::TooLarge, "the object \"shell\"",
            "picture too large: 20000 x 20000 pixels" },
        { "locations/lighthouse/yard/key.png", Damage::Cut, "the object \"key\" (Small key)",
            "the file ends before the picture does" },
        { "images/items/lens_right.png", Damage::Emptied, "the object \"lens_right\" (Half of a small lens)",
            "the file is empty" },
    };
    const ProfileRecord& in = (*points)[kBeforeTheYard];
    for (const auto& picture : pictures) {
        const std::string bytes = picture.damage == Damage::Emptied
            ? std::string()
            : Damaged(TestSupport::ReadFile(kStaged / picture.file), picture.damage, false);
        ASSERT_TRUE(picture.damage == Damage::Emptied || !bytes.empty()) << picture.file;
        demo->Damage(picture.file, bytes);
    }
    const PlayedOne damaged = Play(*demo, in);
    for (const auto& picture : pictures)
        demo->Mend(picture.file);
    ASSERT_EQ(damaged.ending, "");
    for (const auto& picture : pictures) {
        SCOPED_TRACE(std::string(picture.file) + ", " + DamageName(picture.damage));
        EXPECT_TRUE(ToldInABox(damaged.boxes, picture.file)) << damaged.boxes;
        const std::string cost
            = std::string(picture.object) + " cannot be clicked until the picture is mended";
        const std::size_t first = damaged.boxes.find(cost);
        EXPECT_NE(first, std::string::npos) << damaged.boxes;
        EXPECT_EQ(damaged.boxes.find(cost, first + 1), std::string::npos) << "told more than once";
        std::istringstream lines(damaged.boxes);
        int naming = 0;
        for (std::string line; std::getline(lines, line);) {
            if (!Names(line, picture.file))
                continue;
            ++naming;
            EXPECT_NE(line.find(": " + std::string(picture.why)), std::string::npos) << "the box says why:\n"
                                                                                     << line;
            EXPECT_NE(line.find(cost), std::string::npos) << "and what it costs:\n" << line;
        }
        EXPECT_EQ(naming, 1) << "one box names the picture:\n" << damaged.boxes;
    }
    ExpectKept(in, damaged.saved);
}

TEST_F(DamagedContentSweepTest, APuzzleFileThatNoLongerFitsTheSavedDialKeepsItForTheMendedFile)
{
    const ProfileRecord& in = (*points)[kInTheCellar];
    const std::vector<VFS::GridPoint> dial
        = ProfileRecord(in).Progress.GetLevelRecord("lighthouse", "clock").PuzzleLogic;
    ASSERT_EQ(dial.size(), 9u);
    // One cell less, and a grid position that is no number.
    std::string puzzle = TestSupport::ReadFile(kStaged / kClockPuzzle);
    const std::size_t cell = puzzle.find("<Cell Name=\"dial_33\"");
    ASSERT_NE(cell, std::string::npos);
    puzzle.erase(cell, puzzle.find("</Cell>", cell) + 7 - cell);
    const std::size_t pos = puzzle.find("CellPos=\"");
    ASSERT_NE(pos, std::string::npos);
    puzzle.replace(pos, puzzle.find('"', pos + 9) + 1 - pos, "CellPos=\"abc,-1\"");
    demo->Damage(kClockPuzzle, puzzle);
    const PlayedOne damaged = Play(*demo, in);
    demo->Mend(kClockPuzzle);
    ASSERT_EQ(damaged.ending, "");
    EXPECT_NE(damaged.boxes.find("CellPos 'abc,-1'"), std::string::npos) << damaged.boxes;
    EXPECT_TRUE(Names(damaged.errors, kClockPuzzle)) << damaged.errors;
    ExpectKept(in, damaged.saved);

    const PlayedOne mended = Play(*demo, damaged.saved);
    EXPECT_EQ(mended.boxes, "");
    EXPECT_EQ(ProfileRecord(mended.saved).Progress.GetLevelRecord("lighthouse", "clock").PuzzleLogic, dial);
}

TEST_F(DamagedContentSweepTest, AnOpeningDialogCutShortIsNotPlayedAndComesWithTheMendedFile)
{
    demo->Damage(kOpeningDialog, Cut(kOpeningDialog, 0.6));
    const PlayedOne damaged = Play(*demo, (*points)[kBeforeTheYard]);
    demo->Mend(kOpeningDialog);
    ASSERT_EQ(damaged.ending, "");
    EXPECT_FALSE(damaged.openingDialogShown);
    EXPECT_TRUE(Names(damaged.errors, kOpeningDialog)) << damaged.errors;
    EXPECT_FALSE(ProfileRecord(damaged.saved).Progress.GetLevelRecord("lighthouse", "yard").started);

    const PlayedOne mended = Play(*demo, damaged.saved);
    EXPECT_TRUE(mended.openingDialogShown);
}

TEST_F(DamagedContentSweepTest, APlayerWhoQuitsDuringTheOpeningExchangeGetsItAgain)
{
    const PlayedOne quit = Play(*demo, (*points)[kBeforeTheYard], 0.5f);
    ASSERT_EQ(quit.ending, "");
    ASSERT_TRUE(quit.openingDialogShown);
    EXPECT_FALSE(ProfileRecord(quit.saved).Progress.GetLevelRecord("lighthouse", "yard").started);

    const PlayedOne again = Play(*demo, quit.saved, 0.5f);
    EXPECT_TRUE(again.openingDialogShown);
}

} // namespace DamagedContent

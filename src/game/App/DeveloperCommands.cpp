/*
 * Fills the command registry with small handlers that look up their target at the moment they run.
 * Register calls one helper per group, and these pass each handler through Add, which wraps it
 * with the developer mode check and replaces null arguments. Handlers reach the game through
 * Board, Location and ActiveLevel, a chain in which a null at one step gives null at the next.
 * Handlers that take a number read it with ReadIndex.
 */
#include "game/App/DeveloperCommands.h"

#include "game/App/GameApp.h"
#include "game/FrontEnd/MainScreen.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/Hints/Orb.h"
#include "game/InLevel/DeveloperDisplay.h"
#include "game/InLevel/Game_Board.h"
#include "velk/_tesk/input/GameCPU.h"
#include "velk/_tesk/scene/SceneSwitches.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>

namespace DeveloperCommands {

namespace {

// Which commands act outside developer mode.
enum class Mode { Always, Developer };

using Action = std::function<void(GameApp& app, const char* arguments)>;

// The mode is tested at each call and not at registration, so switching developer mode takes
// effect at once for commands that are already registered.
void Add(Tesk::GameCPU& registry, GameApp& app, const char* name, Mode mode, Action action)
{
    registry.AddCommand(name, [&app, mode, action = std::move(action)](const char* arguments) {
        if (mode == Mode::Developer && !Velk::gDeveloperMode.load())
            return;
        // ReadIndex takes a string_view, which must not be built from a null pointer, so missing
        // arguments become an empty string.
        action(app, arguments ? arguments : "");
    });
}

Game_Board* Board(GameApp& app)
{
    return app.GetGameBoard();
}

// Null has two causes, no board or a board without a location, so callers test only this result.
LocationBoard* Location(GameApp& app)
{
    Game_Board* board = Board(app);
    return board ? board->mLocationBoard : nullptr;
}

Level_Board* ActiveLevel(GameApp& app)
{
    LocationBoard* location = Location(app);
    return location ? location->GetActiveLevel() : nullptr;
}

void Flip(std::atomic<bool>& flag)
{
    flag = !flag.load();
}

void RegisterLevelCommands(Tesk::GameCPU& registry, GameApp& app)
{
    registry.AddCommandGroup("cm:level.");
    Add(registry, app, "cm:level.prev", Mode::Always, [](GameApp& a, const char*) {
        if (LocationBoard* location = Location(a))
            location->StepLevel(false);
    });
    Add(registry, app, "cm:level.next", Mode::Always, [](GameApp& a, const char*) {
        if (LocationBoard* location = Location(a))
            location->StepLevel(true);
    });
    Add(registry, app, "cm:level.jump", Mode::Developer, [](GameApp& a, const char* arguments) {
        // "4" jumps to index 4; "abc", an empty argument and "-1" all read as -1 and do nothing.
        if (const int index = ReadIndex(arguments); index >= 0)
            a.JumpToLevelIndex(index);
    });
    Add(registry, app, "cm:level.complete", Mode::Developer, [](GameApp& a, const char*) {
        if (Level_Board* level = ActiveLevel(a))
            level->SkipPuzzle();
    });
    Add(registry, app, "cm:level.showTooltips", Mode::Developer, [](GameApp& a, const char*) {
        // The switch is global, yet it changes only while a board exists.
        if (Board(a))
            Flip(DeveloperDisplay::gShowTooltips);
    });
    Add(registry, app, "cm:level.soundInfo", Mode::Developer, [](GameApp& a, const char*) {
        if (Board(a))
            ++DeveloperDisplay::gSoundInfoMode;
    });
    Add(registry, app, "cm:level.showDlgInfo", Mode::Developer, [](GameApp& a, const char*) {
        if (Game_Board* board = Board(a))
            board->mShowDlgInfo = !board->mShowDlgInfo;
    });
    Add(registry, app, "cm:level.showBeltPackItems", Mode::Developer, [](GameApp& a, const char*) {
        if (Game_Board* board = Board(a))
            board->ToggleBeltPackDeveloperWidget();
    });
    Add(registry, app, "cm:level.openAllContainers", Mode::Developer, [](GameApp& a, const char*) {
        LocationBoard* location = Location(a);
        Level_Board* level = location ? location->GetActiveLevel() : nullptr;
        if (!level)
            return;
        // The flag flips only once a level is known, so a call without a level leaves it as it
        // was. The new value is then passed on, which keeps the flag and the level in step.
        Flip(DeveloperDisplay::gContainersShown);
        level->ShowAllContainers(DeveloperDisplay::gContainersShown.load());
    });
}

void RegisterLocationCommands(Tesk::GameCPU& registry, GameApp& app)
{
    registry.AddCommandGroup("cm:location.");
    Add(registry, app, "cm:location.start", Mode::Always, [](GameApp& a, const char* arguments) {
        const int index = ReadIndex(arguments);
        if (index < 0)
            return;
        // The menu goes only for a step that exists: otherwise the screen would be left empty.
        if (static_cast<std::size_t>(index) < a.GetGameStructure().GetSteps().size())
            a.RemoveMainScreen();
        // Runs for an index past the last step too: with 10 steps, 9 removes the menu first, while
        // 12 leaves it in place and still gets here.
        a.StartStep(index, {});
    });
    Add(registry, app, "cm:location.levels_list", Mode::Always, [](GameApp& a, const char*) {
        if (LocationBoard* location = Location(a))
            location->ShowLevelsList(true);
    });
    Add(registry, app, "cm:location.showPopup", Mode::Always, [](GameApp& a, const char*) {
        if (LocationBoard* location = Location(a))
            location->SwitchPopupLevel(1);
    });
    Add(registry, app, "cm:location.hideObjects", Mode::Developer,
        [](GameApp& a, const char*) { a.CycleHideObjectsMode(); });
    Add(registry, app, "cm:location.fillHint", Mode::Always, [](GameApp& a, const char*) {
        if (Game_Board* board = Board(a)) {
            board->FillHintButtons();
            board->FillSkipPuzzleButton();
        }
    });
    Add(registry, app, "cm:location.switchOrb", Mode::Always, [](GameApp& a, const char*) {
        LocationBoard* location = Location(a);
        Orb* orb = location ? location->GetOrb() : nullptr;
        if (!orb)
            return;
        // Switching comes first because the level is given the state after the switch; the other
        // order would hand it the old one.
        orb->SwitchFlashLight();
        if (Level_Board* level = location->GetActiveLevel())
            level->SetOrbMode(orb->IsFlashLightOn());
    });
    // Reload and reset make the same call and differ only in its argument.
    Add(registry, app, "cm:location.reload", Mode::Always,
        [](GameApp& a, const char*) { a.ReloadLocation(false); });
    Add(registry, app, "cm:location.reset", Mode::Always,
        [](GameApp& a, const char*) { a.ReloadLocation(true); });
}

void RegisterAppCommands(Tesk::GameCPU& registry, GameApp& app)
{
    registry.AddCommandGroup("cm:app.");
    Add(registry, app, "cm:app.showDiary", Mode::Developer, [](GameApp& a, const char*) {
        if (Game_Board* board = Board(a))
            board->ToggleDiary();
    });
    Add(registry, app, "cm:app.showPhotoAlbum", Mode::Developer, [](GameApp& a, const char*) {
        if (Game_Board* board = Board(a))
            board->TogglePhotoAlbum();
    });
    Add(registry, app, "cm:app.quit", Mode::Always, [](GameApp& a, const char*) { a.Quit(); });
    Add(registry, app, "cm:app.assert", Mode::Developer, [](GameApp&, const char*) {
        // Static, because AssertFailed receives its address: the value carries over from one use
        // of the command to the next.
        static bool ignored = false;
        {
            // The inner block closes the trace scope before AssertFailed runs.
            Debug::TraceScope trace("GameApp", 487);
            Debug::GetTraceStream() << "AssertionFailed"
                                    << "  Test";
        }
        Debug::AssertFailed("!Velk::gDeveloperMode", &ignored);
    });
    Add(registry, app, "cm:app.ferr", Mode::Developer, [](GameApp&, const char*) {
        {
            // As above, the trace scope is closed before the error is raised.
            Debug::TraceScope trace("GameApp", 488);
            Debug::GetTraceStream() << "FatalError"
                                    << "  Test";
        }
        Debug::FatalError("DBG_FERR");
    });
    // Two command names, this and "cm:app.locations_list", toggle the same list.
    Add(registry, app, "cm:app.console", Mode::Always,
        [](GameApp& a, const char*) { a.ToggleLocationList(); });
    Add(registry, app, "cm:app.locations_list", Mode::Always,
        [](GameApp& a, const char*) { a.ToggleLocationList(); });
    Add(registry, app, "cm:app.MusicManagerInfo", Mode::Developer, [](GameApp& a, const char*) {
        if (Board(a))
            ++DeveloperDisplay::gMusicInfoMode;
    });
    Add(registry, app, "cm:app.fullscreen", Mode::Always,
        [](GameApp& a, const char*) { a.ToggleFullScreen(); });
    // Needs Mode::Always: under Mode::Developer the command could switch the mode off but never on
    // again.
    Add(registry, app, "cm:app.devmode", Mode::Always, [](GameApp& a, const char*) { a.ToggleDevMode(); });
    Add(registry, app, "cm:app.switchPSysDraw", Mode::Always,
        [](GameApp&, const char*) { Flip(Tesk::gPSysDraw); });
    Add(registry, app, "cm:app.switchPSysUpdate", Mode::Always,
        [](GameApp&, const char*) { Flip(Tesk::gPSysUpdate); });
    Add(registry, app, "cm:app.switchCrossfade", Mode::Developer,
        [](GameApp&, const char*) { Flip(Tesk::gSceneCrossfade); });
}

} // namespace

void Register(Tesk::GameCPU& registry, GameApp& app)
{
    registry.AddCommandGroup("cm:");
    RegisterLevelCommands(registry, app);
    RegisterLocationCommands(registry, app);
    RegisterAppCommands(registry, app);
}

// Text after the number is ignored, so " 12abc" gives 12. "-1" passes the range check but cannot
// be told from a failure, so callers treat negative results as no index.
int ReadIndex(std::string_view text)
{
    // A string_view need not end in a null character, which strtol relies on to stop.
    const std::string copy(text);
    const char* start = copy.c_str();
    while (*start == ' ' || *start == '\t')
        ++start;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long value = std::strtol(start, &end, 10);
    // Where long has 64 bits, 3000000000 raises no ERANGE and only the upper bound stops it; where
    // it has 32, ERANGE does. Either way the conversion to int below keeps the value.
    if (end == start || errno == ERANGE || value < -1 || value > 0x7FFFFFFF)
        return -1;
    return int(value);
}

} // namespace DeveloperCommands

// The hit test of collision shapes, as a level runs it on every mouse move for the objects under
// the pointer.
//
// 200 shapes, half turned rectangles and half turned ellipses of 20 to 80 pixels, lie at random
// over the logical 1024 × 768 screen; 10 000 points are tested against each of them.
// BM_CollisionHitTest runs the full test; BM_BoxOnlyTest only the four comparisons of the
// bounding box that the full test starts with. Argument 0 spreads the points over the whole screen,
// so that most are outside every shape; argument 1 puts every point inside the box of the shape
// it is tested against. Points per second count every point tested against all 200 shapes.
// Goal: BM_CollisionHitTest/0 under 3 × the time of BM_BoxOnlyTest/0.
//
// The level file, as the location-loading thread reads it once per level: a gameobjects.xml of
// 2 000 objects (each with two states, a collision shape, a click and an applied item) in a pak.
// BM_LoadLevelSettings reads it into the settings and creates the objects; BM_ParseOnly runs the
// streaming parser over the same file without building anything.
// Goal: BM_LoadLevelSettings under 3 × the time of BM_ParseOnly.
//
// Dragging a jigsaw group, as the level does on every mouse move while a piece is held: a level of
// 80 pieces in two assembled groups of 40; one piece at the edge of the first group is dragged
// along 1000 pointer positions on a circle that never comes near the second group.
// BM_JigsawDrag moves the group and runs the snap test after every move; BM_JigsawMoveOnly only
// moves the group. Items per second count moves.
// Goal: BM_JigsawDrag under 2 × the time of BM_JigsawMoveOnly.
//
// The demo's location as the location-loading thread builds it: the lighthouse with its levels,
// read from the game's packs (data.pak with its password, localized.pak) by a game started in its
// own folder, after the start-up has loaded the resource group "Game". Each case builds the
// location (every level with its objects, scenes, animas and ambient track) on the benchmark's one
// thread. BM_LocationLoadCold builds it with none of its pictures loaded, what a player waits for
// at the loading screen: the levels of the build before are deleted first, as the game deletes a
// location's levels before it loads the next, and the image cache keeps no image nobody holds.
// BM_LocationLoadWarm builds it while a first build lives on, every picture coming from the image
// cache. BM_LocationFilesRead reads and decodes, each once, every file that a cold build opens (XML
// parsed to its last element, images decoded to pixels, any other file read), without building
// anything; the list is what the mount manager reported opening during a build at start-up, and
// the counter files gives its length. Sounds are left out of all three: without a sound device
// nothing decodes them.
// Goal: BM_LocationLoadCold under 1.5 × the time of BM_LocationFilesRead.
//
// Run as: bench_level --benchmark_filter=Location --benchmark_repetitions=5
//         --benchmark_report_aggregates_only=true (compare the medians).

#include "PakPassword.h"
#include "game/App/GameApp.h"
#include "game/GAME/BoardSettings.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/GAME/ObjCollision.h"
#include "game/GameObjects/JigsawPuzzle_Obj.h"
#include "game/Profile/ProfileManager.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/TempDir.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/_tesk/vfs/ZipWriter.h"
#include "velk/core/AppPaths.h"
#include "velk/core/TextUtils.h"
#include "velk/core/Threads.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/resources/XmlParser.h"
#include "velk/framework/sound/AmbientSoundManager.h"
#include "velk/framework/sound/SoundManagerNull.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kShapes = 200;
constexpr int kPoints = 10000;

struct Scene {
    std::vector<ObjCollision> shapes;
    // kPoints per shape, flattened: the points tested against shape i start at i × kPoints when
    // inside, else every shape uses the first kPoints.
    std::vector<Fw::TPoint<int>> points;
};

const Scene& MakeScene(bool inside)
{
    static Scene scenes[2];
    Scene& scene = scenes[inside ? 1 : 0];
    if (!scene.shapes.empty()) {
        return scene;
    }
    std::mt19937 random(42);
    std::uniform_int_distribution<int> x(0, 1023);
    std::uniform_int_distribution<int> y(0, 767);
    std::uniform_int_distribution<int> size(20, 80);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831855f);
    scene.shapes.resize(kShapes);
    for (int i = 0; i < kShapes; ++i) {
        if (i % 2 == 0) {
            scene.shapes[i].AddRect(x(random), y(random), size(random), size(random), angle(random));
        } else {
            scene.shapes[i].AddEllipse(x(random), y(random), angle(random), static_cast<float>(size(random)),
                static_cast<float>(size(random)));
        }
    }
    if (inside) {
        for (const ObjCollision& shape : scene.shapes) {
            const Fw::TRect<int>& box = shape.GetBoundingBox();
            std::uniform_int_distribution<int> bx(box.mX, box.mX + box.mWidth - 1);
            std::uniform_int_distribution<int> by(box.mY, box.mY + box.mHeight - 1);
            for (int p = 0; p < kPoints; ++p) {
                scene.points.push_back({ bx(random), by(random) });
            }
        }
    } else {
        for (int p = 0; p < kPoints; ++p) {
            scene.points.push_back({ x(random), y(random) });
        }
    }
    return scene;
}

template <class Test> void RunHits(benchmark::State& state, Test test)
{
    const bool inside = state.range(0) == 1;
    const Scene& scene = MakeScene(inside);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int s = 0; s < kShapes; ++s) {
            const ObjCollision& shape = scene.shapes[s];
            const Fw::TPoint<int>* points = scene.points.data() + (inside ? s * kPoints : 0);
            for (int p = 0; p < kPoints; ++p) {
                hits += test(shape, points[p].mX, points[p].mY) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.counters["hits"] = static_cast<double>(hits);
}

void BM_CollisionHitTest(benchmark::State& state)
{
    RunHits(state, [](const ObjCollision& shape, int x, int y) { return shape.HitTest(x, y); });
}

void BM_BoxOnlyTest(benchmark::State& state)
{
    RunHits(
        state, [](const ObjCollision& shape, int x, int y) { return shape.GetBoundingBox().Contains(x, y); });
}

BENCHMARK(BM_CollisionHitTest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxOnlyTest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

constexpr int kObjects = 2000;
constexpr const char* kLevelDir = "locations/bench/level/";

std::string LevelFile()
{
    std::string xml = "<?xml version=\"1.0\"?>\n<GameObjects rect=\"512,384,1024,768\">\n";
    for (int i = 0; i < kObjects; ++i) {
        const std::string n = std::to_string(i);
        xml += "  <GameObject name=\"obj" + n + "\" type=\"" + (i % 4 == 0 ? "ApplyObj" : "ClickObj")
            + "\" tooltip=\"T" + n + "\">\n" + "    <Collision><CollisionRect rect=\""
            + std::to_string(i % 1024) + ",300,40,30\" angle=\"15\"/></Collision>\n"
            + "    <State name=\"closed\"/>\n"
            + "    <State name=\"open\" visible=\"false\"><SetDone/><Sound path=\"open" + n + "\"/></State>\n"
            + "    <MouseClick><SetState state_name=\"open\"/></MouseClick>\n"
            + "    <Objects><Object name=\"item" + n + "\"><SetDone/></Object></Objects>\n"
            + "  </GameObject>\n";
    }
    return xml + "</GameObjects>\n";
}

// The pak with the level file, mounted for the benchmark's lifetime.
struct LevelPak {
    explicit LevelPak(const std::string& levelFile = LevelFile())
    {
        VFS::ZipWriter pak(dir.Str() + "/data.pak");
        made = pak.Add(std::string(kLevelDir) + "gameobjects.xml", levelFile) && pak.Finish();
        made = made && files.Mount("data.pak", "");
    }

    TestSupport::TempDir dir;
    TestSupport::WorkingDirectory here { dir.Str() };
    VFS::MP files { false };
    bool made = false;
};

void BM_LoadLevelSettings(benchmark::State& state)
{
    LevelPak pak;
    if (!pak.made) {
        state.SkipWithError("cannot make the pak");
        return;
    }
    LocationInfo location(0);
    for (auto _ : state) {
        BoardSettings settings;
        settings.levelName = "level";
        settings.directory = kLevelDir;
        GameObjectList objects;
        settings.Load(location, objects);
        benchmark::DoNotOptimize(objects.data());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_LoadLevelSettings)->Unit(benchmark::kMillisecond);

void BM_ParseOnly(benchmark::State& state)
{
    LevelPak pak;
    if (!pak.made) {
        state.SkipWithError("cannot make the pak");
        return;
    }
    for (auto _ : state) {
        Fw::XMLParser parser;
        parser.OpenFile(std::string(kLevelDir) + "gameobjects.xml");
        Fw::XMLElement element;
        int items = 0;
        while (parser.NextElement(element)) {
            ++items;
        }
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

constexpr int kColumns = 10; // the first five columns are one group, the last five the other
constexpr int kRows = 8;
constexpr int kPieceSize = 60;
constexpr int kMoves = 1000;

std::string PieceName(int column, int row)
{
    return "p" + std::to_string(column) + "_" + std::to_string(row);
}

// The second group lies 400 pixels right of and below where it belongs.
std::string JigsawFile()
{
    std::string xml = "<?xml version=\"1.0\"?>\n<GameObjects>\n";
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            const int shift = column < kColumns / 2 ? 0 : 400;
            xml += "  <GameObject name=\"" + PieceName(column, row) + "\" type=\"JigsawPuzzleObj\">"
                + "<State name=\"loose\"/><Collision><CollisionRect rect=\""
                + std::to_string(100 + column * kPieceSize + shift) + ","
                + std::to_string(100 + row * kPieceSize + shift) + ",60,60\"/></Collision>";
            const int steps[4][2] = { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } };
            for (const auto& step : steps) {
                const int c = column + step[0];
                const int r = row + step[1];
                if (c >= 0 && c < kColumns && r >= 0 && r < kRows) {
                    xml += "<Neighboor name=\"" + PieceName(c, r) + "\" point=\""
                        + std::to_string(step[0] * kPieceSize) + "," + std::to_string(step[1] * kPieceSize)
                        + "\"/>";
                }
            }
            xml += "</GameObject>\n";
        }
    }
    return xml
        + "</GameObjects>\n<JigsawPuzzleMode delta=\"12\" speed=\"400\" auto_solve_obj_name=\"p0_0\" "
          "auto_solve_obj_pos=\"100,100,0\"/>\n";
}

// The level with both groups joined; the piece to drag sits at the right edge of the first group.
struct JigsawLevel {
    JigsawLevel()
        : pak(JigsawFile())
    {
        LocationInfo location(0);
        location.Directory = "locations/bench/";
        if (!pak.made
            || !level.GetSettings().Init(location, { "level", "", false, false, true }, level.GetObjects())) {
            return;
        }
        for (const GameObjectPtr& object : level.GetObjects()) {
            object->Load(&level);
            level.GetSelectionManager().AddSelectable(dynamic_cast<JigsawPuzzle_Obj*>(object.get()));
        }
        for (const GameObjectPtr& object : level.GetObjects()) {
            dynamic_cast<JigsawPuzzle_Obj&>(*object).SnapTest(level.GetSelectionManager());
        }
        dragged = dynamic_cast<JigsawPuzzle_Obj*>(
            level.GetSelectionManager().FindByName("level." + PieceName(kColumns / 2 - 1, kRows / 2)));
        made = dragged != nullptr && dragged->GetConnected().size() == kColumns * kRows / 2 - 1;
    }

    LevelPak pak;
    Level_Board level { "level", nullptr };
    JigsawPuzzle_Obj* dragged = nullptr;
    bool made = false;
};

template <class Step> void RunDrag(benchmark::State& state, Step step)
{
    JigsawLevel jigsaw;
    if (!jigsaw.made) {
        state.SkipWithError("cannot build the jigsaw level");
        return;
    }
    // Pointer steps along a circle of radius 100 pixels, back where it started after kMoves.
    std::vector<std::pair<float, float>> moves;
    float x = 100;
    float y = 0;
    for (int i = 1; i <= kMoves; ++i) {
        const float a = 6.2831855f * static_cast<float>(i) / kMoves;
        moves.emplace_back(100 * std::cos(a) - x, 100 * std::sin(a) - y);
        x = 100 * std::cos(a);
        y = 100 * std::sin(a);
    }
    for (auto _ : state) {
        for (const auto& [dx, dy] : moves) {
            step(jigsaw, dx, dy);
        }
    }
    if (jigsaw.dragged->GetConnected().size() != kColumns * kRows / 2 - 1) {
        state.SkipWithError("the dragged group snapped to the other");
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}

void BM_JigsawDrag(benchmark::State& state)
{
    RunDrag(state, [](JigsawLevel& jigsaw, float dx, float dy) {
        jigsaw.dragged->MoveBy(dx, dy);
        jigsaw.dragged->SnapTest(jigsaw.level.GetSelectionManager());
    });
}
BENCHMARK(BM_JigsawDrag)->Unit(benchmark::kMicrosecond);

void BM_JigsawMoveOnly(benchmark::State& state)
{
    RunDrag(state, [](JigsawLevel& jigsaw, float dx, float dy) { jigsaw.dragged->MoveBy(dx, dy); });
}
BENCHMARK(BM_JigsawMoveOnly)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// What the game has before its application object: its folders and its packs. It runs in its own
// folder, the build folder, as a player's game does: loose files are looked for there.
struct DemoFiles {
    DemoFiles()
    {
        paths.resourceDir = std::string(QUORVIN_BINARY_DIR) + "/";
        paths.userDataDir = home.Str() + "/";
        SetAppPaths(&paths);
        mounted = files.Mount("data.pak", BuildDataPakPassword()) && files.Mount("localized.pak", "");
    }
    ~DemoFiles() { SetAppPaths(nullptr); }

    TestSupport::TempDir home;
    TestSupport::WorkingDirectory here { QUORVIN_BINARY_DIR };
    AppPaths paths;
    VFS::MP files { false };
    Plat::FakeMessageBox boxes { Plat::kMsgOk };
    bool mounted = false;
};

// The game application as start-up leaves it: the resources of the start and of the group "Game"
// loaded, the game structure read, a player chosen. Without a window there is no sound device: the
// ambient tracks read their files and play on the silent sound manager.
class DemoGame : private DemoFiles, public GameApp {
public:
    DemoGame()
    {
        // The manifest's sounds load through the game's silent sound manager.
        mSoundManager = new Tesk::SoundManagerNull;
        Tesk::AmbientSoundManager::SetInstance(&ambient);
        ready = mounted && InitResources();
        if (ready) {
            LoadingThreadBody();
            ready = GameResourcesLoaded() && GetProfileManager() != nullptr;
        }
        if (ready)
            GetProfileManager()->CreateProfile("Bench", true);
    }
    ~DemoGame() override { Tesk::AmbientSoundManager::SetInstance(nullptr); }

    // Deletes the levels of the locations built so far, as the game loop does after its step.
    void DeleteLevels() { RunDeferredDeletions(); }

    Tesk::SoundManagerNull silence;
    Tesk::AmbientSoundManager ambient { &silence };
    bool ready = false;
};

constexpr const char* kLocation = "lighthouse";

// One build of the location; its levels wait in the application's deletion queue when it ends.
std::unique_ptr<LocationBoard> BuildLocation(std::size_t& levels)
{
    std::atomic<bool> stop { false };
    LoadProgress progress;
    progress.Bind(stop, 0, 0);
    auto location = std::make_unique<LocationBoard>(nullptr, kLocation, &progress);
    progress.Unbind();
    levels = location->GetNormalLevels().size() + location->GetPopupLevels().size();
    return location;
}

// Times one build of the location an iteration; the levels each build leaves are deleted outside
// the timing. The counter `levels` says how many a build made.
void TimeBuilds(benchmark::State& state, DemoGame& game)
{
    std::size_t levels = 0;
    for (auto _ : state) {
        BuildLocation(levels);
        state.PauseTiming();
        game.DeleteLevels();
        state.ResumeTiming();
    }
    state.counters["levels"] = double(levels);
}

// Builds the location with none of its pictures in the image cache each time: the levels of the
// build before are deleted outside the timing, as the game deletes a location's levels before it
// loads the next one, and the cache keeps no image nobody holds.
void BM_LocationLoadCold(benchmark::State& state)
{
    DemoGame game;
    if (!game.ready) {
        state.SkipWithError("cannot start the demo game from its packs");
        return;
    }
    TimeBuilds(state, game);
}
BENCHMARK(BM_LocationLoadCold)->Unit(benchmark::kMillisecond);

// Builds the location while a first build of it lives on, so that every picture comes from the
// image cache.
void BM_LocationLoadWarm(benchmark::State& state)
{
    DemoGame game;
    if (!game.ready) {
        state.SkipWithError("cannot start the demo game from its packs");
        return;
    }
    std::size_t levels = 0;
    const std::unique_ptr<LocationBoard> first = BuildLocation(levels);
    TimeBuilds(state, game);
}
BENCHMARK(BM_LocationLoadWarm)->Unit(benchmark::kMillisecond);

// The paths a cold build of the location opens, each once, in the order of their first opening.
class OpenedFiles : public VFS::MP::OpenObserver {
public:
    void Opened(const char* path) override
    {
        if (std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.emplace_back(path);
    }

    std::vector<std::string> paths;
};

std::vector<std::string> RecordLocationFiles(DemoGame& game)
{
    OpenedFiles opened;
    VFS::MP& files = *VFS::MP::Instance();
    VFS::MP::OpenObserver* before = files.ExchangeOpenObserver(&opened);
    std::size_t levels = 0;
    BuildLocation(levels);
    files.ExchangeOpenObserver(before);
    game.DeleteLevels();
    return opened.paths;
}

// Reads the file and decodes it: an XML file is parsed to its last element, an image decoded into
// pixels, any other file read to its end. The elements, pixels or bytes read; 0 when the file does
// not open or decode.
std::int64_t ReadAndDecode(const std::string& path)
{
    const std::string::size_type separator = path.find_last_of("/\\");
    const std::string::size_type dot = path.rfind('.');
    const std::string extension
        = dot != std::string::npos && (separator == std::string::npos || dot > separator) ? path.substr(dot)
                                                                                          : "";
    if (EqualNoCase(extension, ".xml")) {
        Fw::XMLParser parser;
        if (!parser.OpenFile(path))
            return 0;
        Fw::XMLElement element;
        std::int64_t elements = 0;
        while (parser.NextElement(element))
            ++elements;
        return elements;
    }
    for (const char* picture : { ".png", ".jpg", ".jp2", ".gif" }) {
        if (!EqualNoCase(extension, picture))
            continue;
        ImageLib::ImageBits image;
        int flags = 0;
        if (!ImageLib::LoadImageByExtension(image, extension, flags, path.substr(0, dot)))
            return 0;
        return std::int64_t(image.GetWidth()) * image.GetHeight();
    }
    const VFS::IStreamPtr stream = VFS::MP::Instance()->Open(path.c_str());
    if (!stream)
        return 0;
    stream->ignore(std::numeric_limits<std::streamsize>::max());
    return stream->gcount();
}

// Every file a cold build of the location opens, as that build at start-up lists them, read and
// decoded once each.
void BM_LocationFilesRead(benchmark::State& state)
{
    DemoGame game;
    if (!game.ready) {
        state.SkipWithError("cannot start the demo game from its packs");
        return;
    }
    const std::vector<std::string> paths = RecordLocationFiles(game);
    for (const std::string& path : paths) {
        if (ReadAndDecode(path) == 0) {
            state.SkipWithError(("cannot read " + path).c_str());
            return;
        }
    }
    for (auto _ : state) {
        std::int64_t items = 0;
        for (const std::string& path : paths)
            items += ReadAndDecode(path);
        benchmark::DoNotOptimize(items);
    }
    state.counters["files"] = double(paths.size());
}
BENCHMARK(BM_LocationFilesRead)->Unit(benchmark::kMillisecond);

} // namespace

// Saving a large player profile: 10 locations x 20 levels x 50 objects.
// BM_SaveProfile writes the profile file as the game does (signed, to a temporary file renamed
// into place); BM_SaverXmlOnly writes the same records through the XML saver into memory, without
// the signature or the file. Goal: BM_SaveProfile under 1.3 x BM_SaverXmlOnly.

#include "game/Profile/ProfileFile.h"
#include "game/Profile/ProfileRecord.h"
#include "velk/_tesk/archive/SaverXml.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace {

ProfileRecord BigProfile()
{
    ProfileRecord record("Bench");
    for (int l = 0; l < 10; ++l) {
        LocationRecord& location = record.Progress.GetLocationRecord("location" + std::to_string(l));
        location.BeltPackItems = { { 0, 3, 1 }, { 1, 7, 2 } };
        for (int v = 0; v < 20; ++v) {
            LevelRecord& level = location.GetLevelRecord("level" + std::to_string(v));
            level.started = true;
            level.SpyList = { "g1", "g2", "g3" };
            level.PuzzleLogic = { { 0, 1 }, { 1, 0 } };
            for (int o = 0; o < 50; ++o) {
                GameObjectRecord& object
                    = level.GameObjects.emplace_back("object" + std::to_string(o), false);
                object.State = o % 4;
                object.AppliedObjs = { "key" };
                object.Animas = { { "idle", AnimaStateRecord::playing, 0.5f, 1 } };
            }
        }
    }
    return record;
}

void BM_SaveProfile(benchmark::State& state)
{
    ProfileRecord record = BigProfile();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorvin_bench_profile";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "0.xml").string();
    for (auto _ : state) {
        if (!WriteProfileFile(path, record)) {
            state.SkipWithError("the profile could not be written");
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond);

void BM_SaverXmlOnly(benchmark::State& state)
{
    ProfileRecord record = BigProfile();
    for (auto _ : state) {
        auto out = std::make_shared<std::ostringstream>();
        VFS::SaverXml saver("0.xml", out, "ascii");
        saver.EnterSection("Profile");
        record.Serialize(saver);
        saver.LeaveSection();
        saver.Close();
        benchmark::DoNotOptimize(out->str().size());
    }
}
BENCHMARK(BM_SaverXmlOnly)->Unit(benchmark::kMillisecond);

} // namespace

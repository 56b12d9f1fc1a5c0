// Reads arbitrary bytes as a level's gameobjects.xml: the settings, the objects the factory creates
// and their descriptions. Reports go to a hook that answers at once, so that nothing waits for a
// player.

#include "FuzzLog.h"
#include "FuzzRunDirectory.h"
#include "game/GAME/BoardSettings.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/GameObjectRegistries.h"
#include "platform/MessageBox.h"
#include "velk/core/Debug.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string gDirectory;

int AnswerOk(const std::string&, const std::string&, Plat::MsgButtons)
{
    return Plat::kMsgOk;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DropEngineLog();
    Debug::SetReportHook(AnswerOk);
    // The level's folder goes with the run.
    const std::filesystem::path directory = MakeRunDirectory("fuzz_level_settings");
    gDirectory = directory.string() + "/";
    return directory.empty() ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen((gDirectory + "gameobjects.xml").c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    LocationInfo location(0);
    location.Levels.push_back({ "level", "", true, false, false });
    BoardSettings settings;
    settings.levelName = "level";
    settings.directory = gDirectory;
    GameObjectList objects;
    GetGameObjectRegistries().Clear();
    settings.Load(location, objects);
    GetGameObjectRegistries().Clear();
    return 0;
}

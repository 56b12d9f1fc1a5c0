#include "game/Aquarium/FishManager.h"

#include "game/App/GameErrors.h"
#include "game/Aquarium/AquariumRandom.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/image/AppImageFactories.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// A sheet through the shared image cache; null when it cannot be loaded, with why in fault. The
// loader's own report of the file is taken into the caller's, so that the author gets one box.
Fw::ImagePtr LoadSheet(const std::string& path, std::string& fault)
{
    GameErrors::HeldImageReports loaderReports;
    Fw::ImagePtr image;
    if (Velk::ImageFileFactory* factory = Velk::ImageFileFactory::Instance()) {
        factory->GetImage(image, path, nullptr);
    }
    if (!image) {
        fault = GameErrors::PictureFault(path, loaderReports.TakeAll(path));
    }
    return image;
}

// A cel-grid count as the image keeps it: cut to an integer, 1 to 65535.
std::uint16_t GridCount(float count)
{
    if (!(count >= 1.0f)) {
        return 1;
    }
    return static_cast<std::uint16_t>(std::min(count, 65535.0f));
}

// Gives the sheet its cel grid. Sheets are shared through the image cache, and a location that
// loads on its thread may set the grid of a sheet that the main thread is drawing: only a grid
// that changes is written.
void SetCelGrid(Fw::Image& sheet, float cols, float rows)
{
    const std::uint16_t c = GridCount(cols);
    const std::uint16_t r = GridCount(rows);
    if (sheet.mCols != c) {
        sheet.mCols = c;
    }
    if (sheet.mRows != r) {
        sheet.mRows = r;
    }
}

} // namespace

FishManager::~FishManager() = default;

void FishManager::Clear()
{
    SGxVecGroup::Clear();
    mSettings = nullptr;
    mKinds.clear();
}

std::string FishManager::SettingsFile() const
{
    return ShownPath((mSettings != nullptr ? mSettings->directory : std::string()) + "gameobjects.xml");
}

void FishManager::LoadFishDefinitions(const AquariumSettings& settings)
{
    Clear();
    mSettings = &settings;
    for (const auto& [id, def] : settings.fishDefs) {
        const std::string swimPath = settings.directory + def.path;
        const std::string turnPath = settings.directory + def.pathturn;
        std::string swimFault;
        std::string turnFault;
        Fw::ImagePtr swim = LoadSheet(swimPath, swimFault);
        Fw::ImagePtr turn = LoadSheet(turnPath, turnFault);
        if (!swim || !turn) {
            // Each sheet that failed is named, so that the author mends both at once.
            for (const auto& [path, fault] :
                { std::pair { swimPath, swimFault }, std::pair { turnPath, turnFault } }) {
                if (!fault.empty()) {
                    const std::string text = SettingsFile() + ": Aquarium -> FishDef " + std::to_string(id)
                        + ": can't load " + ShownPath(path) + ": " + fault + "; no fish of it swim";
                    // A sheet lost to a damaged pack is reported as that pack's damage.
                    if (!VFS::ReportDamage(path, text))
                        GameErrors::ReportError(text, false);
                }
            }
            continue;
        }
        SetCelGrid(*swim, def.cols, def.rows);
        SetCelGrid(*turn, def.colsturn, def.rowsturn);
        mKinds[id] = FishKindRecord { std::move(swim), std::move(turn), def.fps };
    }
}

void FishManager::SpawnFish()
{
    if (mSettings == nullptr) {
        return;
    }
    RandomGenerator& random = AquariumRandom();
    long long asked = 0;
    for (const AquariumSettings::Area& area : mSettings->areas) {
        for (const auto& [id, range] : area.fish) {
            // The range's ends in order, so that a count of min..max is drawn either way round.
            const int low = std::min(range.min, range.max);
            const int high = std::max(range.min, range.max);
            int count = low;
            if (low != high) {
                count = low + random.Next15() % (high - low);
            }
            const auto kind = mKinds.find(id);
            if (count <= 0 || kind == mKinds.end()) {
                continue;
            }
            asked += count;
            const int room = kMaxFish - GetChildCount();
            for (int i = 0; i < std::min(count, room); ++i) {
                AddChild(new Fish(*this, kind->second, area));
            }
        }
    }
    if (asked > kMaxFish) {
        GameErrors::ReportError(SettingsFile() + ": Aquarium: " + std::to_string(asked)
                + " fish are asked for; only " + std::to_string(GetChildCount()) + " are made (at most "
                + std::to_string(kMaxFish) + ")",
            false);
    }
}

void FishManager::Update(float dt)
{
    for (const Tesk::SGxNodePtr& child : GetChildren()) {
        Fish& fish = static_cast<Fish&>(*child);
        // Held for the whole step: a state that replaces itself is released by the fish.
        const FishUpdaterPtr state = fish.GetState();
        if (state) {
            state->Update(fish, dt);
        }
    }
}

Fish& FishManager::GetFish(int index) const
{
    return static_cast<Fish&>(*GetChildren()[static_cast<std::size_t>(index)]);
}

float FishManager::ScaleForDepth(float z) const
{
    if (mSettings == nullptr) {
        return 1.0f;
    }
    const float scale = std::pow(mSettings->fov, -(z + mSettings->z1));
    return std::isnan(scale) ? 0.0f : std::clamp(scale, 0.0f, FLT_MAX);
}

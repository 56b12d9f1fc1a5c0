// The game application's developer tools: its commands and the list of the game's steps.
#include "game/DeveloperCommands.h"
#include "game/GameApp.h"
#include "game/InLevel/WidgetResources.h"
#include "velk/_tesk/input/GameCPU.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/core/Debug.h"
#include "velk/framework/gui/GuiProto.h"
#include "velk/framework/widgets/ListWidget.h"
#include "velk/framework/widgets/WidgetManager.h"

namespace {

constexpr const char* kLocationListProto = "GUI_LOCATION_LIST";

// The first list in the tree below container (itself included), depth first.
Fw::ListWidget* FindList(Fw::WidgetContainer& container)
{
    // The container is tested before its children, so a prototype whose root is itself a list
    // works too.
    if (auto* list = dynamic_cast<Fw::ListWidget*>(&container))
        return list;
    for (Fw::Widget* child = container.FirstChild(); child; child = container.NextChild(child)) {
        if (Fw::ListWidget* list = FindList(*child))
            return list;
    }
    return nullptr;
}

} // namespace

void GameApp::RegisterDeveloperCommands()
{
    if (Tesk::GameCPU* registry = Tesk::GetGameCPU())
        DeveloperCommands::Register(*registry, *this);
}

// Uses the parent pointer as the shown state. A list on screen is taken off but kept, a kept one
// is put back, and a missing one is built first. Building reads mGameStructure, so the first call
// must come after the loading thread has ended.
void GameApp::ToggleLocationList()
{
    if (mLocationList && mLocationList->mParent) {
        mLocationList->mParent->RemoveChild(mLocationList.get());
        return;
    }
    if (!mLocationList) {
        Tesk::ResourceManager* manager = mResources ? mResources->GetManager() : nullptr;
        const Tesk::Gui::ProtoPtr proto = manager ? manager->GetGuiProto(kLocationListProto) : nullptr;
        mLocationList = proto ? proto->CreateWidget(nullptr) : nullptr;
        Fw::ListWidget* list = mLocationList ? FindList(*mLocationList) : nullptr;
        if (!list) {
            // Dropped so that the next call builds again instead of showing a widget without a
            // list.
            mLocationList.reset();
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << "The location list cannot be built: no prototype \""
                                    << kLocationListProto << "\" with a list\n";
            return;
        }
        // Filled only when built, so later openings show the same rows. A parallax step "A" with
        // ExtraPlay reads "----------A__[CE]".
        for (const GameStructureStep& step : mGameStructure.GetSteps()) {
            const std::string prefix = step.Kind == GameStructureStep::kParallax ? "----------" : "";
            list->AddLine(prefix + step.Name + (step.ExtraPlay ? "__[CE]" : ""), false);
        }
    }
    GetWidgetManager()->AddChild(mLocationList.get());
}

// The mode has no field of its own; it is the developer view level, so changing either changes
// both.
int GameApp::GetHideObjectsMode() const
{
    return GetDeveloperViewLevel();
}

void GameApp::CycleHideObjectsMode()
{
    // Steps through 0, 1, 2, 3 and back to 0, as (3 + 1) % 4 = 0.
    SetDeveloperViewLevel((GetDeveloperViewLevel() + 1) % 4);
}

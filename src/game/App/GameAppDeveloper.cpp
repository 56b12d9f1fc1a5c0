// The game application's developer tools: its commands and the list of the game's steps.
#include "game/App/DeveloperCommands.h"
#include "game/App/GameApp.h"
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
    // The container itself is tested before its children, so a prototype whose root is already a
    // list gives that root.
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

// The list is built at the first showing. Hiding it only detaches it, and while mLocationList is
// held the next call puts the same widget back without reading the steps again.
void GameApp::ToggleLocationList()
{
    if (mLocationList && mLocationList->mParent) {
        mLocationList->mParent->RemoveChild(mLocationList.get());
        return;
    }
    if (!mLocationList) {
        // The start-up loading thread rebuilds the game structure: the list waits for it.
        if (IsStartUpLoading()) {
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << "The location list waits for the start-up loading to end\n";
            return;
        }
        // When no list comes out, MakeListWidget also returns null, so mLocationList stays empty
        // and the next call tries the build again.
        Fw::ListWidget* list = nullptr;
        mLocationList = MakeListWidget(kLocationListProto, list);
        if (!list)
            return;
        for (const GameStructureStep& step : mGameStructure.GetSteps()) {
            // A parallax step named "A" that belongs to the extra play gives the line
            // "----------A__[CE]", while a plain location "B" gives just "B".
            const std::string prefix = step.Kind == GameStructureStep::kParallax ? "----------" : "";
            list->AddLine(prefix + step.Name + (step.ExtraPlay ? "__[CE]" : ""), false);
        }
    }
    GetWidgetManager()->AddChild(mLocationList.get());
}

// The returned pointer owns the whole widget tree and list points into it, so list is valid only
// as long as that tree lives.
std::shared_ptr<Fw::Widget> GameApp::MakeListWidget(const std::string& protoName, Fw::ListWidget*& list) const
{
    list = nullptr;
    // Each step hands a null on to the next, so the one test of list below covers a missing
    // manager, prototype, widget or inner list.
    Tesk::ResourceManager* manager = mResources ? mResources->GetManager() : nullptr;
    const Tesk::Gui::ProtoPtr proto = manager ? manager->GetGuiProto(protoName) : nullptr;
    std::shared_ptr<Fw::Widget> widget = proto ? proto->CreateWidget(nullptr) : nullptr;
    list = widget ? FindList(*widget) : nullptr;
    if (!list) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "The list cannot be built: no prototype \"" << protoName
                                << "\" with a list\n";
        return nullptr;
    }
    return widget;
}

int GameApp::GetHideObjectsMode() const
{
    return GetDeveloperViewLevel();
}

void GameApp::CycleHideObjectsMode()
{
    // The level runs 0, 1, 2, 3 and then back to 0, since (3 + 1) % 4 is 0.
    SetDeveloperViewLevel((GetDeveloperViewLevel() + 1) % 4);
}

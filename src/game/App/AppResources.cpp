/*
 * Owns the resource manager and loads through it in two stages. InitResources must come first: it
 * creates the manager, installs it as the particle source and loads the start-up groups.
 * LoadGameResources then works through the main group step by step and extracts the menu images.
 * Failures of either stage end in ShowResourceError, which reads the manager's error text.
 */
#include "game/App/AppResources.h"

#include "game/App/GroupImageBindings.h"
#include "game/App/LocalizedDir.h"
#include "platform/MessageBox.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/BoxCaption.h"
#include "velk/core/Debug.h"
#include "velk/core/Threads.h"

namespace {

constexpr const char* kGameGroup = "Game";

void NoteResources(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}

} // namespace

AppResources::AppResources(Fw::SoundManager* sounds)
    : mSounds(sounds)
{
}

AppResources::~AppResources()
{
    // Without a manager no source was installed, so there is nothing to restore. The restoring
    // happens before the member's destruction, so the source never points at a destroyed manager.
    if (mManager) {
        ClearMenuImages();
        SetPSystemResourceSource(mPreviousSource);
    }
}

std::string AppResources::ManifestPath()
{
    return GetLocalizedDir() + "properties/resources.xml";
}

bool AppResources::InitResources()
{
    // Otherwise a second call would save the old manager, destroyed just below, as the previous
    // source.
    if (mManager)
        SetPSystemResourceSource(mPreviousSource);
    ClearMenuImages();
    mManager = std::make_unique<Tesk::ResourceManager>(mSounds);
    mPreviousSource = SetPSystemResourceSource(mManager.get());
    mManager->RegisterGuiProtoType("Gui.Widget");

    const std::string manifest = ManifestPath();
    if (!mManager->ParseResourcesFile(manifest)) {
        ShowResourceError();
        return false;
    }
    NoteResources("Resource manifest \"" + manifest + "\" read");
    // The images come last because they are taken from the loaded groups; the first failure skips
    // the rest.
    if (!LoadGroup("App.Init") || !LoadGroup("Init") || !ExtractLoadingScreenImages(*mManager)) {
        ShowResourceError();
        return false;
    }
    return true;
}

bool AppResources::LoadGroup(const std::string& group)
{
    if (!mManager->LoadResources(group))
        return false;
    NoteResources("Resource group \"" + group
        + "\" loaded: " + std::to_string(mManager->CountGroupResources(group)) + " resources");
    return true;
}

bool AppResources::LoadGameResources(LoadProgress& progress)
{
    mManager->BeginLoadResources(kGameGroup);
    while (mManager->LoadPendingResource()) {
        if (!progress.Advance(1))
            return false;
    }
    // The loop ends the same way after success and failure, so the error state is checked here.
    if (mManager->HadError() || !ExtractMenuImages(*mManager)) {
        ShowResourceError();
        return false;
    }
    NoteResources(std::string("Resource group \"") + kGameGroup
        + "\" loaded: " + std::to_string(CountGameResources()) + " resources");
    return true;
}

int AppResources::CountGameResources() const
{
    return mManager ? mManager->CountGroupResources(kGameGroup) : 0;
}

void AppResources::ShowResourceError() const
{
    std::string text = mManager->GetErrorText();
    NoteResources("Resource error: " + text);
    // A file the game could not read because its pack is damaged: the one box names the pack, and
    // that the game cannot go on without it.
    if (const std::string damage = VFS::TakeHeldDamage(); !damage.empty())
        text += ". The game cannot go on.\n" + damage;
    Plat::ShowMessageBox(text, GetBoxCaption(), Plat::MsgButtons::Ok);
}

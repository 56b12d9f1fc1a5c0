#pragma once

#include <memory>
#include <string>

class LoadProgress;
class PSystemResourceSource;

namespace Fw {
class SoundManager;
}
namespace Tesk {
class ResourceManager;
}

// The application's resources for the life of the application: its resource manager, read from
// the manifest of the language folder, and its start-up loading steps. While a manager exists it
// answers the particle placements' lookups of definitions by id (PSystemInfo).
class AppResources {
public:
    // sounds (not owned, may be null) loads the sounds of the manifest.
    explicit AppResources(Fw::SoundManager* sounds);
    ~AppResources();
    AppResources(const AppResources&) = delete;
    AppResources& operator=(const AppResources&) = delete;

    // The start-up step: a new manager in place of any earlier one reads
    // GetLocalizedDir() + "properties/resources.xml" and loads the groups "App.Init" and "Init",
    // whose loading-screen images must be there; each step is logged with its counts. On failure
    // the manager's error text is logged and shown as a fatal error, and the result is false: the
    // application then ends (exit code 0).
    bool InitResources();

    // The start-up loading thread's work: loads the group "Game" one resource per step, advancing
    // progress after each, then binds the menu images. False, without a report, when progress asks
    // to stop; false with the error shown (the application goes on) when a resource or a menu
    // image is missing.
    bool LoadGameResources(LoadProgress& progress);

    // Load steps of the group "Game", for the loading screen's count of expected tasks.
    int CountGameResources() const;

    Tesk::ResourceManager* GetManager() const { return mManager.get(); }

    // The manifest of the language folder.
    static std::string ManifestPath();

private:
    // Logs the error text and shows it as a fatal error, with the reports of damaged packs held on
    // this thread (VFS::HeldDamage).
    void ShowResourceError() const;
    // Loads group in one call and logs it; false after a failure.
    bool LoadGroup(const std::string& group);

    Fw::SoundManager* mSounds;
    std::unique_ptr<Tesk::ResourceManager> mManager;
    PSystemResourceSource* mPreviousSource = nullptr;
};

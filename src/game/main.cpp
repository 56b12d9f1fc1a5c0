// The game's entry point. Start-up grows here as the engine's parts come in.
#include "PakPassword.h"
#include "game/AppResources.h"
#include "game/LocalizedDir.h"
#include "game/MemoryImageFactories.h"
#include "platform/MessageBox.h"
#include "platform/NativeFs.h"
#include "velk/_tesk/input/GameCPU.h"
#include "velk/_tesk/input/KbdBinds.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/AppPaths.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/core/Utf8Files.h"
#include "velk/framework/sound/DSoundManager.h"
#include "velk/framework/sound/SoundManagerNull.h"

#include <string>
#include <string_view>

namespace {

constexpr const char* kCompany = "Quorvin";
// The application title while the properties do not give "AppTitle".
constexpr const char* kDefaultAppTitle = "QUORVIN_PROJECT";

// Logs one start-up line.
void Note(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}

// The command line as the framework checks it: "-chdir=<folder>" names the working directory to
// start in, "-ard=cwd" (any letter case) belongs to the application paths, and any other argument
// is shown as a fatal error, which ends the program.
bool ProcessCommandLine(int argc, char** argv, std::string& startDir)
{
    constexpr std::string_view kChDir = "-chdir=";
    constexpr std::string_view kResourceDirCwd = "-ard=cwd";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(kChDir)) {
            startDir = arg.substr(kChDir.size());
        } else if (arg.size() < kResourceDirCwd.size()
            || !EqualNoCase(arg.substr(0, kResourceDirCwd.size()), kResourceDirCwd)) {
            const std::string text = "Invalid command line parameter: " + std::string(arg);
            Note(text);
            Plat::ShowMessageBox(text, "FATAL_ERROR", Plat::MsgButtons::Ok);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    AppPaths paths;
    SetAppPaths(&paths);
    paths.company = kCompany;
    paths.title = kDefaultAppTitle;
    paths.Init(argc, argv);
    CreateDirectories(paths.userDataDir);
    OpenLogUser(paths.exeName);
    Note(paths.title + " started, user data in " + Plat::NativePath(paths.userDataDir));

    std::string startDir;
    if (!ProcessCommandLine(argc, argv, startDir)) {
        ReleaseLogUser();
        SetAppPaths(nullptr);
        return 3;
    }
    if (!startDir.empty()) {
        Utf8ChDir(startDir);
        Note("Working directory: " + Utf8GetCwd());
    }

    // The packs: data.pak with the archive password, localized.pak without; the one mounted last
    // is searched first.
    VFS::MP vfs(false);
    vfs.Mount("data.pak", BuildDataPakPassword());
    vfs.Mount("localized.pak", "");
    const std::string language = ReadLanguageCode();
    Note("Language \"" + language + "\", localized files in " + GetLocalizedDir());

    // The key-binding table and the command registry exist before the properties declare bindings.
    Tesk::GameCPU commands;
    Tesk::SetGameCPU(&commands);
    Velk::KbdBinds binds;
    Velk::SetKbdBinds(&binds);
    Velk::AppProps props;
    SetAppProps(&props);
    props.LoadAll(GetLocalizedDir());
    vfs.SetExternalSearch(props.Get<bool>("VfsDoExternalSearch", Velk::gDeveloperMode.load()));

    // With the properties read, the title is their "AppTitle", and the paths are worked out again.
    paths.title = props.Get<std::string>("AppTitle", kDefaultAppTitle);
    paths.companyTitle.clear();
    paths.Init(argc, argv);
    CreateDirectories(paths.userDataDir);
    Note("Title \"" + paths.title + "\", user data in " + Plat::NativePath(paths.userDataDir));

    // The resources: the manifest of the language folder and the groups "App.Init" and "Init".
    // Until the display exists renderer images are memory images. Sounds play through the audio
    // device, or silently when it does not open. A failed start-up has shown its error and ends the
    // program with exit code 3.
    Fw::SoundManagerPtr sounds = new Fw::DSoundManager(Fw::AcquireAudioMixer());
    if (!sounds->IsAvailable()) {
        Note("No sound device: sounds stay silent");
        sounds = new Tesk::SoundManagerNull;
    }
    MemoryImageFactories imageFactories;
    AppResources resources(sounds.get());
    const bool initialised = resources.InitResources();

    SetAppProps(nullptr);
    Velk::SetKbdBinds(nullptr);
    Tesk::SetGameCPU(nullptr);
    ReleaseLogUser();
    SetAppPaths(nullptr);
    return initialised ? 0 : 3;
}

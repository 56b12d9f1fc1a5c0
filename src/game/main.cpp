// The game's entry point: builds the program-wide objects in order, lets the application object
// initialise and run, and tears everything down in reverse order on every path.
#include "PakPassword.h"
#include "game/App/AppResources.h"
#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/App/GameErrors.h"
#include "game/App/LocalizedDir.h"
#include "game/Profile/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/NativeFs.h"
#include "platform/WindowSystem.h"
#include "sqwrap/Host.h"
#include "sqwrap/ScriptApi.h"
#include "velk/_tesk/input/GameCPU.h"
#include "velk/_tesk/input/KbdBinds.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/properties/PropRead.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/AppPaths.h"
#include "velk/core/BoxCaption.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/app/CommandLine.h"
#include "velk/framework/app/CrashHandler.h"

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kCompany = "Quorvin";
// The application title while the properties do not give "AppTitle".
constexpr const char* kDefaultAppTitle = "QUORVIN_PROJECT";
constexpr int kExitInitFailed = 3;

void Note(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}

// Content faults found before the game's error report exists (in the language file and the
// properties files): they reach that report once the game is made, or the log if it never is.
std::vector<std::string> gEarlyContentErrors;

void KeepEarlyContentError(const std::string& text)
{
    gEarlyContentErrors.push_back(text);
}

void LogEarlyContentErrors()
{
    for (const std::string& text : gEarlyContentErrors)
        Note("Content error: " + text);
    gEarlyContentErrors.clear();
}

// Publishes an object of `main`'s frame for as long as it lives: the pointer is set right after the
// object is built and cleared right before it goes.
template <class T> class Published {
public:
    explicit Published(void (*publish)(T*))
        : mPublish(publish)
    {
        mPublish(&mObject);
    }
    ~Published() { mPublish(nullptr); }
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    T& operator*() { return mObject; }
    T* operator->() { return &mObject; }

private:
    T mObject;
    void (*mPublish)(T*);
};

// The log as one holder of it, for as long as `main` runs. The hold that the run's first log write
// took lasts until the process ends, so releasing this one alone would leave the log open: it is
// closed here, and what is written after it is dropped.
class LogUser {
public:
    explicit LogUser(const std::string& name) { OpenLogUser(name); }
    ~LogUser()
    {
        ReleaseLogUser();
        Debug::CloseLog();
    }
    LogUser(const LogUser&) = delete;
    LogUser& operator=(const LogUser&) = delete;
};

// Works out the folders from the command line; creates none.
void InitPaths(AppPaths& paths, const std::string& title, const std::vector<const char*>& argv)
{
    paths.company = kCompany;
    paths.title = title;
    paths.companyTitle.clear();
    paths.Init(int(argv.size()) - 1, argv.data());
    Fw::SetCrashReportFolder(paths.userDataDir);
}

// Creates the user-data folder the paths name now, put on the disk in its parent as the saves'
// folders are, and opens the log there; it begins with what was logged while it was held.
void OpenLogIn(const AppPaths& paths, std::optional<LogUser>& log)
{
    MakeFolderOnDisk(paths.userDataDir);
    log.emplace(paths.exeName);
}

// A start-up error the game cannot go on from: logged and shown. Without a title the log goes to
// the maker's folder.
int StartUpFailure(const std::string& text, const AppPaths& paths, std::optional<LogUser>& log)
{
    Tesk::SetContentErrorReport(nullptr);
    if (!log)
        OpenLogIn(paths, log);
    LogEarlyContentErrors();
    Note(text);
    Plat::ShowMessageBox(text, GetBoxCaption(), Plat::MsgButtons::Ok);
    return kExitInitFailed;
}

// True when the log is in the user-data folder; otherwise says where it went, in the log and, with
// tellPlayer, to the player, since saved games cannot be written there either.
bool CheckUserDataFolder(const AppPaths& paths, bool tellPlayer)
{
    const std::string folder = Plat::NativePath(paths.userDataDir);
    const std::string log = Plat::NativePath(Debug::GetLogPath());
    if (log.starts_with(folder) && log.find('/', folder.size()) == std::string::npos)
        return true;
    const std::string text = "The user-data folder " + folder
        + " cannot be written: saved games cannot be kept there. The log is " + log;
    Note(text);
    if (tellPlayer)
        Plat::ShowMessageBox(text, GetBoxCaption(), Plat::MsgButtons::Ok);
    return false;
}

// The faults found so far in the packs that start-up cannot do without (the mount manager's content
// error, naming the pack, that it is damaged or cannot be read, and what to do), or empty. The
// files such a pack lost are the game's: going on would only report them one by one, under
// defaults for the properties it held.
std::string StartUpPackDamage(const VFS::MP& vfs)
{
    for (const char* pack : { "data.pak", "localized.pak" })
        if (std::string damage = vfs.Fault(pack); !damage.empty())
            return damage;
    return {};
}

// Ends start-up on a damaged or unreadable pack: its content error, kept so far, is the one box.
int PackDamaged(const std::string& damage, const AppPaths& paths, std::optional<LogUser>& log)
{
    std::erase(gEarlyContentErrors, damage);
    return StartUpFailure(damage, paths, log);
}

// The properties file that start-up cannot do without, or the pack it comes from: a message naming
// the file, else empty.
std::string CheckBaseProperties(Velk::AppProps::BaseFile base, bool dataMounted)
{
    using BaseFile = Velk::AppProps::BaseFile;
    const std::string file = Velk::AppProps::kPropertiesFile;
    if (base == BaseFile::Unreadable)
        return "The properties file \"" + file + "\" cannot be read (it is no readable XML).";
    if (base == BaseFile::Missing && !dataMounted)
        return "The game's data file \"data.pak\" is missing: \"" + file + "\" cannot be read.";
    if (base == BaseFile::Missing)
        Note("No \"" + file + "\": the properties keep their defaults");
    return {};
}

int Run(const std::vector<const char*>& argv)
{
    const int argc = int(argv.size()) - 1;

    // The folders, with the title still empty: the user-data folder is the company's. Nothing is
    // written to disk until the properties give the title: the log is held in memory until then.
    Published<AppPaths> paths(SetAppPaths);
    InitPaths(*paths, {}, argv);
    Debug::HoldLog();
    std::optional<LogUser> log;

    // The packs: data.pak with the archive password, localized.pak without; the one mounted last
    // is searched first. A pack that is missing is logged by the mount manager; a damaged one ends
    // start-up with one box naming it, before anything is written under a title.
    VFS::MP vfs(false);
    Tesk::SetContentErrorReport(&KeepEarlyContentError);
    const bool dataMounted = vfs.Mount("data.pak", BuildDataPakPassword());
    const bool localizedMounted = vfs.Mount("localized.pak", "");
    const std::string language = ReadLanguageCode();
    Note("Language \"" + language + "\", localized files in " + GetLocalizedDir());
    if (const std::string damage = StartUpPackDamage(vfs); !damage.empty())
        return PackDamaged(damage, *paths, log);
    if (!localizedMounted && !vfs.Open(AppResources::ManifestPath().c_str()))
        return StartUpFailure("The game's data file \"localized.pak\" is missing: \""
                + AppResources::ManifestPath() + "\" cannot be read.",
            *paths, log);

    // The key-binding table and the command registry exist before the properties declare bindings.
    Published<Tesk::GameCPU> commands(Tesk::SetGameCPU);
    Published<Velk::KbdBinds> binds(Velk::SetKbdBinds);
    Published<Velk::AppProps> props(SetAppProps);
    const std::string baseProblem = CheckBaseProperties(props->LoadAll(GetLocalizedDir()), dataMounted);
    if (const std::string damage = StartUpPackDamage(vfs); !damage.empty())
        return PackDamaged(damage, *paths, log);
    if (!baseProblem.empty())
        return StartUpFailure(baseProblem, *paths, log);
    vfs.SetExternalSearch(
        AnyProps::GetLogged<bool>(*props, "VfsDoExternalSearch", Velk::gDeveloperMode.load(), "bool"));

    // With the properties read, the log opens in the company's folder; the titles are the
    // properties', and the folders are worked out again; the log moves into the title's folder.
    SetWinTitle(AnyProps::GetLogged<std::string>(*props, "WinTitle", {}, "text"));
    SetAppTitle(AnyProps::GetLogged<std::string>(*props, "AppTitle", kDefaultAppTitle, "text"));
    OpenLogIn(*paths, log);
    CheckUserDataFolder(*paths, false);
    InitPaths(*paths, GetAppTitle(), argv);
    MakeFolderOnDisk(paths->userDataDir);
    Debug::MoveLog(paths->userDataDir);
    Note("Title \"" + GetAppTitle() + "\", user data in " + Plat::NativePath(paths->userDataDir));
    CheckUserDataFolder(*paths, true);

    bool initialised = false;
    bool startUpFailed = false;
    {
        Sqwrap::Host host;
        {
            GameApp app;
            for (const std::string& text : gEarlyContentErrors)
                GameErrors::ReportError(text, false);
            gEarlyContentErrors.clear();
            Fw::SetCrashApp(&app,
                { GetAppTitle().c_str(), app.GetProductVersion().c_str(), Plat::NowMs(),
                    Plat::CurrentThreadId(), false });
            {
                // Damaged files of the start-up are reported once it is over, or in the box that
                // ends it.
                const VFS::HeldDamage heldDamage;
                initialised = app.Init(argc, argv.data());
            }
            if (initialised) {
                RegisterScriptApi(host);
                app.Start();
                startUpFailed = app.IsStartUpFailed();
            }
            Fw::SetCrashApp(nullptr, {});
        }
        Note("Application object destroyed");
    }
    Note("Script host destroyed");
    // The log closes before the properties, the key bindings, the commands and the packs go.
    log.reset();
    return initialised && !startUpFailed ? 0 : kExitInitFailed;
}

} // namespace

int main(int argc, char** argv)
{
    // The arguments the framework looks at: at most 15, the program path included.
    const std::vector<std::string> args = Fw::LimitArguments(argc, argv);
    std::vector<const char*> argp;
    for (const std::string& arg : args)
        argp.push_back(arg.c_str());
    argp.push_back(nullptr);
    Fw::InstallCrashFilter();
    Plat::InstallStopSignals();
    const int exitCode = Run(argp);
    Fw::RestoreCrashFilter();
    return exitCode;
}

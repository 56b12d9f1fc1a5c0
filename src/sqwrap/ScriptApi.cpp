#include "sqwrap/ScriptApi.h"

#include "sqwrap/Host.h"
#include "sqwrap/HostHandlers.h"
#include "sqwrap/Invoker.h"
#include "sqwrap/ScriptFiles.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

#include <chrono>
#include <string>

namespace {

constexpr int kInitialStack = 1024;
// A handler of the game's screens runs for a frame's share of time: one running for seconds has
// gone wrong (it is logged and not called again), one running for many seconds never returns.
constexpr std::chrono::milliseconds kCallLimit(3000);
constexpr std::chrono::milliseconds kCallGiveUp(15000);

// Shows the engine's report box with the caption and the text.
void ScriptMsgBox(const char* caption, const char* text)
{
    {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "\n" << text;
    }
    Debug::MsgBox(caption, {}, false);
}

std::string ScriptAddSlash(const std::string& path)
{
    return VFS::AddSlash(path);
}

std::string ScriptNormalize(const std::string& path, const std::string& base)
{
    return VFS::Normalize(path, base);
}

} // namespace

void RegisterScriptApi(Sqwrap::Host& host)
{
    host.Open(kInitialStack);
    Sqwrap::InstallStandardHandlers(host);
    host.WatchCalls(kCallLimit, kCallGiveUp);
    const Sqwrap::Object root = host.RootTable();
    root.BindFunction("MsgBox", Sqwrap::MakeFunction(&ScriptMsgBox));
    RegisterScriptRect(host, root);
    RegisterScriptVec2(host, root);
    RegisterScriptColor(host, root);

    const Sqwrap::Object gui = Sqwrap::Object::NewTable(host.GetVm(), "Gui");
    RegisterScriptWidget(host, gui);
    RegisterScriptProps(host, gui);

    const Sqwrap::Object vfs = Sqwrap::Object::NewTable(host.GetVm(), "VFS");
    RegisterScriptReader(host, vfs);
    vfs.BindFunction("GetSysDesktopPath", Sqwrap::MakeFunction(&Sqwrap::GetSysDesktopPath));
    vfs.BindFunction("DoSysFileCopy", Sqwrap::MakeFunction(&Sqwrap::DoSysFileCopy));
    vfs.BindFunction("AddSlash", Sqwrap::MakeFunction(&ScriptAddSlash));
    vfs.BindFunction("Normalize", Sqwrap::MakeFunction(&ScriptNormalize));

    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Script API registered\n";
}

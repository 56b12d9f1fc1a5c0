#include "sqwrap/ScriptApi.h"

#include "sqwrap/Host.h"
#include "sqwrap/HostHandlers.h"
#include "sqwrap/Invoker.h"
#include "sqwrap/ScriptFiles.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

#include <string>

namespace {

constexpr int kInitialStack = 1024;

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

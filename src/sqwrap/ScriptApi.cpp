#include "sqwrap/ScriptApi.h"

#include "sqwrap/Host.h"
#include "sqwrap/HostHandlers.h"
#include "velk/core/Debug.h"

namespace {

constexpr int kInitialStack = 1024;

} // namespace

void RegisterScriptApi(Sqwrap::Host& host)
{
    host.Open(kInitialStack);
    Sqwrap::InstallStandardHandlers(host);
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Script API registered\n";
}

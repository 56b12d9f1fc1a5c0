#include "sqwrap/Host.h"

#include "velk/core/Debug.h"

#include <atomic>

namespace Sqwrap {
namespace {

std::atomic<Host*> gHost { nullptr };

} // namespace

Host::Host()
{
    Host* none = nullptr;
    gHost.compare_exchange_strong(none, this);
}

Host::~Host()
{
    Close();
    Host* self = this;
    gHost.compare_exchange_strong(self, nullptr);
}

Host* Host::Instance()
{
    return gHost.load();
}

bool Host::Open(int initialStackSize)
{
    if (mOpen)
        return false;
    mOpen = true;
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Script host open (stack " << initialStackSize
                            << "); no script machine in this build yet\n";
    return true;
}

bool Host::Close()
{
    if (!mOpen)
        return false;
    mOpen = false;
    return true;
}

} // namespace Sqwrap

#include "platform/LoadedLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>

namespace Plat {
namespace {

// Opening a loaded library again with RTLD_NODELETE marks it to stay until exit; RTLD_NOLOAD
// loads nothing new. The program itself and the kernel's virtual library have no file to open.
int KeepLoaded(dl_phdr_info* info, std::size_t, void*)
{
    if (info->dlpi_name && info->dlpi_name[0] != '\0')
        dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

} // namespace

void KeepLoadedLibrariesUntilExit()
{
    dl_iterate_phdr(KeepLoaded, nullptr);
}

} // namespace Plat

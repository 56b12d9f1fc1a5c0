/*
 * Answers questions about an address in the running process: which module and segment hold it,
 * which symbol it belongs to and what words lie there. LocateCode hands a Search to the loader's
 * module walk, and VisitModule fills the caller's location through it. FindSymbol asks dladdr, and
 * ReadWords has the kernel do the copying. The first call of SystemCrashInspector builds the one
 * instance and with it fills gExecutable, which VisitModule later reads.
 */
#include "platform/CrashInspector.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/uio.h>
#include <unistd.h>

#include <climits>

namespace Plat {

namespace {

// The executable's own path, read once before any crash (the loader names it "").
char gExecutable[PATH_MAX];

struct Search {
    std::uintptr_t address;
    CodeLocation* location;
    bool found;
};

int VisitModule(dl_phdr_info* info, std::size_t, void* data)
{
    auto* search = static_cast<Search*>(data);
    unsigned segment = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        // Only loadable segments count, starting at 1: a hit in the second PT_LOAD header gives
        // section 2, whatever headers lie between.
        ++segment;
        const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
        // The first test keeps the unsigned subtraction from wrapping. The end is exclusive: with
        // start 0x1000 and size 0x200, 0x11ff matches and 0x1200 does not.
        if (search->address < start || search->address - start >= header.p_memsz)
            continue;
        const char* name = info->dlpi_name;
        search->location->modulePath = name && *name ? name : gExecutable;
        search->location->section = segment;
        // Counted from the start of the segment, not from the module's base.
        search->location->offset = std::uint32_t(search->address - start);
        search->found = true;
        // A value other than 0 ends the module walk.
        return 1;
    }
    return 0;
}

class SystemInspector final : public CrashInspector {
public:
    SystemInspector()
    {
        const ssize_t length = readlink("/proc/self/exe", gExecutable, sizeof(gExecutable) - 1);
        // readlink writes no terminator; on failure the path becomes an empty string.
        gExecutable[length > 0 ? length : 0] = '\0';
    }

    bool LocateCode(std::uintptr_t address, CodeLocation& location) override
    {
        Search search { address, &location, false };
        dl_iterate_phdr(VisitModule, &search);
        return search.found;
    }

    bool FindSymbol(std::uintptr_t address, SymbolAt& symbol) override
    {
        Dl_info info;
        // dladdr also succeeds when it knows the module but no symbol, and then leaves the
        // symbol's name and address null.
        if (!dladdr(reinterpret_cast<void*>(address), &info) || !info.dli_sname || !info.dli_saddr)
            return false;
        symbol.name = info.dli_sname;
        symbol.displacement = address - reinterpret_cast<std::uintptr_t>(info.dli_saddr);
        return true;
    }

    bool ReadWords(std::uintptr_t address, std::uintptr_t* words, std::size_t count) override
    {
        // The kernel copies without faulting: an unreadable address is an error, not a signal.
        const std::size_t bytes = count * sizeof(std::uintptr_t);
        iovec local { words, bytes };
        iovec remote { reinterpret_cast<void*>(address), bytes };
        // A partial copy counts as failure, though some of the words may already be overwritten.
        return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == ssize_t(bytes);
    }
};

} // namespace

CrashInspector& SystemCrashInspector()
{
    static SystemInspector inspector;
    return inspector;
}

} // namespace Plat

#pragma once

#include <cstddef>
#include <cstdint>

namespace Plat {

// Where a code address lies: the module (executable or shared library) that holds it, the
// 1-based number of its loaded segment, and the offset from that segment's start.
struct CodeLocation {
    const char* modulePath = ""; // empty when the address lies in no module
    unsigned section = 0;
    std::uint32_t offset = 0;
};

// The symbol at or below a code address: its (mangled) name and the distance from its start.
struct SymbolAt {
    const char* name = nullptr;
    std::uintptr_t displacement = 0;
};

// The questions a crash report asks about the process. The system inspector answers from the
// dynamic loader and reads memory without faulting; tests use FakeCrashInspector.
class CrashInspector {
public:
    virtual ~CrashInspector() = default;
    // False (and location untouched) when no module holds address.
    virtual bool LocateCode(std::uintptr_t address, CodeLocation& location) = 0;
    // False when no symbol is known for address.
    virtual bool FindSymbol(std::uintptr_t address, SymbolAt& symbol) = 0;
    // Reads count words at address; false when any of them is not readable.
    virtual bool ReadWords(std::uintptr_t address, std::uintptr_t* words, std::size_t count) = 0;
};

CrashInspector& SystemCrashInspector();

} // namespace Plat

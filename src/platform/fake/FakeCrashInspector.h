#pragma once

#include "platform/CrashInspector.h"

#include <map>
#include <string>
#include <vector>

namespace Plat {

// A process made up for crash-report tests: modules as address ranges (one segment each),
// symbols by address, and readable memory as words.
class FakeCrashInspector final : public CrashInspector {
public:
    struct Module {
        std::string path;
        std::uintptr_t start;
        std::uintptr_t size;
        unsigned section;
    };

    std::vector<Module> modules;
    std::map<std::uintptr_t, std::string> symbols; // start address -> name
    std::map<std::uintptr_t, std::uintptr_t> memory; // readable words by address

    bool LocateCode(std::uintptr_t address, CodeLocation& location) override
    {
        for (const Module& module : modules)
            if (address >= module.start && address - module.start < module.size) {
                location = { module.path.c_str(), module.section, std::uint32_t(address - module.start) };
                return true;
            }
        return false;
    }

    bool FindSymbol(std::uintptr_t address, SymbolAt& symbol) override
    {
        auto it = symbols.upper_bound(address);
        if (it == symbols.begin())
            return false;
        --it;
        symbol = { it->second.c_str(), address - it->first };
        return true;
    }

    bool ReadWords(std::uintptr_t address, std::uintptr_t* words, std::size_t count) override
    {
        for (std::size_t i = 0; i < count; ++i) {
            auto it = memory.find(address + i * sizeof(std::uintptr_t));
            if (it == memory.end())
                return false;
            words[i] = it->second;
        }
        return true;
    }
};

} // namespace Plat

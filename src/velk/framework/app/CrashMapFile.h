#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Fw {

// A linker map file in the text layout of "section:offset" symbol lines and "Line numbers"
// blocks, used to name the logical addresses of a crash report.
class CrashMapFile {
public:
    // Reads the file line by line (lines of up to 4096 characters); false when it cannot be read.
    bool Load(const std::string& path);
    // Takes one line of a map file.
    void AddLine(const std::string& line);

    // Rewrites every "SSSS:OOOOOOOO" logical address in report: the nearest symbol at or below it
    // in its section, demangled, with "+0x<distance>" when not at its start, and the source line
    // at or below it when the file has line records. Addresses below a section's first symbol stay.
    std::string Symbolise(const std::string& report) const;

    std::size_t SymbolCount() const { return mSymbols.size(); }
    std::size_t LineCount() const { return mLines.size(); }

private:
    using Key = std::pair<unsigned, std::uint32_t>; // section, offset
    struct LineRecord {
        std::string file;
        int line = 0;
    };

    std::map<Key, std::string> mSymbols;
    std::map<Key, LineRecord> mLines;
    std::string mSourceFile;
    bool mInLineBlock = false;
};

// Every mangled C++ name in text ("_Z...", up to a blank, '+' or the line's end) in its readable
// form, where the demangler knows it.
std::string DemangleSymbols(const std::string& text);
// The path of the first file named "*.map" in folder; empty when there is none.
std::string FindMapFile(const std::string& folder);

} // namespace Fw

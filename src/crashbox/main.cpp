// quorvin_crashbox: shows the report of a crashed game. The crash handler starts it in place of a
// window of its own (a crashed process cannot safely draw one) and writes the report to its
// standard input.
//
//   quorvin_crashbox <crash.txt path or ""> [copy]
//
// Names the report's symbols (mangled names; a "*.map" file in the working directory), writes the
// result over the report file when one is named, and shows it in the "Fatal Error!" box. With
// "copy" (the game's application object existed), the report with its names but before the map
// file's rewrite is on the clipboard while the box shows.

#include "platform/HeldClipboard.h"
#include "platform/MessageBox.h"
#include "velk/framework/app/CrashMapFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

int main(int argc, char** argv)
{
    std::string report((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    report = Fw::DemangleSymbols(report);
    const std::string copied = report;
    std::error_code error;
    const std::string mapPath = Fw::FindMapFile(std::filesystem::current_path(error).string());
    if (!mapPath.empty()) {
        Fw::CrashMapFile map;
        if (map.Load(mapPath))
            report = map.Symbolise(report);
    }
    if (argc > 1 && argv[1][0]) {
        std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
        file << report << '\n';
    }
    const auto show = [&report] {
        Plat::ShowMessageBox(
            "An unexpected error has occured!\n\n" + report, "Fatal Error!", Plat::MsgButtons::Ok);
    };
    if (argc > 2 && std::strcmp(argv[2], "copy") == 0)
        Plat::HoldClipboardWhile(copied, show);
    else
        show();
    return 0;
}

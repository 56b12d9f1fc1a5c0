// Mounts arbitrary bytes as a zip archive with a password, as the game mounts data.pak, and reads a
// fixed list of entries through the mount manager: the archive's index, the entry headers, the
// decryption and the inflation of whatever it holds under those names. The archive is a file in a
// folder of the run's own, removed when the run ends.

#include "FuzzLog.h"
#include "FuzzRunDirectory.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string gArchive;

// Names as the game asks for them; "./" keeps loose files of the working folder out.
const char* const kEntries[] = { "./properties/properties.xml", "./locations/GameStructure.xml",
    "./images/title.png", "./Dialogs/ObjWrong_01.xml", "./music/theme.ogg", "./a", "./dir/" };

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DropEngineLog();
    const std::filesystem::path directory = MakeRunDirectory("fuzz_zip_index");
    gArchive = (directory / "data.pak").string();
    return directory.empty() ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(gArchive, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    VFS::MP files(false);
    if (!files.Mount(gArchive, "fuzzing password")) {
        return 0;
    }
    for (const char* name : kEntries) {
        const VFS::IStreamPtr stream = files.Open(name);
        if (stream) {
            char buffer[4096];
            while (stream->read(buffer, sizeof buffer) || stream->gcount() > 0) { }
        }
    }
    return 0;
}

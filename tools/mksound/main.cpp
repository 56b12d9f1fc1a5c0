// mksound: synthesises the sounds and the music of the demo game "The Keeper's Clock".
//
//   mksound <out-dir>
//
// Writes every sound below <out-dir> (folders are made as needed), laid out as the game's data
// root ("sounds/bell.ogg", "music/menu.ogg"), as mono Ogg Vorbis, and lists what it wrote. The same build
// always writes the same bytes.

#include "OggVorbisWriter.h"
#include "Sounds.h"
#include "Synthesis.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: mksound <out-dir>\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (const Mksound::Sound& sound : Mksound::AllSounds()) {
        const std::filesystem::path file = out / sound.file;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::string error;
        if (!Mksound::WriteOggVorbis(file.string(), sound.make(), Mksound::kSampleRate, error)) {
            std::cerr << "mksound: cannot write " << file.string() << ": " << error << "\n";
            return 1;
        }
        std::cout << sound.file << ": " << sound.description << "\n";
    }
    return 0;
}

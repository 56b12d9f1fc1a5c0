// mkart: draws the pictures of the demo game "The Keeper's Clock".
//
//   mkart <out-dir>
//
// Writes every picture below <out-dir> (folders are made as needed), laid out as the game's data
// root ("images/menu/found.png"), and lists what it wrote.

#include "Pictures.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: mkart <out-dir>\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (const Mkart::Picture& picture : Mkart::AllPictures()) {
        const std::filesystem::path file = out / picture.file;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        try {
            if (!picture.draw(file.string())) {
                std::cerr << "mkart: cannot write " << file.string() << "\n";
                return 1;
            }
        } catch (const std::exception& error) {
            std::cerr << "mkart: " << picture.file << ": " << error.what() << "\n";
            return 1;
        }
        std::cout << picture.file << ": " << picture.description << "\n";
    }
    // Hands back the font caches that cairo's text and fontconfig keep for the whole run.
    cairo_debug_reset_static_data();
    FcFini();
    return 0;
}

#pragma once

#include <string>
#include <vector>

namespace Mkart {

// One picture of the demo: its file below the output folder and what it shows.
struct Picture {
    std::string file; // relative, with '/'
    std::string description;
    // Draws the picture and writes it to path; false when it cannot be written.
    bool (*draw)(const std::string& path);
};

// Every picture the generator draws.
const std::vector<Picture>& AllPictures();

} // namespace Mkart

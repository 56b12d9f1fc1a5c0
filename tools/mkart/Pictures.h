#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Mkart {

// One picture of the demo: its file below the output folder and what it shows.
struct Picture {
    std::string file; // relative, with '/'
    std::string description;
    // Draws the picture and writes it to path; false when it cannot be written.
    std::function<bool(const std::string& path)> draw;
};

// Every picture the generator draws.
const std::vector<Picture>& AllPictures();

} // namespace Mkart

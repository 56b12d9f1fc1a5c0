#pragma once

#include <string>
#include <vector>

namespace Mksound {

// One sound of the demo: its file below the output folder, what it is, and how it is made.
struct Sound {
    std::string file; // relative, with '/'
    std::string description;
    // The samples: mono, at kSampleRate, in [-1, 1].
    std::vector<float> (*make)();
};

// Every sound the generator makes.
const std::vector<Sound>& AllSounds();

} // namespace Mksound

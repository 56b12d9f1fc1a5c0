#pragma once

#include <set>
#include <string>

namespace Fw {
class D3DInterface;
}

// A hook for the whole-program tests: when the environment variable QUORVIN_FRAME_SHOTS names a
// folder, the game writes the frame it has drawn at chosen moments into that folder as
// <moment>.png, each moment once per run (read back from the display's back buffer before it is
// shown). Without the variable it does nothing. Main thread only.
class FrameShots {
public:
    FrameShots();

    bool IsOn() const { return !mFolder.empty(); }
    // Writes the logical screen drawn so far by renderer as moment, unless it was written
    // already; a frame that cannot be read back or written is logged.
    void Take(Fw::D3DInterface& renderer, const std::string& moment);

private:
    std::string mFolder;
    std::set<std::string> mTaken;
};

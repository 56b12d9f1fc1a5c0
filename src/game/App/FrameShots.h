#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

namespace Fw {
class D3DInterface;
class MemoryImage;
} // namespace Fw

// The logical 1024 x 768 screen that renderer has drawn so far, read back from its back buffer
// (opaque: the back buffer keeps no alpha); null when it cannot be read.
boost::intrusive_ptr<Fw::MemoryImage> ReadBackFrame(Fw::D3DInterface& renderer);

// A hook for the whole-program tests: when the environment variable QUORVIN_FRAME_SHOTS names a
// folder, the game writes the frame it has drawn at chosen moments into that folder as
// <moment>.png, each moment once per run (read back from the display's back buffer before it is
// shown). When that folder holds a file "script.txt", each of its lines "<moment> <action>" is an
// action the game runs once the picture of that moment has been written: "click <x> <y>" (a left
// click at that screen point), "move <x> <y>" (the pointer onto that point), "type <text>" (the
// bytes of the UTF-8 text typed one by one, to the widget with the keyboard focus), "wait
// <seconds>" (the moment's later actions run that much later), "shot <name>" (the next drawn frame
// is written as moment name, whose own actions follow) or a developer command text. Without the
// variable it does nothing.
// Main thread only.
class FrameShots {
public:
    FrameShots();

    bool IsOn() const { return !mFolder.empty(); }
    // Writes the logical screen drawn so far by renderer as moment, unless it was written
    // already; a frame that cannot be read back or written is logged. The script's actions for
    // the moment when it was written now, else none.
    std::vector<std::string> Take(Fw::D3DInterface& renderer, const std::string& moment);

private:
    std::string mFolder;
    std::set<std::string> mTaken;
    std::multimap<std::string, std::string> mScript; // moment -> action, in file order
};

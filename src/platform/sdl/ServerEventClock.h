#pragma once

#include <cstdint>

namespace Plat {

// Puts the display server's event times on the program's clock. The server stamps an input event
// when it happens; the program reads it later, the later the busier the machine. The two clocks
// may count from different origins: the smallest gap seen between an event's server time and the
// moment the program read it is taken as the gap between the clocks, since some event is soon
// read at once (the pointer's moves come often).
class ServerEventClock {
public:
    // serverMs: the event's time on the server's clock; readMs: when the program read it, on its
    // own clock. Answers when the event happened on the program's clock, never after readMs.
    std::uint32_t EventTime(std::uint32_t serverMs, std::uint32_t readMs);

private:
    bool mKnown = false;
    std::uint32_t mOffset = 0; // program clock minus server clock, modulo 2^32
};

} // namespace Plat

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
    // An event seen with its server time serverMs, read at readMs on the program's clock: it tells
    // the gap between the clocks, whether or not the program wants the event's time.
    void Observe(std::uint32_t serverMs, std::uint32_t readMs);
    // Observes the event, then answers when it happened on the program's clock, never after readMs.
    std::uint32_t EventTime(std::uint32_t serverMs, std::uint32_t readMs);

private:
    bool mKnown = false;
    std::uint32_t mOffset = 0; // program clock minus server clock, modulo 2^32
};

} // namespace Plat

#pragma once

// The main loop's per-frame events, each sent on its program-wide Tesk::Generator.
namespace Velk {

// Sent after each variable update for K = -10, 0, 1, 2 and 10, in that order, each with a fresh
// record; subscribers of a smaller K run first within a frame.
template <int K> struct AppLoopN {
    enum : int {
        FlagFocus = 1, // the window has the focus
        FlagMinimised = 2, // the window is minimised
    };
    int flags = 0;
    float dt = 0; // seconds
    unsigned int elapsed = 0; // milliseconds of the frame
};

// Sent once per loop pass, after a frame that ran at least one fixed step.
struct AppLoopFinally { };

} // namespace Velk

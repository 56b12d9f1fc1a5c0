#pragma once

// The main loop's per-frame events. After each variable update the application emits
// AppLoopN<k> for k = -10, 0, 1, 2 and 10 in this order, each on its program-wide generator
// (Tesk::Generator<AppLoopN<k>>::Instance), and once per loop pass, after a frame that ran at
// least one fixed step, AppLoopFinally. Subscribers pick the k that orders them among the others.
// Main thread only.
namespace Velk {

// Bits of AppLoopRecord::flags.
inline constexpr int kAppLoopFocus = 1; // the window has focus
inline constexpr int kAppLoopMinimised = 2; // the window is minimised

struct AppLoopRecord {
    int flags = 0;
    float dt = 0; // seconds
    unsigned int elapsed = 0; // the frame's clamped elapsed milliseconds
};

template <int K> struct AppLoopN : AppLoopRecord {
};

struct AppLoopFinally { };

} // namespace Velk

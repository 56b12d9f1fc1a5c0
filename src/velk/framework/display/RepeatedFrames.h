#pragma once

#include <cstddef>
#include <cstdint>

namespace Fw {

// Tells a frame of the screen that repeats the frame shown before it. Everything a frame sends to
// the device (clears, vertices, indices, batch keys, the present's rectangles) goes into the
// frame's hash. Once a drawn frame repeated the one before it, the next frames are only probed:
// hashed, not drawn. A probed frame that repeats the shown one needs neither drawing nor
// presenting, as the back buffer and the window hold it already; one that differs is drawn again
// for real. Whatever changes what equal draws show (a texture uploaded, a render target drawn, the
// device made anew) forgets the shown frame, so that the next frame is drawn.
//
// Main thread only.
class RepeatedFrames {
public:
    enum class Outcome {
        Present, // a drawn frame: present it
        Unchanged, // a probed frame that repeats the shown one
        DrawAgain, // a probed frame that differs from the shown one: draw it for real
    };

    // A frame of the screen begins; true when it is only probed.
    bool Begin();
    bool Probing() const { return mProbing; }
    void Add(const void* data, std::size_t bytes);
    template <class T> void AddValue(const T& value) { Add(&value, sizeof value); }
    Outcome Finish();
    void Forget();

private:
    std::uint64_t mHash = 0;
    std::uint64_t mShown = 0;
    bool mShownKnown = false;
    bool mRepeating = false;
    bool mProbing = false;
};

} // namespace Fw

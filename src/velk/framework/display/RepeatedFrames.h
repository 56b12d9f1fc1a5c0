#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Fw {

// Tells a frame of the screen that repeats the frame shown before it, and where one differs. A
// frame is its header (clears, viewport, masks, the present's rectangles: everything added with
// Add) and its parts (each batch it draws: a hash of its vertices, indices and key, and the target
// pixels it covers). While the shown frame is known, a frame is only probed: hashed, not drawn. A
// probed frame that repeats the shown one needs neither drawing nor presenting, as the back buffer
// and the window hold it already; one that differs is drawn again for real, within its damage
// when only some parts changed, came or went (the pixels that their old and new places cover, as a
// few separate rectangles: small changes far apart do not damage the screen between them). Whatever
// changes what equal draws show (a texture uploaded, a render target drawn, the device made anew)
// forgets the shown frame, so that the next frame is drawn whole.
//
// Main thread only.
class RepeatedFrames {
public:
    enum class Outcome {
        Present, // a drawn frame: present it
        Unchanged, // a probed frame that repeats the shown one
        DrawAgain, // a probed frame that differs from the shown one: draw it for real
    };

    // Target pixels from (x1, y1) up to, not including, (x2, y2).
    struct Area {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool operator==(const Area&) const = default;
        bool Overlaps(const Area& other) const
        {
            return x1 < other.x2 && other.x1 < x2 && y1 < other.y2 && other.y1 < y2;
        }
    };

    // A frame of the screen begins, probed when probe is asked for and the shown frame is known;
    // whether it is probed.
    bool Begin(bool probe);
    bool Probing() const { return mProbing; }
    void Add(const void* data, std::size_t bytes);
    template <class T> void AddValue(const T& value) { Add(&value, sizeof value); }
    // A part of the frame: the hash of what it draws and the pixels it covers.
    void AddPart(std::uint64_t hash, const Area& covered);
    // The frame's end. A frame drawn within areas (the damage of its probe) that turns out to
    // differ from the shown one also outside them (a clock-driven picture moved on between the
    // probe and the drawing) leaves the shown frame unknown, so that the next frame is drawn whole.
    Outcome Finish(const std::vector<Area>* drawnWithin = nullptr);
    // After DrawAgain: whether the whole frame is damaged, else the damaged areas: at most
    // kMostAreas, none overlapping another.
    bool WholeDamaged() const { return mWholeDamaged; }
    const std::vector<Area>& Damage() const { return mDamage; }
    void Forget();

    // The hash of bytes, as parts are hashed.
    static std::uint64_t Hash(const void* data, std::size_t bytes, std::uint64_t hash = 0);

    // Each area is drawn in a pass of its own: more areas spare pixels, fewer spare passes.
    static constexpr std::size_t kMostAreas = 4;

private:
    struct Part {
        std::uint64_t hash = 0;
        Area covered;
    };

    void FindDamage();

    std::uint64_t mHeader = 0;
    std::vector<Part> mParts;
    std::uint64_t mShownHeader = 0;
    std::vector<Part> mShownParts;
    bool mShownKnown = false;
    bool mProbing = false;
    bool mWholeDamaged = true;
    std::vector<Area> mDamage;
};

} // namespace Fw

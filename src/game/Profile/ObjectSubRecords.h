#pragma once

#include "game/GameObjects/BaseSoundInfo.h"

#include <cstdint>
#include <string>

namespace VFS {
class IOArchive;
} // namespace VFS

// The small records a game object keeps in its saved state: its animations, links, jigsaw
// neighbours and sounds. Each Serialize is the record's field list of keys and always answers true.

// The play state of one animation of an object.
struct AnimaStateRecord {
    enum State : std::int32_t { nothing = 0, stopped = 1, playing = 2 };

    std::string id; // the animation
    std::int32_t state = nothing; // with nothing, time and play_rate are neither saved nor loaded
    float time = 0; // seconds
    float play_rate = 1.0f;

    bool Serialize(VFS::IOArchive& archive);
};

// One link of an object waiting for other objects.
struct LinkRecord {
    std::string name; // the linked object
    bool right = false; // the linked object is in the state the link asks for

    bool Serialize(VFS::IOArchive& archive);
};

// One neighbour of a jigsaw piece.
struct NeighbourRecord {
    std::string name; // the neighbouring piece
    std::int32_t point[2] = { 0, 0 }; // its offset
    bool connected = false;

    bool Serialize(VFS::IOArchive& archive);
};

// A sound of an object that waits for its delay or loops: its state and its parameters.
struct SoundRecord {
    std::int32_t state = 0;
    BaseSoundInfo info;

    bool Serialize(VFS::IOArchive& archive);
};

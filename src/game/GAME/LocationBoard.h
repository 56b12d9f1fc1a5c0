#pragma once

#include <string>

// The location: holds its levels and moves the player between them. For now only what the levels
// already call of it.
class LocationBoard {
public:
    virtual ~LocationBoard() = default;

    // Plays the location's award music from path (without extension); for now only logged.
    virtual void PlayAwardMusic(const std::string& path);
};

#pragma once

#include "velk/framework/sound/AmbientTrack.h"
#include "velk/framework/sound/SoundManager.h"

#include <string>

// The developer overlay's sound statistics: each visitor appends lines to its text, numbering them
// with a running count, with file names or full paths. Entries whose sound did not load show in red
// (the overlay's colour codes "^FF0000^" ... "^oldclr^").

namespace Tesk {

// The ambient tracks: file, base folder, volumes, then each entry playing or waiting.
class AmbientStatsVisitor : public AmbientTrack::Visitor {
public:
    AmbientStatsVisitor(float masterVolume, bool fullPaths);

    void VisitTrack(const AmbientTrack& track) override;
    void VisitEntry(const AmbientTrack& track, const AmbientTrack::Entry& entry, bool playing,
        float secondsLeft) override;

    std::string text;
    int line = 0;

private:
    float mMasterVolume;
    bool mFullPaths;
};

// The lent sound instances: source, address, volume, released and playing marks.
class ChannelsStatsVisitor : public Fw::SoundInstanceVisitor {
public:
    explicit ChannelsStatsVisitor(bool fullPaths);

    void Visit(Fw::SoundInstance& instance) override;

    std::string text;
    int line = 0;

private:
    bool mFullPaths;
};

// The loaded sound sources.
class SoundsStatsVisitor : public Fw::SoundSourceVisitor {
public:
    explicit SoundsStatsVisitor(bool fullPaths);

    void Visit(Fw::SoundSource& source) override;

    std::string text;
    int line = 0;

private:
    bool mFullPaths;
};

} // namespace Tesk

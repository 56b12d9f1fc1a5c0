/*
 * Formats the state of tracks, sound instances and sound sources as text for display. Each visitor
 * is handed one object at a time by its owner's walk and appends to its public text, which the
 * caller reads afterwards. The line count runs on across tracks, so a visitor used for a second
 * listing continues the numbering.
 */
#include "velk/framework/sound/AmbientStats.h"

#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"

namespace Tesk {

namespace {

std::string Shown(const std::string& path, bool fullPath)
{
    return fullPath ? path : GetFileName(path, false);
}

} // namespace

AmbientStatsVisitor::AmbientStatsVisitor(float masterVolume, bool fullPaths)
    : mMasterVolume(masterVolume)
    , mFullPaths(fullPaths)
{
}

void AmbientStatsVisitor::VisitTrack(const AmbientTrack& track)
{
    text += "\nAmbient Track : " + track.GetFileDir() + track.GetFileName() + "\n";
    text += "Base Dir: " + track.GetResolvedBaseDir() + " (" + track.GetBasePath() + ")\n\n";
    text += StrFormat(" Vol=%g MasterVol=%g\n\n", track.GetVolume(), mMasterVolume);
}

void AmbientStatsVisitor::VisitEntry(
    const AmbientTrack& track, const AmbientTrack::Entry& entry, bool playing, float secondsLeft)
{
    text += std::to_string(++line) + ".   ";
    // Joined as LoadSounds joins it, so the full path shown is the one that was requested. No
    // slash is inserted: "wind/" and "a.ogg" give "wind/a.ogg".
    const std::string path
        = mFullPaths ? VFS::Normalize(track.GetBasePath() + entry.path, track.GetFileDir()) : entry.path;
    text += entry.sound ? path : "^FF0000^" + path + "^oldclr^";
    if (playing) {
        text += "    - playing\n";
    } else if (secondsLeft >= 0.0f) {
        // A ready entry that waits for a free slot arrives with 0 and shows as "pause ( 0 )"; only
        // a negative value means unscheduled.
        text += StrFormat("    - pause ( %g )\n", secondsLeft);
    } else {
        text += "\n";
    }
}

ChannelsStatsVisitor::ChannelsStatsVisitor(bool fullPaths)
    : mFullPaths(fullPaths)
{
}

void ChannelsStatsVisitor::Visit(Fw::SoundInstance& instance)
{
    text += std::to_string(++line) + ".";
    Fw::SoundSource* source = instance.GetSource();
    text += source ? Shown(source->GetPath(), mFullPaths) : std::string();
    text += StrFormat(" [%p] Vol=( %g )", static_cast<void*>(&instance), instance.GetEffectiveVolume());
    if (!source) {
        text += " =RELEASED= ";
    }
    if (instance.IsPlaying()) {
        text += " =PLAYING= ";
    }
    text += "\n";
}

SoundsStatsVisitor::SoundsStatsVisitor(bool fullPaths)
    : mFullPaths(fullPaths)
{
}

void SoundsStatsVisitor::Visit(Fw::SoundSource& source)
{
    text += std::to_string(++line) + "." + Shown(source.GetPath(), mFullPaths) + "\n";
}

} // namespace Tesk

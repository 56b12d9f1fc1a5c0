/*
 * Holds the field lists of the small records inside a game object's saved state. Each one moves
 * its members as named keys with defaults, through the same calls for saving and loading. Sound
 * ranges pass through SerializeRange, and an animation's list is shorter when its state is
 * nothing.
 */
#include "game/Profile/ObjectSubRecords.h"

#include "velk/_tesk/archive/FieldList.h"

namespace {

// A range travels as one attribute holding min and max.
void SerializeRange(VFS::IOArchive& archive, const char* name, SoundRange& range)
{
    // The pair is filled for saving and copied back for loading, so one path serves both
    // directions without asking which is under way.
    float pair[2] = { range.min, range.max };
    VFS::SerializeKeyPair(archive, name, pair, 0.0f, 0.0f);
    range.min = pair[0];
    range.max = pair[1];
}

} // namespace

bool AnimaStateRecord::Serialize(VFS::IOArchive& archive)
{
    archive.SerializeKey("id", id, "");
    archive.SerializeKey("state", state, 0);
    // state has to move before this test, which when loading sees the value just read. If it is
    // nothing, time and play_rate keep what the record held, 0 and 1 in a new one.
    if (state != nothing) {
        archive.SerializeKey("time", time, 0.0f);
        archive.SerializeKey("play_rate", play_rate, 1.0f);
    }
    return true;
}

bool LinkRecord::Serialize(VFS::IOArchive& archive)
{
    archive.SerializeKey("name", name, "");
    VFS::SerializeKeyBool(archive, "right", right, false);
    return true;
}

bool NeighbourRecord::Serialize(VFS::IOArchive& archive)
{
    archive.SerializeKey("name", name, "");
    VFS::SerializeKeyPair(archive, "point", point, 0, 0);
    VFS::SerializeKeyBool(archive, "connected", connected, false);
    return true;
}

bool SoundRecord::Serialize(VFS::IOArchive& archive)
{
    archive.SerializeKey("state", state, 0);
    // The members of info are keys of the sound record itself, beside state, and not a nested
    // record.
    archive.SerializeKey("path", info.path, "");
    // The default is true, so it is the sound that does not loop that writes this attribute.
    VFS::SerializeKeyBool(archive, "looped", info.looped, true);
    VFS::SerializeKeyBool(archive, "use_pan", info.use_pan, false);
    VFS::SerializeKeyBool(archive, "use_cursor_pan", info.use_cursor_pan, false);
    archive.SerializeKey("pan_coeff", info.pan_coeff, 0.0f);
    SerializeRange(archive, "pan", info.pan);
    VFS::SerializeKeyBool(archive, "pitch_rand", info.pitch_rand, false);
    SerializeRange(archive, "pitch", info.pitch);
    SerializeRange(archive, "volume", info.volume);
    archive.SerializeKey("fade_in", info.fade_in, 0.0f);
    archive.SerializeKey("fade_out", info.fade_out, 0.0f);
    archive.SerializeKey("time_delay", info.time_delay, 0.0f);
    return true;
}

/*
 * Turns the attributes of a sound element into playable parameters and keeps the file loaded for
 * them. Read starts from the values already in the object, so an absent or malformed number leaves
 * the default set by the constructor. LoadResource uses the path that Read stored and so has to
 * come after it.
 */
#include "game/GameObjects/SoundProp.h"

#include "game/Misc/GameHelpers.h"
#include "velk/_tesk/archive/IOArchive.h"
#include "velk/core/Debug.h"

#include <string_view>

namespace {

void LogBad(const std::string& owner, const std::string& path, const char* name, const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << owner << ": sound '" << path << "': " << name << " '" << text
                            << "' is not a number: the default is kept\n";
}

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    // For " 0.5 " first is 1 and the last kept character is at 3, which gives a length of 3.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Up to two comma-separated numbers into values; answers how many were read, 0 (values unchanged)
// when any part is not a number.
int ReadPair(const std::string& text, float (&values)[2])
{
    const std::size_t comma = text.find(',');
    // Both parts are parsed into a local pair, so "0.2,x" returns 0 without having changed the
    // first value.
    float read[2] = { values[0], values[1] };
    const std::string_view all(text);
    if (!TryStringToFloat(Trimmed(all.substr(0, comma)), read[0])) {
        return 0;
    }
    if (comma != std::string::npos && !TryStringToFloat(Trimmed(all.substr(comma + 1)), read[1])) {
        return 0;
    }
    values[0] = read[0];
    values[1] = read[1];
    return comma == std::string::npos ? 1 : 2;
}

} // namespace

SoundProp::SoundProp()
{
    SetPlayDefaults();
}

SoundProp::SoundProp(const SoundProp& other)
    : BaseSoundInfo(other)
    , state(other.state)
    , resource(other.resource)
{
}

SoundProp& SoundProp::operator=(const SoundProp& other)
{
    if (this != &other) {
        // The started sounds belong to the old parameters and end here. Without the
        // self-assignment test, assigning an object to itself would end them too.
        sounds.clear();
        static_cast<BaseSoundInfo&>(*this) = other;
        state = other.state;
        resource = other.resource;
    }
    return *this;
}

void SoundProp::Read(VFS::IOArchive& archive, const std::string& owner)
{
    const auto text = [&](const char* name) {
        std::string value;
        if (archive.Attrib(name)) {
            archive.SerializeValue(value);
        }
        return value;
    };
    // The path is read before the numbers because LogBad quotes it.
    path = text("path");
    state = text("state") == "stop" ? 0 : 1;
    looped = archive.SerializeFlag("looped", false);
    const auto number = [&](const char* name, float& value) {
        const std::string given = text(name);
        if (!given.empty() && !TryStringToFloat(Trimmed(given), value)) {
            LogBad(owner, path, name, given);
        }
    };
    number("pan_coeff", pan_coeff);
    number("delay", time_delay);
    number("fade_in", fade_in);
    number("fade_out", fade_out);
    const auto range = [&](const char* name, SoundRange& target) {
        const std::string given = text(name);
        float values[2] = { target.min, target.max };
        // -1 marks an absent attribute, which keeps its default without a log line; 0 marks a
        // malformed one.
        const int count = given.empty() ? -1 : ReadPair(given, values);
        if (count == 0) {
            LogBad(owner, path, name, given);
        } else if (count > 0) {
            // With one number, values[1] still holds the old max, so "0.4" changes only the min.
            target.min = values[0];
            target.max = values[1];
        }
        return count;
    };
    range("volume", volume);
    range("pan", pan);
    pitch_rand = range("pitch", pitch) == 2;
    // Clamping comes before the pick so that the pick works on the corrected ranges.
    ClampRanges(owner);
    PickRandomValues(true);
}

void SoundProp::LoadResource(const std::string& owner)
{
    resource = LoadSoundFile(path, owner);
}

/*
 * Loads and saves the key lists of animation tracks, finds the segment and eased fraction for a
 * time, and creates tracks by type name. SerializeKeyFrames leaves the list text to the typed
 * ReadKeys and then stretches the times onto the caller's range. During evaluation FindSegment has
 * to run before Fraction, because it raises the bits in the track's flags that tell Fraction which
 * cached lengths are stale. Creation runs through a replaceable chain of factory functions.
 */
#include "velk/_tesk/anima/AnimaKeyFramed.h"

#include "velk/_tesk/scene/SGxReport.h"
#include "velk/core/TextUtils.h"

#include <string>

namespace Tesk {

namespace {

// The names stand in the order of the PlayableActionId values, 0 for play and 1 for stop.
const VFS::TheEnumInfo kPlayableInfo(0, 1, "play\0stop\0");

} // namespace

bool KeyTraits<PlayableActionId, PlayableActionId>::Transfer(VFS::ValueIOStream& stream, PlayableActionId& v)
{
    VFS::EnumValueRef ref { &kPlayableInfo, static_cast<int>(v) };
    const bool moved = VFS::SerializeValue(stream, ref);
    // Written back even when the transfer failed, so v then takes whatever ref holds.
    v = static_cast<PlayableActionId>(ref.value);
    return moved;
}

bool AnimaKeyFramedBase::SerializeKeyFrames(VFS::IOArchive& archive, float lo, float hi)
{
    VFS::SectionScope keyFrames(archive, "KeyFrames");
    if (!keyFrames) {
        return false;
    }
    const bool qube = archive.SerializeFlag("qube", (flags & FlagQube) != 0);
    const bool cubic = archive.SerializeFlag("cubic", (flags & FlagCubic) != 0);
    // Replaces just the two stored bits; the recompute and segment bits are run-time state and
    // must survive a load.
    flags = (flags & ~(FlagQube | FlagCubic)) | (qube ? FlagQube : 0) | (cubic ? FlagCubic : 0);
    VFS::SectionScope keys(archive, "Keys");
    if (!keys) {
        return false;
    }
    // While loading, -1 stands for a missing attribute and makes ReadKeys go on until the text or
    // its key limit ends.
    int size = archive.IsLoading() ? -1 : count;
    archive.SerializeAttribInt("size", size);
    if (size != 0) {
        // Back from the attribute to the element's own text. A writer that cannot reach it cannot
        // hold the key list: that is a failed save, not a track without keys.
        archive.ResetSection();
        if (!archive.Value() && archive.IsSaving()) {
            return false;
        }
        VFS::SerializeValue(archive.GetValueStream(), VFS::Separator { " ( " });
        // A failed load keeps the old keys, since ReadKeys swaps its arrays in only after a
        // complete read, but the easing flags above have already changed.
        if (!ReadKeys(archive, size)) {
            return false;
        }
    } else if (archive.IsLoading()) {
        // With count at 0 GetValue returns early, so entries left in the typed values are not
        // read.
        count = 0;
        times.clear();
        OnKeysChanged();
    }
    Retime(lo, hi);
    return true;
}

void AnimaKeyFramedBase::Retime(float lo, float hi)
{
    // Exact comparison works because the ends are assigned below, not computed: a second call with
    // the same range finds them equal.
    if (count == 0 || (times[0] == lo && times[count - 1] == hi)) {
        return;
    }
    const float first = times[0];
    const float last = times[count - 1];
    // The inner keys keep their places relative to the ends. Keys that all share one time have no
    // span to scale: the inner ones go to lo.
    const float scale = last > first ? (hi - lo) / (last - first) : 0.0f;
    // Keys at 0, 1 and 4 moved onto 10 to 18 get scale 2, so the inner key lands at 12.
    for (int k = 1; k < count - 1; ++k) {
        times[k] = lo + (times[k] - first) * scale;
    }
    // Direct assignment keeps rounding away from the ends. A single key gets lo and then hi, so it
    // finishes at hi.
    times[0] = lo;
    times[count - 1] = hi;
    flags |= FlagRecompute;
}

void AnimaKeyFramedBase::ReportTooManyKeys(const VFS::IOArchive& archive)
{
    static bool reported = false;
    ReportContentAssert("N<( sizeof( aKeys ) / sizeof( aKeys[0] ) )", &reported, __FILE__, __LINE__,
        "Key list of more than " + std::to_string(kMaxUnsizedKeys) + " keys without \"size\" in "
            + archive.GetName() + ": the keys after the first " + std::to_string(kMaxUnsizedKeys)
            + " are dropped");
}

void AnimaKeyFramedBase::ReportUnorderedKeys(const VFS::IOArchive& archive)
{
    LogContentError("Key times out of order in " + archive.GetName() + ": the keys are sorted by time");
}

int InterpolatorBase::FindSegment(int& flags, int count, float t, const float* times)
{
    // The cached index may come from a longer list, so it is limited to the last segment: with 5
    // keys, at most 3.
    int i = segment < 0 ? 0 : (segment > count - 2 ? count - 2 : segment);
    if (flags & AnimaKeyFramedBase::FlagRecompute) {
        // Retime changes lengths without moving the index, so a pending recompute also counts as a
        // changed segment.
        flags |= AnimaKeyFramedBase::FlagSegmentChanged;
    }
    constexpr int kMoved = AnimaKeyFramedBase::FlagRecompute | AnimaKeyFramedBase::FlagSegmentChanged;
    // A time equal to a key belongs to the segment that starts there: times 0, 1, 2 with t = 1
    // give segment 1. Walking on from the cached index keeps steady playback to a step or so per
    // call.
    if (times[i] > t) {
        while (i > 0 && times[i] > t) {
            --i;
            flags |= kMoved;
        }
    } else {
        while (i < count - 2 && times[i + 1] <= t) {
            ++i;
            flags |= kMoved;
        }
    }
    segment = i;
    return i;
}

float CubicInterpolator::Fraction(int& flags, int i, int count, float t, const float* times)
{
    // The inverse length is kept until a move or new key times set the flag again. A segment
    // without length stores 0, which avoids dividing by zero.
    if (flags & AnimaKeyFramedBase::FlagRecompute) {
        const float length = times[i + 1] - times[i];
        inverseLength = length > 0 ? 1.0f / length : 0.0f;
        flags &= ~AnimaKeyFramedBase::FlagRecompute;
    }
    constexpr int kCubicChange = AnimaKeyFramedBase::FlagSegmentChanged | AnimaKeyFramedBase::FlagCubic;
    // These spans cover two segments, from key i - 1 to i + 1 and from i to i + 2. At an end
    // without such a neighbour the index is -1 and the inverse 0.
    if ((flags & kCubicChange) == kCubicChange) {
        previousIndex = i > 0 ? i - 1 : -1;
        const float previousSpan = i > 0 ? times[i + 1] - times[i - 1] : 0.0f;
        inversePreviousSpan = previousSpan > 0 ? 1.0f / previousSpan : 0.0f;
        nextIndex = i + 2 < count ? i + 2 : -1;
        const float nextSpan = i + 2 < count ? times[i + 2] - times[i] : 0.0f;
        inverseNextSpan = nextSpan > 0 ? 1.0f / nextSpan : 0.0f;
    }
    float u = (t - times[i]) * inverseLength;
    // The easing leaves 0, 0.5 and 1 in place and turns 0.25 into 0.15625. Outside 0 to 1 it bends
    // back: u = 2 gives -4.
    if (flags & AnimaKeyFramedBase::FlagQube) {
        u = 2 * u * u * (1.5f - u);
    }
    return u;
}

} // namespace Tesk

namespace {

Tesk::AbstractAnimaPtr CreateKeyFramedAnima(const char* typeName)
{
    // A null name becomes an empty one, since std::string must not be built from null; it matches
    // no type and yields null.
    const std::string name = typeName ? typeName : "";
    if (EqualNoCase(name, "Float.KeyFramed")) {
        return new Tesk::AnimaFloatKeyFramed;
    }
    if (EqualNoCase(name, "RGBA.KeyFramed")) {
        return new Tesk::AnimaColorKeyFramed;
    }
    if (EqualNoCase(name, "Vec2.KeyFramed")) {
        return new Tesk::AnimaVec2KeyFramed;
    }
    if (EqualNoCase(name, "Vec3.KeyFramed")) {
        return new Tesk::AnimaVec3KeyFramed;
    }
    if (EqualNoCase(name, "AnimaPlayable.KeyFramed")) {
        return new Tesk::AnimaPlayableKeyFramed;
    }
    return nullptr;
}

AnimaFactory gNextFactory = &CreateKeyFramedAnima;

Tesk::AbstractAnimaPtr CreateFrameTrackAnima(const char* typeName)
{
    if (typeName && EqualNoCase(typeName, "IntIntFloat.KeyFramed")) {
        return new Tesk::AnimaFrameKeyFramed;
    }
    return gNextFactory(typeName);
}

// Both factory pointers start from function addresses, which are constant initialisers, so
// CreateAnima already works while other static objects are being constructed.
AnimaFactory gFactory = &CreateFrameTrackAnima;

} // namespace

Tesk::AbstractAnimaPtr CreateAnima(const char* typeName)
{
    return gFactory(typeName);
}

// The factory must not be null, because CreateAnima calls it unchecked. A new factory that does
// not forward to the returned one makes the names handled there unknown.
AnimaFactory SetAnimaFactory(AnimaFactory factory)
{
    AnimaFactory previous = gFactory;
    gFactory = factory;
    return previous;
}

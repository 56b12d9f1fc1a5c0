#pragma once

#include "velk/_tesk/anima/Anima.h"
#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/scene/Vectors.h"
#include "velk/core/Color.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Tesk {

// What a play track says: "play" or "stop".
enum class PlayableActionId : int { Play = 0, Stop = 1 };

// A position between two sprite frames: frame `from`, frame `to` and how far (0..1) from one to the
// other.
struct FrameToFrame {
    int from = 0;
    int to = 0;
    float frac = 0;
    bool operator==(const FrameToFrame&) const = default;
};

// The key list of a key-framed track: count keys with ascending times; the values live in the typed
// track. Flags: bit 0 the segment length must be recomputed, bit 1 the segment changed during this
// evaluation, bit 2 "qube" easing, bit 3 "cubic" (kept and written, changes no value).
class AnimaKeyFramedBase {
public:
    enum : int { FlagRecompute = 1, FlagSegmentChanged = 2, FlagQube = 4, FlagCubic = 8 };

    // Most keys a list without "size" may hold.
    static constexpr int kMaxUnsizedKeys = 128;

    AnimaKeyFramedBase() = default;
    AnimaKeyFramedBase(const AnimaKeyFramedBase&) = delete;
    AnimaKeyFramedBase& operator=(const AnimaKeyFramedBase&) = delete;
    virtual ~AnimaKeyFramedBase() = default;

    // Transfers the keys of the list text: with size >= 1 exactly that many (fewer fail), with size
    // < 0 as many as the text holds, at most kMaxUnsizedKeys.
    virtual bool ReadKeys(VFS::IOArchive& archive, int size) = 0;
    // The section "KeyFrames" (flags "qube" and "cubic") with its section "Keys" (attribute "size",
    // text "( time , value ) , ( ... ) , ("); the keys are then retimed onto [lo, hi].
    virtual bool SerializeKeyFrames(VFS::IOArchive& archive, float lo, float hi);

    int flags = FlagRecompute;
    int count = 0;
    std::vector<float> times;

protected:
    // Maps the key times linearly so that the first lies at lo and the last at hi.
    void Retime(float lo, float hi);
    // Reports a list that holds more keys than kMaxUnsizedKeys (once per program run).
    static void ReportTooManyKeys(const VFS::IOArchive& archive);
    // Reports key times that do not ascend; the caller then sorts the keys.
    static void ReportUnorderedKeys(const VFS::IOArchive& archive);
    // Called whenever the keys were replaced, so that cached segments are dropped.
    virtual void OnKeysChanged() = 0;
};

// How values of each track type are read, blended and produced.
template <class T, class V> struct KeyTraits;

template <> struct KeyTraits<float, float> {
    static constexpr bool kStep = false;
    static float Initial() { return 0; }
    static float Single(float v) { return v; }
    static float Blend(float a, float b, float u) { return (1 - u) * a + u * b; }
    static bool Transfer(VFS::ValueIOStream& stream, float& v) { return VFS::SerializeValue(stream, v); }
};

template <> struct KeyTraits<Color, Color> {
    static constexpr bool kStep = false;
    static Color Initial() { return Color(0, 0, 0, 255); }
    static Color Single(const Color& v) { return v; }
    static Color Blend(const Color& a, const Color& b, float u) { return LerpColor(a, b, u); }
    static bool Transfer(VFS::ValueIOStream& stream, Color& v) { return VFS::SerializeValue(stream, v); }
};

template <> struct KeyTraits<TVector2<float>, TVector2<float>> {
    static constexpr bool kStep = false;
    static TVector2<float> Initial() { return {}; }
    static TVector2<float> Single(const TVector2<float>& v) { return v; }
    static TVector2<float> Blend(const TVector2<float>& a, const TVector2<float>& b, float u)
    {
        return { (1 - u) * a.x + u * b.x, (1 - u) * a.y + u * b.y };
    }
    static bool Transfer(VFS::ValueIOStream& stream, TVector2<float>& v) { return SerializeValue(stream, v); }
};

template <> struct KeyTraits<Vector3, Vector3> {
    static constexpr bool kStep = false;
    static Vector3 Initial() { return {}; }
    static Vector3 Single(const Vector3& v) { return v; }
    static Vector3 Blend(const Vector3& a, const Vector3& b, float u)
    {
        return { (1 - u) * a.x + u * b.x, (1 - u) * a.y + u * b.y, (1 - u) * a.z + u * b.z };
    }
    static bool Transfer(VFS::ValueIOStream& stream, Vector3& v) { return SerializeValue(stream, v); }
};

template <> struct KeyTraits<PlayableActionId, PlayableActionId> {
    static constexpr bool kStep = true;
    static PlayableActionId Initial() { return PlayableActionId::Play; }
    static PlayableActionId Single(PlayableActionId v) { return v; }
    // By name; an unknown name reads as "stop".
    static bool Transfer(VFS::ValueIOStream& stream, PlayableActionId& v);
};

template <> struct KeyTraits<FrameToFrame, int> {
    static constexpr bool kStep = false;
    static int Initial() { return 0; }
    static FrameToFrame Single(int v) { return { v, 0, 0 }; }
    static FrameToFrame Blend(int a, int b, float u) { return { a, b, u }; }
    static bool Transfer(VFS::ValueIOStream& stream, int& v) { return VFS::SerializeValue(stream, v); }
};

// The cache of a step interpolator: the segment found last.
class InterpolatorBase {
public:
    // The segment [i, i + 1] around t, moving from the cached one a key at a time (flags bits 0 and 1
    // are set at each move); 0 before the first key, count - 2 at or after the last. count >= 2.
    int FindSegment(int& flags, int count, float t, const float* times);
    void ResetCache() { segment = 0; }

protected:
    int segment = 0;
};

// The cache of a blending interpolator: the segment and its inverse length, and the neighbour spans
// recorded for "cubic" tracks.
class CubicInterpolator : public InterpolatorBase {
public:
    // The fraction u of t within the segment (not clamped, so a track extrapolates outside its keys),
    // eased to 3u² - 2u³ with "qube". A segment of no length gives 0.
    float Fraction(int& flags, int segmentIndex, int count, float t, const float* times);

private:
    float inverseLength = 0;
    int previousIndex = -1;
    float inversePreviousSpan = 0;
    int nextIndex = -1;
    float inverseNextSpan = 0;
};

template <class T, class V> class InterpolatorOf {
public:
    virtual ~InterpolatorOf() = default;
    virtual T Interpolate(int& flags, int count, float t, const float* times, const V* values) = 0;
    virtual void ResetCache() = 0;
};

template <class T, class V, class Base>
class TInterpolator final : public InterpolatorOf<T, V>, private Base {
public:
    T Interpolate(int& flags, int count, float t, const float* times, const V* values) override
    {
        flags &= ~AnimaKeyFramedBase::FlagSegmentChanged;
        const int i = Base::FindSegment(flags, count, t, times);
        if constexpr (KeyTraits<T, V>::kStep) {
            return KeyTraits<T, V>::Single(values[i]);
        } else {
            const float u = Base::Fraction(flags, i, count, t, times);
            return KeyTraits<T, V>::Blend(values[i], values[i + 1], u);
        }
    }
    void ResetCache() override { Base::ResetCache(); }
};

// A key-framed track of T values stored as V keys.
template <class T, class V> class AnimaKeyFramed final : public AnimaOf<T>, public AnimaKeyFramedBase {
public:
    using Traits = KeyTraits<T, V>;
    // GCRefable keeps a private member of the same name.
    using AnimaKeyFramedBase::count;
    using Interpolator
        = TInterpolator<T, V, std::conditional_t<Traits::kStep, InterpolatorBase, CubicInterpolator>>;

    AnimaKeyFramed()
        : interpolator(std::make_unique<Interpolator>())
    {
    }

    // No keys: value unchanged. One key: its value. Otherwise the interpolated value at the
    // control's mapped time, clamped by the anima's own range.
    void GetValue(T& value) override
    {
        if (count == 0) {
            return;
        }
        if (count == 1) {
            value = Traits::Single(values[0]);
            return;
        }
        const AnimaControl* control = this->GetControl();
        int side = 0;
        const float t = ClampTime(this->range, control ? control->mappedTime : 0, side);
        value = interpolator->Interpolate(flags, count, t, times.data(), values.data());
    }

    bool Serialize(VFS::IOArchive& archive) override
    {
        return SerializeKeyFrames(archive, this->range.lo, this->range.hi);
    }

    bool ReadKeys(VFS::IOArchive& archive, int size) override;

    std::vector<V> values;

protected:
    void OnKeysChanged() override
    {
        flags |= FlagRecompute;
        interpolator->ResetCache();
    }

private:
    std::unique_ptr<InterpolatorOf<T, V>> interpolator;
};

using AnimaFloatKeyFramed = AnimaKeyFramed<float, float>;
using AnimaColorKeyFramed = AnimaKeyFramed<Color, Color>;
using AnimaVec2KeyFramed = AnimaKeyFramed<TVector2<float>, TVector2<float>>;
using AnimaVec3KeyFramed = AnimaKeyFramed<Vector3, Vector3>;
using AnimaPlayableKeyFramed = AnimaKeyFramed<PlayableActionId, PlayableActionId>;
using AnimaFrameKeyFramed = AnimaKeyFramed<FrameToFrame, int>;

// Sorts keys by time, keeping equal times in file order.
template <class V> void SortKeys(std::vector<float>& times, std::vector<V>& values);

template <class T, class V> bool AnimaKeyFramed<T, V>::ReadKeys(VFS::IOArchive& archive, int size)
{
    VFS::ValueIOStream& stream = archive.GetValueStream();
    const VFS::Separator keyEnd { " ) , ( " };
    const VFS::Separator between { " , " };
    if (archive.IsSaving()) {
        for (int k = 0; k < count; ++k) {
            VFS::SerializeValue(stream, times[k]);
            VFS::SerializeValue(stream, between);
            Traits::Transfer(stream, values[k]);
            VFS::SerializeValue(stream, keyEnd);
        }
        return true;
    }
    // The arrays grow with the keys that arrive, so a damaged size cannot claim memory for keys the
    // text does not hold.
    const int limit = size >= 1 ? size : kMaxUnsizedKeys;
    std::vector<float> readTimes;
    std::vector<V> readValues;
    while (static_cast<int>(readTimes.size()) < limit) {
        float time = 0;
        V value = Traits::Initial();
        if (!VFS::SerializeValue(stream, time)) {
            break;
        }
        VFS::SerializeValue(stream, between);
        if (!Traits::Transfer(stream, value)) {
            break;
        }
        VFS::SerializeValue(stream, keyEnd);
        readTimes.push_back(time);
        readValues.push_back(value);
    }
    if (size >= 1 && static_cast<int>(readTimes.size()) < size) {
        return false;
    }
    if (size < 1 && static_cast<int>(readTimes.size()) == kMaxUnsizedKeys) {
        ReportTooManyKeys(archive);
    }
    for (std::size_t k = 1; k < readTimes.size(); ++k) {
        if (readTimes[k] < readTimes[k - 1]) {
            ReportUnorderedKeys(archive);
            SortKeys(readTimes, readValues);
            break;
        }
    }
    times = std::move(readTimes);
    values = std::move(readValues);
    count = static_cast<int>(times.size());
    OnKeysChanged();
    return true;
}

template <class V> void SortKeys(std::vector<float>& times, std::vector<V>& values)
{
    std::vector<std::size_t> order(times.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        order[k] = k;
    }
    std::stable_sort(
        order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return times[a] < times[b]; });
    std::vector<float> sortedTimes;
    std::vector<V> sortedValues;
    for (std::size_t k : order) {
        sortedTimes.push_back(times[k]);
        sortedValues.push_back(values[k]);
    }
    times = std::move(sortedTimes);
    values = std::move(sortedValues);
}

} // namespace Tesk

// A new anima of the named type (ASCII case ignored): "Float.KeyFramed", "RGBA.KeyFramed",
// "Vec2.KeyFramed", "Vec3.KeyFramed", "AnimaPlayable.KeyFramed", "IntIntFloat.KeyFramed"; null for
// any other name. It asks the installed factory.
Tesk::AbstractAnimaPtr CreateAnima(const char* typeName);

using AnimaFactory = Tesk::AbstractAnimaPtr (*)(const char* typeName);
// Installs a factory in place of the current one and returns the replaced one, which the new
// factory may call for the names it does not know. At start the frame-track factory is installed
// in front of the factory of the other five types.
AnimaFactory SetAnimaFactory(AnimaFactory factory);

#include "velk/framework/display/RepeatedFrames.h"

#include <algorithm>
#include <cstring>

namespace Fw {
namespace {

constexpr std::uint64_t kSeed = 0xcbf29ce484222325ull;
constexpr std::uint64_t kPrime = 0x100000001b3ull;

std::uint64_t Mix(std::uint64_t hash, std::uint64_t word)
{
    hash ^= word;
    hash *= kPrime;
    return hash ^ (hash >> 29);
}

bool Empty(const RepeatedFrames::Area& a)
{
    return a.x2 <= a.x1 || a.y2 <= a.y1;
}

RepeatedFrames::Area United(const RepeatedFrames::Area& a, const RepeatedFrames::Area& b)
{
    return { std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2) };
}

long long Size(const RepeatedFrames::Area& a)
{
    return (long long)(a.x2 - a.x1) * (a.y2 - a.y1);
}

// Whether a and b overlap or share an edge.
bool Touch(const RepeatedFrames::Area& a, const RepeatedFrames::Area& b)
{
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// Adds area to areas, united with every area it touches, so that none overlaps another.
void AddArea(std::vector<RepeatedFrames::Area>& areas, RepeatedFrames::Area area)
{
    if (Empty(area))
        return;
    for (std::size_t i = 0; i < areas.size();) {
        if (Touch(areas[i], area)) {
            area = United(area, areas[i]);
            areas.erase(areas.begin() + std::ptrdiff_t(i));
            i = 0;
        } else {
            ++i;
        }
    }
    areas.push_back(area);
}

// Unites the two areas whose union adds the fewest pixels until at most most are left. The search
// weighs every pair each time: beyond a few dozen areas they are united into one at once.
void Reduce(std::vector<RepeatedFrames::Area>& areas, std::size_t most)
{
    constexpr std::size_t kMostWeighed = 32;
    if (areas.size() > kMostWeighed) {
        RepeatedFrames::Area all = areas.front();
        for (const RepeatedFrames::Area& area : areas)
            all = United(all, area);
        areas.assign(1, all);
    }
    while (areas.size() > most) {
        std::size_t bestA = 0, bestB = 1;
        long long least = -1;
        for (std::size_t a = 0; a < areas.size(); ++a)
            for (std::size_t b = a + 1; b < areas.size(); ++b) {
                const long long added = Size(United(areas[a], areas[b])) - Size(areas[a]) - Size(areas[b]);
                if (least < 0 || added < least) {
                    least = added;
                    bestA = a;
                    bestB = b;
                }
            }
        const RepeatedFrames::Area united = United(areas[bestA], areas[bestB]);
        areas.erase(areas.begin() + std::ptrdiff_t(bestB));
        areas.erase(areas.begin() + std::ptrdiff_t(bestA));
        AddArea(areas, united);
    }
}

bool Within(const RepeatedFrames::Area& inner, const RepeatedFrames::Area& outer)
{
    return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 && inner.y2 <= outer.y2;
}

} // namespace

std::uint64_t RepeatedFrames::Hash(const void* data, std::size_t bytes, std::uint64_t hash)
{
    hash = hash == 0 ? kSeed : hash;
    const auto* p = static_cast<const unsigned char*>(data);
    for (; bytes >= 8; bytes -= 8, p += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, 8);
        hash = Mix(hash, word);
    }
    std::uint64_t tail = bytes;
    for (std::size_t i = 0; i < bytes; ++i)
        tail = tail << 8 | p[i];
    return Mix(hash, tail);
}

bool RepeatedFrames::Begin(bool probe)
{
    mHeader = kSeed;
    mParts.clear();
    mProbing = probe && mShownKnown;
    return mProbing;
}

void RepeatedFrames::Add(const void* data, std::size_t bytes)
{
    mHeader = Hash(data, bytes, mHeader);
}

void RepeatedFrames::AddPart(std::uint64_t hash, const Area& covered)
{
    mParts.push_back({ hash, covered });
}

RepeatedFrames::Outcome RepeatedFrames::Finish(const std::vector<Area>* drawnWithin)
{
    if (mProbing) {
        mProbing = false;
        FindDamage();
        return mWholeDamaged || !mDamage.empty() ? Outcome::DrawAgain : Outcome::Unchanged;
    }
    bool inside = true;
    if (drawnWithin != nullptr) {
        FindDamage();
        inside = !mWholeDamaged && std::all_of(mDamage.begin(), mDamage.end(), [&](const Area& damage) {
            return std::any_of(drawnWithin->begin(), drawnWithin->end(),
                [&](const Area& drawn) { return Within(damage, drawn); });
        });
    }
    mShownHeader = mHeader;
    mShownParts.swap(mParts);
    mShownKnown = inside;
    return Outcome::Present;
}

void RepeatedFrames::FindDamage()
{
    mDamage.clear();
    mWholeDamaged = !mShownKnown || mHeader != mShownHeader;
    if (mWholeDamaged)
        return;
    // The parts of both frames are paired in order; a part that came or went (a spark born, a sign
    // hidden) is passed over when its neighbours pair again within a few parts. A pixel that no
    // unpaired or changed part covers, old or new, is drawn by the same parts in the same order in
    // both frames.
    constexpr std::size_t kMostPassedOver = 16;
    const auto same = [](const Part& a, const Part& b) { return a.hash == b.hash && a.covered == b.covered; };
    const std::size_t n = mParts.size();
    const std::size_t m = mShownParts.size();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n && j < m) {
        if (same(mParts[i], mShownParts[j])) {
            ++i;
            ++j;
            continue;
        }
        bool paired = false;
        for (std::size_t d = 1; d <= kMostPassedOver && !paired; ++d) {
            if (i + d < n && same(mParts[i + d], mShownParts[j])) {
                for (; d > 0; --d)
                    AddArea(mDamage, mParts[i++].covered);
                paired = true;
            } else if (j + d < m && same(mParts[i], mShownParts[j + d])) {
                for (; d > 0; --d)
                    AddArea(mDamage, mShownParts[j++].covered);
                paired = true;
            }
        }
        if (!paired) {
            AddArea(mDamage, mParts[i++].covered);
            AddArea(mDamage, mShownParts[j++].covered);
        }
    }
    for (; i < n; ++i)
        AddArea(mDamage, mParts[i].covered);
    for (; j < m; ++j)
        AddArea(mDamage, mShownParts[j].covered);
    Reduce(mDamage, kMostAreas);
}

void RepeatedFrames::Forget()
{
    mShownKnown = false;
}

} // namespace Fw

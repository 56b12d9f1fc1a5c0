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

void Unite(RepeatedFrames::Area& into, const RepeatedFrames::Area& area, bool& empty)
{
    if (area.x2 <= area.x1 || area.y2 <= area.y1)
        return;
    if (empty) {
        into = area;
        empty = false;
        return;
    }
    into.x1 = std::min(into.x1, area.x1);
    into.y1 = std::min(into.y1, area.y1);
    into.x2 = std::max(into.x2, area.x2);
    into.y2 = std::max(into.y2, area.y2);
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

RepeatedFrames::Outcome RepeatedFrames::Finish(const Area* drawnWithin)
{
    if (mProbing) {
        mProbing = false;
        FindDamage();
        return mWholeDamaged || !(mDamage == Area()) ? Outcome::DrawAgain : Outcome::Unchanged;
    }
    bool inside = true;
    if (drawnWithin != nullptr) {
        FindDamage();
        const Area& d = mDamage;
        const Area& w = *drawnWithin;
        inside = !mWholeDamaged && d.x1 >= w.x1 && d.y1 >= w.y1 && d.x2 <= w.x2 && d.y2 <= w.y2;
    }
    mShownHeader = mHeader;
    mShownParts.swap(mParts);
    mShownKnown = inside;
    return Outcome::Present;
}

void RepeatedFrames::FindDamage()
{
    mDamage = Area();
    mWholeDamaged = !mShownKnown || mHeader != mShownHeader || mParts.size() != mShownParts.size();
    if (mWholeDamaged)
        return;
    bool empty = true;
    for (std::size_t i = 0; i < mParts.size(); ++i) {
        const Part& now = mParts[i];
        const Part& shown = mShownParts[i];
        if (now.hash == shown.hash && now.covered == shown.covered)
            continue;
        Unite(mDamage, now.covered, empty);
        Unite(mDamage, shown.covered, empty);
    }
}

void RepeatedFrames::Forget()
{
    mShownKnown = false;
}

} // namespace Fw

#include "velk/framework/display/RepeatedFrames.h"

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

} // namespace

bool RepeatedFrames::Begin()
{
    mHash = kSeed;
    mProbing = mRepeating && mShownKnown;
    return mProbing;
}

void RepeatedFrames::Add(const void* data, std::size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (; bytes >= 8; bytes -= 8, p += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, 8);
        mHash = Mix(mHash, word);
    }
    std::uint64_t tail = bytes;
    for (std::size_t i = 0; i < bytes; ++i)
        tail = tail << 8 | p[i];
    mHash = Mix(mHash, tail);
}

RepeatedFrames::Outcome RepeatedFrames::Finish()
{
    const bool repeats = mShownKnown && mHash == mShown;
    if (mProbing) {
        mProbing = false;
        if (repeats)
            return Outcome::Unchanged;
        mRepeating = false;
        return Outcome::DrawAgain;
    }
    mRepeating = repeats;
    mShown = mHash;
    mShownKnown = true;
    return Outcome::Present;
}

void RepeatedFrames::Forget()
{
    mShownKnown = false;
    mRepeating = false;
}

} // namespace Fw

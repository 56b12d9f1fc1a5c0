/*
 * Computes the text that signs a player's record. The record's own field list is run into a
 * dumping archive behind the salt, and the MD5 digest of those bytes is written as hexadecimal.
 * Because Serialize supplies the bytes, changing the order or the set of its fields changes the
 * signature of an unchanged player too.
 */
#include "game/Profile/ProfileSignature.h"

#include "game/Profile/ProfileRecord.h"
#include "velk/_tesk/archive/BinDumper.h"
#include "velk/_tesk/vfs/Md5.h"

#include <sstream>

#ifndef QUORVIN_PROFILE_SALT
#error "QUORVIN_PROFILE_SALT is set by the build (CMake cache variable of the same name)"
#endif

namespace {

constexpr char kSalt[] = QUORVIN_PROFILE_SALT;
static_assert(sizeof(kSalt) == 12, "the profile signature's salt has 11 characters");

} // namespace

std::string DumpProfileForSignature(const ProfileRecord& record)
{
    VFS::BinDumper dumper;
    dumper.SetName("?");
    // The terminating zero is left out: 11 of the array's 12 bytes are written.
    dumper.GetStream().write(kSalt, sizeof(kSalt) - 1);
    // The field list runs in both directions; into a saving archive it changes nothing.
    const_cast<ProfileRecord&>(record).Serialize(dumper);
    return dumper.GetBytes();
}

std::string ComputeProfileSignature(const ProfileRecord& record)
{
    const std::string bytes = DumpProfileForSignature(record);
    const std::array<std::uint8_t, 16> digest = Md5Digest(bytes.data(), bytes.size());
    // Building the string from a range keeps zero bytes inside the digest, where a C string would
    // end at the first one.
    std::istringstream in(std::string(digest.begin(), digest.end()));
    std::ostringstream out;
    WriteStreamAsHex(in, out);
    return out.str();
}

std::array<std::uint8_t, 16> Md5Digest(const void* data, std::size_t length)
{
    Md5Context context;
    Md5Init(context);
    Md5Update(context, data, length);
    std::uint8_t digest[16];
    Md5Final(context, digest);
    std::array<std::uint8_t, 16> result;
    std::copy(std::begin(digest), std::end(digest), result.begin());
    return result;
}

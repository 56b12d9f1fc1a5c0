/*
 * Runs the traditional zip stream cipher, whose three 32-bit keys advance one step per plaintext
 * byte. The constructor feeds the password through that same step. Header and data must then pass
 * through one object in file order, because each call picks up the keys from mKeys and stores them
 * back at its end.
 */
#include "velk/_tesk/vfs/ZipCrypto.h"

#include <random>

#include <zlib.h>

namespace VFS {
namespace {

// The cipher state in locals: the loops below write bytes through a pointer that may alias
// anything, which would otherwise force the keys through memory after every byte.
struct Keys {
    std::uint32_t k0, k1, k2;

    void Update(const z_crc_t* crc, std::uint8_t plain)
    {
        k0 = (k0 >> 8) ^ crc[(k0 ^ plain) & 0xff];
        k1 = (k1 + (k0 & 0xff)) * 134775813u + 1;
        k2 = (k2 >> 8) ^ crc[(k2 ^ (k1 >> 24)) & 0xff];
    }

    std::uint8_t StreamByte() const
    {
        // Bit 1 is forced on, so both factors are at least 2. With k2 = 0, temp is 2 and the byte
        // is (2 * 3) >> 8 = 0.
        const std::uint32_t temp = (k2 & 0xffff) | 2;
        return static_cast<std::uint8_t>((temp * (temp ^ 1)) >> 8);
    }
};

// The zip CRC-32 table (the polynomial the cipher's key schedule uses), as zlib tabulates it.
const z_crc_t* CrcTable()
{
    static const z_crc_t* const table = get_crc_table();
    return table;
}

} // namespace

ZipCrypto::ZipCrypto(std::string_view password)
    : mKeys { 0x12345678u, 0x23456789u, 0x34567890u }
{
    const z_crc_t* crc = CrcTable();
    Keys keys { mKeys[0], mKeys[1], mKeys[2] };
    for (char c : password)
        keys.Update(crc, static_cast<std::uint8_t>(c));
    mKeys[0] = keys.k0;
    mKeys[1] = keys.k1;
    mKeys[2] = keys.k2;
}

void ZipCrypto::Decrypt(std::uint8_t* data, std::size_t size)
{
    const z_crc_t* crc = CrcTable();
    Keys keys { mKeys[0], mKeys[1], mKeys[2] };
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t plain = data[i] ^ keys.StreamByte();
        data[i] = plain;
        // The keys advance on the plaintext, which exists here only after the XOR. Encrypt saves
        // it before overwriting, so both directions go through the same key states.
        keys.Update(crc, plain);
    }
    mKeys[0] = keys.k0;
    mKeys[1] = keys.k1;
    mKeys[2] = keys.k2;
}

void ZipCrypto::Encrypt(std::uint8_t* data, std::size_t size)
{
    const z_crc_t* crc = CrcTable();
    Keys keys { mKeys[0], mKeys[1], mKeys[2] };
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t plain = data[i];
        data[i] = plain ^ keys.StreamByte();
        keys.Update(crc, plain);
    }
    mKeys[0] = keys.k0;
    mKeys[1] = keys.k1;
    mKeys[2] = keys.k2;
}

std::uint8_t ZipCrypto::CheckByte(std::uint16_t flags, std::uint32_t crc, std::uint16_t dosTime)
{
    if (flags & 0x0008)
        return static_cast<std::uint8_t>(dosTime >> 8);
    // For example, crc 0xA1B2C3D4 gives 0xA1.
    return static_cast<std::uint8_t>(crc >> 24);
}

bool ZipCrypto::DecryptHeader(std::uint8_t* header, std::uint8_t check)
{
    Decrypt(header, kHeaderSize);
    // The keys have moved on even when this is false, so trying another password needs a new
    // object.
    return header[kHeaderSize - 1] == check;
}

void ZipCrypto::EncryptHeader(std::uint8_t* header, std::uint8_t check)
{
    std::random_device random;
    for (std::size_t i = 0; i + 1 < kHeaderSize; ++i)
        header[i] = static_cast<std::uint8_t>(random());
    header[kHeaderSize - 1] = check;
    Encrypt(header, kHeaderSize);
}

} // namespace VFS

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace VFS {

// The traditional zip encryption (the stream cipher of the public zip application note). An
// encrypted entry's data starts with a 12-byte header; after decryption its last byte must equal the
// entry's check byte (see CheckByte), which rejects 255 of 256 wrong passwords before any data is
// inflated. The cipher is weak: it keeps casual readers out of the packs, nothing more.
//
// One object ciphers one entry: it is keyed from the password once and its state then runs on
// through the header and the data in order.
class ZipCrypto {
public:
    static constexpr std::size_t kHeaderSize = 12;

    explicit ZipCrypto(std::string_view password);

    void Decrypt(std::uint8_t* data, std::size_t size);
    void Encrypt(std::uint8_t* data, std::size_t size);

    // The byte the header must end with: the top byte of the entry's CRC-32, or, for entries whose
    // sizes and CRC follow the data (general-purpose flag bit 3), the top byte of the DOS time.
    static std::uint8_t CheckByte(std::uint16_t flags, std::uint32_t crc, std::uint16_t dosTime);

    // Decrypts the 12-byte header in place and reports whether it ends with `check`.
    bool DecryptHeader(std::uint8_t* header, std::uint8_t check);

    // Fills `header` with 11 random bytes and `check`, and encrypts it in place.
    void EncryptHeader(std::uint8_t* header, std::uint8_t check);

private:
    std::uint32_t mKeys[3];
};

} // namespace VFS

/*
 * Checks the password cipher for zip entries from two sides: against an archive made by the
 * external zip tool, and against data the class encrypted itself. Both follow the order the cipher
 * needs, because its keys move on with the bytes it processes: construct from the password, pass
 * the header through, then the data. The last test fixes which entry field supplies the byte that
 * the header check compares.
 */
#include "velk/_tesk/vfs/ZipCrypto.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using TestSupport::TempDir;
using VFS::ZipCrypto;

std::vector<std::uint8_t> Bytes(const std::string& s)
{
    return { s.begin(), s.end() };
}

// The standard zip tool is an independent implementation of the cipher: an entry it stores
// (no compression) with a password must decrypt to the original bytes.
TEST(ZipCryptoTest, DecryptsWhatTheZipToolEncrypted)
{
    TempDir dir;
    const std::string content = "The quick brown fox jumps over the lazy dog, 0123456789 times.";
    dir.Write("plain.txt", content);
    // -0 stores the data uncompressed, so decryption alone has to give back the content.
    const std::string command
        = "cd '" + dir.Str() + "' && zip -q -0 -P 'Tide.Marker-07' sealed.zip plain.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    unzFile zip = unzOpen64((dir.Str() + "/sealed.zip").c_str());
    ASSERT_NE(zip, nullptr);
    ASSERT_EQ(unzGoToFirstFile(zip), UNZ_OK);
    unz_file_info64 info {};
    ASSERT_EQ(unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0), UNZ_OK);
    ASSERT_EQ(info.flag & 1, 1u) << "entry not encrypted";
    ASSERT_EQ(info.compression_method, 0u);
    ASSERT_EQ(info.compressed_size, content.size() + ZipCrypto::kHeaderSize);

    int method = 0;
    int level = 0;
    // The last argument opens the entry raw: minizip hands over the stored bytes without
    // decrypting them, so the encryption header is still at the front of the buffer.
    ASSERT_EQ(unzOpenCurrentFile2(zip, &method, &level, 1), UNZ_OK);
    std::vector<std::uint8_t> raw(info.compressed_size);
    ASSERT_EQ(
        unzReadCurrentFile(zip, raw.data(), static_cast<unsigned>(raw.size())), static_cast<int>(raw.size()));
    unzCloseCurrentFile(zip);
    unzClose(zip);

    const std::uint8_t check = ZipCrypto::CheckByte(static_cast<std::uint16_t>(info.flag),
        static_cast<std::uint32_t>(info.crc), static_cast<std::uint16_t>(info.dosDate & 0xffff));
    ZipCrypto crypto("Tide.Marker-07");
    // Has to run before Decrypt on the same object, since it advances the keys over the header.
    ASSERT_TRUE(crypto.DecryptHeader(raw.data(), check));
    crypto.Decrypt(raw.data() + ZipCrypto::kHeaderSize, content.size());
    EXPECT_EQ(std::string(raw.begin() + ZipCrypto::kHeaderSize, raw.end()), content);
}

TEST(ZipCryptoTest, RoundTripAndWrongPassword)
{
    const std::string plain = "entry bytes \x01\x02\xff and more";
    std::vector<std::uint8_t> header(ZipCrypto::kHeaderSize);
    std::vector<std::uint8_t> data = Bytes(plain);
    ZipCrypto writer("right password");
    writer.EncryptHeader(header.data(), 0xA7);
    writer.Encrypt(data.data(), data.size());
    EXPECT_NE(data, Bytes(plain));

    std::vector<std::uint8_t> header2 = header;
    std::vector<std::uint8_t> data2 = data;
    // A second object is needed because the writer's keys have already moved past the data.
    ZipCrypto reader("right password");
    ASSERT_TRUE(reader.DecryptHeader(header2.data(), 0xA7));
    reader.Decrypt(data2.data(), data2.size());
    EXPECT_EQ(data2, Bytes(plain));

    // A wrong password passes the one-byte check by chance only (1 in 256 on average); a fixed
    // header keeps the count the same on every run.
    std::vector<std::uint8_t> fixed = Bytes("0123456789A\xA7");
    ZipCrypto("right password").Encrypt(fixed.data(), fixed.size());
    int passed = 0;
    for (int i = 0; i < 256; ++i) {
        // A new copy per attempt keeps whatever one attempt does to the buffer away from the next.
        std::vector<std::uint8_t> copy = fixed;
        ZipCrypto wrong("wrong password " + std::to_string(i));
        passed += wrong.DecryptHeader(copy.data(), 0xA7) ? 1 : 0;
    }
    // 256 attempts give about one pass on average; up to five are accepted.
    EXPECT_LT(passed, 6);
}

TEST(ZipCryptoTest, CheckByteSource)
{
    // Bit 3 of the flags decides: 0x0001 leaves it clear and the top byte of the CRC, 0x12, is
    // used; 0x0009 sets it and the high byte of the time, 0xBE, is used.
    EXPECT_EQ(ZipCrypto::CheckByte(0x0001, 0x12345678, 0xBEEF), 0x12);
    EXPECT_EQ(ZipCrypto::CheckByte(0x0009, 0x12345678, 0xBEEF), 0xBE); // sizes after the data: time
}

} // namespace

/*
 * Checks the byte-to-Unicode tables against iconv, byte by byte, for the Western and Russian
 * character sets. A second test pins down what iconv is not asked about: control bytes, which give
 * 0, and an unlisted set.
 */
#include "platform/freetype/CodePages.h"

#include "platform/SysFontRasterizer.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace {

// The C library's conversion of one byte from code page to UTF-32; 0 when it has none.
char32_t LibraryConversion(const char* codePage, unsigned char byte)
{
    iconv_t converter = iconv_open("UTF-32LE", codePage);
    // A missing converter gives -1, which stays distinct from the 0 of a byte without a character.
    if (converter == iconv_t(-1))
        return char32_t(-1);
    char in[1] = { char(byte) };
    char out[4] = {};
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = 4;
    const std::size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (result == std::size_t(-1))
        return 0;
    // The bytes come lowest first; the fourth stays out because code points end at 0x10FFFF.
    return char32_t(std::uint8_t(out[0])) | char32_t(std::uint8_t(out[1])) << 8
        | char32_t(std::uint8_t(out[2])) << 16;
}

TEST(CodePagesTest, AgreeWithTheCLibrary)
{
    const std::pair<int, const char*> sets[]
        = { { Plat::kCharsetAnsi, "CP1252" }, { Plat::kCharsetRussian, "CP1251" } };
    for (auto [charset, codePage] : sets) {
        // Probing with 'A' reports a missing code page once instead of at every byte below.
        ASSERT_NE(LibraryConversion(codePage, 'A'), char32_t(-1))
            << codePage << " missing from the C library";
        for (int byte = 0x20; byte < 0x100; ++byte) {
            // iconv converts this control character to itself, while the tables give 0.
            if (byte == 0x7F)
                continue;
            EXPECT_EQ(Plat::CharsetByteToUnicode(charset, std::uint8_t(byte)),
                LibraryConversion(codePage, std::uint8_t(byte)))
                << codePage << " byte " << byte;
        }
    }
}

TEST(CodePagesTest, ControlsAndOtherSets)
{
    EXPECT_EQ(Plat::CharsetByteToUnicode(Plat::kCharsetAnsi, '\n'), 0u);
    EXPECT_EQ(Plat::CharsetByteToUnicode(Plat::kCharsetAnsi, 0x7F), 0u);
    EXPECT_EQ(Plat::CharsetByteToUnicode(Plat::kCharsetAnsi, 0x80), 0x20ACu);
    EXPECT_EQ(Plat::CharsetByteToUnicode(Plat::kCharsetRussian, 0xE9), 0x0439u);
    EXPECT_EQ(Plat::CharsetByteToUnicode(2, 0xE9), 0xE9u) << "other sets read code page 1252";
}

} // namespace

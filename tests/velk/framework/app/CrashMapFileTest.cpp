/*
 * Loads a small made-up linker map from a temporary directory and checks how Symbolise rewrites
 * the section:offset addresses in a crash report as names and source lines. Load must come first:
 * it fills the symbol and line tables that Symbolise searches. Further tests feed it a missing and
 * a garbled map, and try the free functions that find a map in a directory and demangle names
 * without one.
 */
#include "velk/framework/app/CrashMapFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using Fw::CrashMapFile;

// Symbol lines: section:offset at column 1, the name from column 21.
const char* const kMap = " Quorvin\r\n"
                         "\r\n"
                         "  Address         Publics by Value              Rva+Base       Lib:Object\r\n"
                         "\r\n"
                         " 0001:00001200       _ZN5Level6UpdateEf         00402200 f   Level.obj\r\n"
                         " 0001:00001000       main                       00402000 f   main.obj\r\n"
                         " 0002:00000010       gTable                     00410010     data.obj\r\n"
                         " 0001:0000ZZZZ       broken                     00402000 f   main.obj\r\n"
                         "\r\n"
                         "Line numbers for .\\Level.obj(c:\\src\\Level.cpp) segment .text\r\n"
                         "\r\n";

// One line record: 6 columns of line number, a blank, section:offset; four make an 80-column line.
std::string LineRecords(const char* records)
{
    return std::string(records) + "\r\n";
}

TEST(CrashMapFileTest, SymbolsAndLineRecordsNameLogicalAddresses)
{
    TestSupport::TempDir dir;
    const std::string lines
        = LineRecords("    40 0001:00001200    41 0001:00001210    42 0001:00001230    43 0001:00001250");
    // Each record takes 6 + 1 + 13 = 20 columns, so four give 80, and LineRecords adds the two
    // characters of the line end.
    ASSERT_EQ(lines.size(), 82u);
    const std::string path = dir.Write("quorvin.map", kMap + lines);
    CrashMapFile map;
    ASSERT_TRUE(map.Load(path));
    // The map has four symbol lines, but the offset 0000ZZZZ is not hexadecimal, so that line is
    // dropped and the rest still load.
    EXPECT_EQ(map.SymbolCount(), 3u);
    EXPECT_EQ(map.LineCount(), 4u);

    const std::string report = "Logical Address: 0001:00001234\r\n"
                               "0000000000402234  0000000000001000  0001:00001234 quorvin\r\n"
                               "0000000000402000 0001:00001000 quorvin\r\n"
                               "data 0002:00000018, early 0001:00000100, other 0003:00000000, RAX:0000\r\n";
    EXPECT_EQ(map.Symbolise(report),
        "Logical Address: Level::Update(float)+0x34\r\n"
        "    c:\\src\\Level.cpp line 42 +0x4\r\n"
        "0000000000402234  0000000000001000  Level::Update(float)+0x34\r\n"
        "    c:\\src\\Level.cpp line 42 +0x4 quorvin\r\n"
        "0000000000402000 main quorvin\r\n"
        "data gTable+0x8, early 0001:00000100, other 0003:00000000, RAX:0000\r\n");
}

TEST(CrashMapFileTest, MissingOrCorruptMapChangesNothing)
{
    TestSupport::TempDir dir;
    CrashMapFile missing;
    EXPECT_FALSE(missing.Load((dir.Path() / "none.map").string()));
    CrashMapFile corrupt;
    // A newline at each seventh character leaves rows of six colons: much punctuation, no address.
    // The header and the 80 x's added below lead the parser into the line records with nothing to
    // read there. Load still returns true, as the file could be read.
    std::string junk(20000, ':');
    for (std::size_t i = 0; i < junk.size(); i += 7)
        junk[i] = '\n';
    ASSERT_TRUE(corrupt.Load(dir.Write("junk.map", junk + "Line numbers (\n" + std::string(80, 'x'))));
    EXPECT_EQ(corrupt.SymbolCount(), 0u);
    EXPECT_EQ(corrupt.LineCount(), 0u);
    EXPECT_EQ(corrupt.Symbolise("Logical Address: 0001:00001234\r\n"), "Logical Address: 0001:00001234\r\n");
}

TEST(CrashMapFileTest, FindsTheMapFileAndDemanglesNames)
{
    TestSupport::TempDir dir;
    EXPECT_EQ(Fw::FindMapFile(dir.Str()), "");
    dir.Write("notes.txt", "");
    const std::string path = dir.Write("quorvin.map", "");
    EXPECT_EQ(Fw::FindMapFile(dir.Str()), path);
    // A name that cannot be demangled is kept, and so is one that starts in the middle of a word,
    // as after the x here. The offset behind a demangled name stays too.
    EXPECT_EQ(Fw::DemangleSymbols("00007F0000000134 _ZN5Thing4StepEv+34\r\n_Zbogus x_ZN1A1fEv\r\n"),
        "00007F0000000134 Thing::Step()+34\r\n_Zbogus x_ZN1A1fEv\r\n");
}

} // namespace

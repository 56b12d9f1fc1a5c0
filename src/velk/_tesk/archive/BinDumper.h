#pragma once

#include "velk/_tesk/archive/IOArchive.h"

#include <boost/noncopyable.hpp>

#include <ostream>
#include <sstream>
#include <string>

namespace VFS {

// Writes values as their raw bytes, little-endian, with nothing between them: 4 bytes per unsigned,
// int and float (IEEE 754 single), 2 per 16-bit value, 1 per bool (0 or 1) and per character;
// tokens as their characters; separators as nothing. Every write answers the count asked for.
class ValueOutBin : public ValueIOStream {
public:
    explicit ValueOutBin(std::ostream& output);

    bool IsLoading() const override { return false; }
    bool IsBinary() const override { return true; }

    int Unsigned(std::uint32_t* items, int count) override;
    int Int(std::int32_t* items, int count) override;
    int Short(std::uint16_t* items, int count) override;
    int Float(float* items, int count) override;
    int Bool(bool* items, int count) override;
    int Chars(char* chars, int count) override;
    bool Token(TokenBuf& buffer) override;
    bool Separator(const VFS::Separator& separator) override;

private:
    template <class T> int WriteLittleEndian(const T* items, int count);

    std::ostream& mOutput;
};

// The archive that keeps only the raw value bytes of a record, in memory: the profile signature is
// computed over them. Sections, attributes and tags are accepted and write nothing.
class BinDumper : public IOArchive, private boost::noncopyable {
public:
    BinDumper();

    bool IsLoading() const override { return false; }
    bool IsBinary() const override { return true; }
    // A dump has no section names.
    const char* GetSectionName() const override { return ""; }
    bool IsSectionMissing() const override { return true; }
    bool EnterSection(const char* /*name*/) override { return true; }
    bool EnterNextChild() override { return true; }
    void LeaveSection() override { }
    bool Attrib(const char* /*name*/) override { return true; }
    bool Value() override { return true; }
    bool ResetSection() override { return true; }
    using IOArchive::Tag;
    bool Tag(const char* /*name*/) override { return true; }
    ValueIOStream& GetValueStream() override { return mValue; }

    // The byte stream itself, for bytes that precede the record (the signature's salt).
    std::ostream& GetStream() { return mBytes; }
    // Every byte written so far.
    std::string GetBytes() const { return mBytes.str(); }

private:
    std::ostringstream mBytes;
    ValueOutBin mValue;
};

} // namespace VFS

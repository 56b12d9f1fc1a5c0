#pragma once

#include "velk/_tesk/archive/IOArchive.h"

#include <ostream>
#include <sstream>
#include <string>

namespace VFS {

// Formats typed values as text in the classic locale: array items separated by one blank, floats
// as the standard stream writes them by default (6 significant digits, as printf's %g), bools as
// "1" or "0", 16-bit values as unsigned numbers.
class ValueOutTxt : public ValueIOStream {
public:
    explicit ValueOutTxt(std::ostream& output);

    bool IsLoading() const override { return false; }
    bool IsBinary() const override { return false; }

    int Unsigned(std::uint32_t* items, int count) override;
    int Int(std::int32_t* items, int count) override;
    int Short(std::uint16_t* items, int count) override;
    int Float(float* items, int count) override;
    int Bool(bool* items, int count) override;
    int Chars(char* chars, int count) override;
    bool Token(TokenBuf& buffer) override;
    // Writes the separator's text exactly, blanks included.
    bool Separator(const VFS::Separator& separator) override;

private:
    template <class T, class WriteOne> int WriteArray(const T* items, int count, WriteOne writeOne);

    std::ostream& mOutput;
};

// The writing side of the text archives: values are formatted into a buffer, which the subclass
// takes when the value is complete (at the next structural operation).
class SaverTxt : public IOArchive {
public:
    bool IsLoading() const override { return false; }
    bool IsBinary() const override { return false; }
    ValueIOStream& GetValueStream() override { return mValue; }

protected:
    explicit SaverTxt(const std::string& name);
    // The text written since the last call; the buffer starts empty again.
    std::string TakeBuffer();

private:
    std::ostringstream mBuffer;
    ValueOutTxt mValue;
};

} // namespace VFS

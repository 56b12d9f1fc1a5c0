#pragma once

#include "velk/_tesk/archive/IOArchive.h"

#include <istream>
#include <streambuf>
#include <string>

namespace VFS {

// Reads typed values from a text such as "1 2 3", "( 1 , 2 )", "90d" or "true". Numbers are read
// by the standard stream extraction in the classic locale. An array read stops after the first
// item after which the stream is no longer good (its end reached or a read failed); that item
// still counts, and an item whose read failed keeps its previous value.
class ValueInpTxt : public ValueIOStream {
public:
    explicit ValueInpTxt(std::istream& input);

    bool IsLoading() const override { return true; }
    bool IsBinary() const override { return false; }

    int Unsigned(std::uint32_t* items, int count) override;
    int Int(std::int32_t* items, int count) override;
    int Short(std::uint16_t* items, int count) override;
    // A number directly followed by 'd' is in degrees and is turned into radians.
    int Float(float* items, int count) override;
    // The words true and false, or an unsigned number (non-zero is true). Any other character ends
    // the array at once, and that item does not count.
    int Bool(bool* items, int count) override;
    int Chars(char* chars, int count) override;
    bool Token(TokenBuf& buffer) override;
    // A blank in the separator skips any white space; any other character is consumed when it is
    // next in the input.
    bool Separator(const VFS::Separator& separator) override;

private:
    template <class T, class ReadOne> int ReadArray(T* items, int count, const char* first, ReadOne readOne);
    void Skip(const char* separator);

    std::istream& mInput;
};

// The reading side of the text archives: owns the current value text and its reader. Subclasses
// provide the sections and point the value text at an attribute, a tag or a section's text.
class LoaderTxt : public IOArchive {
public:
    bool IsLoading() const override { return true; }
    bool IsBinary() const override { return false; }
    ValueIOStream& GetValueStream() override { return mValue; }
    // Reports to the content-error report; what is left of the value text is consumed.
    void CheckNumbersRead(const char* name, bool read) override;

protected:
    LoaderTxt();
    // Replaces the value text and clears the value stream's error state; reading starts at its
    // beginning. The text is read in place: it must stay valid until the next call. A null text is
    // the empty text.
    void SetValueText(const char* text);

private:
    // An input buffer over a text it does not own; nothing is ever written into it.
    class TextBuffer : public std::streambuf {
    public:
        void Set(const char* text);
    };

    const char* mValueText = "";
    TextBuffer mTextBuffer;
    std::istream mText;
    ValueInpTxt mValue;
};

} // namespace VFS

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct PakFile;

namespace Fw {

// The open elements around an item. Items share it with the parser: handing it to an item costs
// the same at any depth, and the joined path is only built when GetPath asks for it.
class XMLSection {
public:
    // The names joined by "/", outermost first; empty outside every element.
    std::string GetPath() const;
    // The innermost name; empty outside every element.
    const std::string& GetName() const;
    int GetDepth() const { return mNode ? mNode->depth : 0; }

private:
    friend class XMLParser;
    struct Node {
        std::string name;
        std::shared_ptr<const Node> parent;
        int depth;
    };
    std::shared_ptr<const Node> mNode;
};

// One item of an XML file as XMLParser::NextElement hands it out.
struct XMLElement {
    enum Type {
        TYPE_NONE = 0,
        TYPE_START = 1,
        TYPE_END = 2,
        TYPE_TEXT = 3,
        TYPE_INSTRUCTION = 4,
        TYPE_COMMENT = 5, // only while parsing; comments are never handed out
    };

    int mType = TYPE_NONE;
    // The enclosing elements when the item began: for a start tag the path of its parent, for an
    // end tag the path that still includes the element being closed.
    XMLSection mSection;
    // The tag name, the text, or an instruction's target (such as "xml").
    std::string mValue;
    // An instruction's text after its target, from the first white space up to "?>".
    std::string mInstruction;
    // A start tag's attributes; a repeated name keeps its last value.
    std::map<std::string, std::string> mAttributes;
    // Attribute names in document order; a repeated name is listed again.
    std::vector<std::string> mAttributeOrder;

    // The attribute's value, or the empty string when the tag has no such attribute.
    const std::string& GetAttribute(const std::string& name) const;
};

// A streaming XML reader over the file chain (PakFOpen): each NextElement call returns the next
// start tag, end tag, text run or processing instruction, skipping comments; no tree is built.
// Elements nest at most kMaxDepth deep, the depth the archive loaders read.
// Files in 8-bit text (UTF-8 with or without its byte-order mark) hand their bytes out unchanged;
// UTF-16 files with a byte-order mark, little- or big-endian, hand out UTF-8.
class XMLParser {
public:
    static constexpr int kMaxDepth = 30;

    XMLParser();
    virtual ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // False when the file cannot be opened; the error text then names it and the line number is 0.
    bool OpenFile(const std::string& name);
    // True when an item was produced. False at the end of the file (without failure when the end
    // came between items) or on the first error, after which every call answers false.
    bool NextElement(XMLElement& element);

    bool HasFailed() const { return mHasFailed; }
    const std::string& GetErrorText() const { return mErrorText; }
    int GetCurrentLineNum() const { return mLineNumber; }
    const std::string& GetFileName() const { return mFileName; }
    // The elements open at the reading position; once the end of the file is reached, those it
    // never closed (a file cut short ends inside its root element).
    const XMLSection& GetSection() const { return mSection; }

private:
    // Characters are code points; the 8-bit reader yields bytes 0-255. kEnd marks the end of input.
    static constexpr int kEnd = -1;

    int ReadChar();
    int ReadByteChar();
    int ReadUtf16Char();
    int ReadUtf16Unit();
    void PushBack(int c) { mPushBack.push_back(c); }
    std::string Narrow(const std::u16string& text) const;
    bool Fail(const std::string& text);
    void CloseFile();

    std::string mFileName;
    std::string mErrorText;
    int mLineNumber = 0;
    PakFile* mFile = nullptr;
    bool mHasFailed = false;
    std::vector<int> mPushBack; // read before the file, last in first out
    XMLSection mSection;
    bool mUtf16 = false;
    bool mFirstChar = false;
    bool mByteSwap = false;
};

} // namespace Fw

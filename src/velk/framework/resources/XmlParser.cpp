/*
 * Reads XML from a file as a stream of items: a NextElement call gives one start tag, end tag,
 * text run or processing instruction, and comments are skipped. OpenFile comes first and picks the
 * 8-bit or the UTF-16 reader from the leading bytes; ReadChar hides that choice and serves
 * put-back characters before the file. NextElement gathers characters in an ItemState and keeps
 * the chain of open tags in mSection, against which end tags are checked. After an error it
 * returns false until the next OpenFile.
 */
#include "velk/framework/resources/XmlParser.h"

#include "velk/_tesk/vfs/PakInterface.h"
#include "velk/core/TextUtils.h"

#include <string_view>

namespace Fw {

namespace {

constexpr int kReplacement = 0xFFFD;

bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void Append(std::u16string& text, int c)
{
    if (c > 0xFFFF) {
        // Split into a surrogate pair. For U+1F600, c becomes 0xF600; its upper part 0x3D gives
        // 0xD83D and its low ten bits 0x200 give 0xDE00.
        c -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
        text.push_back(static_cast<char16_t>(c));
    }
}

bool EndsWith(const std::u16string& text, std::u16string_view tail)
{
    return text.size() >= tail.size() && std::u16string_view(text).substr(text.size() - tail.size()) == tail;
}

// What one NextElement call has gathered so far.
struct ItemState {
    // Stays TYPE_NONE until the first character that is not blank, so white space between items
    // makes no text item.
    int type = XMLElement::TYPE_NONE;
    std::u16string value;
    std::u16string instruction;
    std::u16string attrName;
    std::u16string attrValue;
    bool inQuote = false;
    bool quoteEnded = false; // the current attribute value's quote has closed
    bool hasSpace = false; // white space seen since the last stored character
    bool attrListStarted = false;
    bool readingValue = false; // past the '=' of the current attribute
    bool attrActive = false; // an attribute is being read
    int startLine = 0; // where the item began
    int quoteLine = 0; // where the last quote opened
};

// What the end of the file left open, for the error message.
std::string Unclosed(const ItemState& st)
{
    const auto opened = [](const char* what, int line) {
        return std::string("the ") + what + " opened on line " + std::to_string(line) + " is not closed";
    };
    // Tested first, because an open quote can lie inside a tag or a text and is the inner of the
    // two.
    if (st.inQuote)
        return opened("quote", st.quoteLine);
    switch (st.type) {
    case XMLElement::TYPE_COMMENT:
        return opened("comment", st.startLine);
    case XMLElement::TYPE_INSTRUCTION:
        return opened("processing instruction", st.startLine);
    case XMLElement::TYPE_TEXT:
        return "the text from line " + std::to_string(st.startLine) + " runs to the end";
    default:
        return opened("tag", st.startLine);
    }
}

} // namespace

// Nodes link from child to parent, so the names come last to first: one pass adds up the length,
// the next fills from the back. For ResourceManifest, Resources and Image the sum is 17 + 10 + 6 =
// 33 and the path is 32 slashes; the names go to 27, 17 and 0, and the slashes left between them
// are the separators. With no open tag the path is empty.
std::string XMLSection::GetPath() const
{
    std::size_t size = 0;
    for (const Node* node = mNode.get(); node != nullptr; node = node->parent.get())
        size += node->name.size() + 1;
    std::string path(size > 0 ? size - 1 : 0, '/');
    for (const Node* node = mNode.get(); node != nullptr; node = node->parent.get()) {
        size -= node->name.size() + 1;
        path.replace(size, node->name.size(), node->name);
    }
    return path;
}

const std::string& XMLSection::GetName() const
{
    static const std::string none;
    return mNode ? mNode->name : none;
}

const std::string& XMLElement::GetAttribute(const std::string& name) const
{
    // Static, so the returned reference outlives the call. An absent attribute and an empty one
    // look the same to the caller.
    static const std::string empty;
    const auto it = mAttributes.find(name);
    return it != mAttributes.end() ? it->second : empty;
}

XMLParser::XMLParser() = default;

XMLParser::~XMLParser()
{
    CloseFile();
}

void XMLParser::CloseFile()
{
    if (mFile != nullptr)
        PakFClose(mFile);
    // Cleared so that a second call, as from the destructor, does not close the file twice;
    // NextElement returns false while it is null.
    mFile = nullptr;
}

bool XMLParser::Fail(const std::string& text)
{
    mHasFailed = true;
    mErrorText = text;
    return false;
}

bool XMLParser::OpenFile(const std::string& name)
{
    CloseFile();
    mFileName = name;
    mPushBack.clear();
    mSection = {};
    mErrorText.clear();
    mHasFailed = false;
    mUtf16 = false;
    mFirstChar = true;
    mByteSwap = false;

    mFile = PakFOpen(name.c_str(), "r");
    if (mFile == nullptr) {
        mLineNumber = 0;
        return Fail("Unable to open file " + name);
    }
    mLineNumber = 1;

    // A byte-order mark chooses the reader and is consumed; any other leading bytes are put back
    // for the 8-bit reader. Only FGetC is needed, so every chain member can serve the file.
    int head[3];
    int count = 0;
    // The two-byte marks are tested before a third byte is read, because that byte is already half
    // of the first UTF-16 character. FE FF means the high byte comes first and sets mByteSwap. The
    // three-byte EF BB BF stays with the 8-bit reader.
    while (count < 3 && (head[count] = ReadByteChar()) != kEnd) {
        ++count;
        if (count == 2 && ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF))) {
            mUtf16 = true;
            mByteSwap = head[0] == 0xFE;
            mFirstChar = false;
            return true;
        }
    }
    if (count == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        return true;
    // Last byte first, since ReadChar takes from the back. Line breaks among these bytes were
    // counted when read and are not counted again.
    while (count > 0)
        PushBack(head[--count]);
    return true;
}

int XMLParser::ReadByteChar()
{
    const int c = PakFGetC(mFile);
    if (c < 0)
        return kEnd;
    if (c == '\n')
        ++mLineNumber;
    return c & 0xFF;
}

int XMLParser::ReadUtf16Unit()
{
    const int first = PakFGetC(mFile);
    if (first < 0)
        return kEnd;
    const int second = PakFGetC(mFile);
    if (second < 0)
        return kEnd;
    const int unit
        = mByteSwap ? ((first & 0xFF) << 8) | (second & 0xFF) : ((second & 0xFF) << 8) | (first & 0xFF);
    if (unit == '\n')
        ++mLineNumber;
    return unit;
}

int XMLParser::ReadUtf16Char()
{
    for (;;) {
        const int unit = ReadUtf16Unit();
        if (unit == kEnd)
            return kEnd;
        if (mFirstChar) {
            mFirstChar = false;
            if (unit == 0xFEFF)
                continue;
            if (unit == 0xFFFE) {
                mByteSwap = true;
                continue;
            }
        }
        if (unit < 0xD800 || unit > 0xDFFF)
            return unit;
        // A lone surrogate becomes U+FFFD so that the text around it still converts to UTF-8.
        if (unit >= 0xDC00)
            return kReplacement;
        const int low = ReadUtf16Unit();
        if (low == kEnd)
            return kReplacement;
        // 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (low >= 0xDC00 && low <= 0xDFFF)
            return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        // The unit may be an ordinary character such as '<', so it is put back for the next read
        // and not lost.
        PushBack(low);
        return kReplacement;
    }
}

int XMLParser::ReadChar()
{
    if (!mPushBack.empty()) {
        const int c = mPushBack.back();
        mPushBack.pop_back();
        return c;
    }
    return mUtf16 ? ReadUtf16Char() : ReadByteChar();
}

std::string XMLParser::Narrow(const std::u16string& text) const
{
    if (mUtf16)
        return WideToNarrow(text);
    // The 8-bit reader's characters are the file's bytes; they go out unchanged.
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t c : text)
        bytes.push_back(static_cast<char>(c));
    return bytes;
}

// Overwrites the whole element, so callers must copy what they want to keep. False means the end
// of the file or an error; HasFailed tells which.
bool XMLParser::NextElement(XMLElement& element)
{
    if (mFile == nullptr || mHasFailed)
        return false;

    for (;;) {
        element.mType = XMLElement::TYPE_NONE;
        // Taken before the tag is read: a start tag carries the section around it, an end tag the
        // section it closes. Nodes are const and shared, so this copy stays valid when mSection
        // moves on.
        element.mSection = mSection;
        element.mValue.clear();
        element.mInstruction.clear();
        element.mAttributes.clear();
        element.mAttributeOrder.clear();

        ItemState st;
        // Closes the attribute being read, if there is one. Entities are decoded here, after the
        // value has been cut out, so a decoded quote or '>' cannot end it. A repeated name keeps
        // its last value in the map but is listed twice in the order.
        auto completeAttribute = [&]() {
            if (!st.attrActive)
                return false;
            const std::string name = Narrow(XmlDecodeW(st.attrName));
            element.mAttributes[name] = Narrow(XmlDecodeW(st.attrValue));
            element.mAttributeOrder.push_back(name);
            st.attrName.clear();
            st.attrValue.clear();
            st.readingValue = false;
            st.quoteEnded = false;
            st.attrActive = false;
            return true;
        };
        auto store = [&](int c) {
            if (st.type == XMLElement::TYPE_NONE)
                st.type = XMLElement::TYPE_TEXT;
            if (st.type == XMLElement::TYPE_START) {
                // The first space in a tag ends its name. A later one ends an attribute if its
                // value has begun or its quote has closed, or if a bare name is not followed by
                // '='. So a = "1" stays one attribute, a="" b gives two thanks to quoteEnded, and
                // bold italic gives two with empty values.
                if (st.hasSpace) {
                    st.hasSpace = false;
                    if (!st.attrListStarted)
                        st.attrListStarted = true;
                    else if ((st.readingValue && (!st.attrValue.empty() || st.quoteEnded))
                        || (!st.readingValue && c != '='))
                        completeAttribute();
                }
                if (!st.attrListStarted) {
                    Append(st.value, c);
                } else if (c == '=' && !st.inQuote) {
                    st.readingValue = true;
                    st.quoteEnded = false;
                    st.attrActive = true;
                } else {
                    Append(st.readingValue ? st.attrValue : st.attrName, c);
                    st.attrActive = true;
                }
                return;
            }
            // A run of white space is held back until the next character and stored as one blank,
            // so "a \n b " becomes "a b" with nothing trailing.
            if (st.hasSpace) {
                st.value.push_back(u' ');
                st.hasSpace = false;
            }
            Append(st.value, c);
        };

        bool finished = false;
        while (!finished) {
            const int c = ReadChar();
            if (c == kEnd) {
                if (st.type != XMLElement::TYPE_NONE)
                    return Fail("Unexpected End of File (" + Unclosed(st) + ")");
                return false;
            }
            // Follows the reader until the item has a type, so blank lines before it do not count
            // as its start.
            if (st.type == XMLElement::TYPE_NONE)
                st.startLine = mLineNumber;

            if (st.type == XMLElement::TYPE_COMMENT) {
                // Quotes and '<' have no meaning here, because this branch comes before the tests
                // for them. Just "-->" ends the comment.
                Append(st.instruction, c);
                if (c == '>' && EndsWith(st.instruction, u"-->")) {
                    st.instruction.resize(st.instruction.size() - 3);
                    finished = true;
                }
                continue;
            }
            if (st.type == XMLElement::TYPE_INSTRUCTION) {
                // Characters go to the value up to the first blank, which makes the instruction
                // text non-empty and sends the rest there. "<?xml version="1.0"?>" gives "xml" and
                // " version="1.0"" with its leading blank.
                std::u16string& target = st.instruction.empty() && !IsBlank(c) ? st.value : st.instruction;
                Append(target, c);
                if (c == '>' && EndsWith(target, u"?>")) {
                    target.resize(target.size() - 2);
                    finished = true;
                }
                continue;
            }

            if (c == '"') {
                st.inQuote = !st.inQuote;
                st.quoteLine = mLineNumber;
                if (!st.inQuote)
                    st.quoteEnded = true;
                // Quote marks are dropped in tags but belong to the text elsewhere.
                if (st.type != XMLElement::TYPE_START && st.type != XMLElement::TYPE_END)
                    store(c);
                continue;
            }
            // Inside a quote the tests for markup and blanks are not reached: a="x > y" does not
            // end the tag, and its blanks are kept as they are.
            if (st.inQuote) {
                store(c);
                continue;
            }

            if (c == '<') {
                if (st.type == XMLElement::TYPE_TEXT) {
                    // Put back, so that the next call starts with this tag.
                    PushBack(c);
                    finished = true;
                } else if (st.type == XMLElement::TYPE_NONE) {
                    st.type = XMLElement::TYPE_START;
                } else {
                    return Fail("Unexpected '<'");
                }
            } else if (c == '>') {
                if (st.type == XMLElement::TYPE_START) {
                    bool selfClosing = false;
                    if (st.attrName == u"/") {
                        // " />": the slash is no attribute.
                        st.attrName.clear();
                        st.attrActive = false;
                        selfClosing = true;
                    } else if (st.attrActive) {
                        // An attribute running into "/>" carries the slash; its value is decoded once,
                        // without it.
                        if (!st.attrValue.empty() && st.attrValue.back() == u'/') {
                            st.attrValue.pop_back();
                            selfClosing = true;
                        }
                        completeAttribute();
                    } else if (!st.value.empty() && st.value.back() == u'/') {
                        st.value.pop_back();
                        selfClosing = true;
                    }
                    // Callers get a start item now and an end item from the next call, the same as
                    // for "<Image></Image>", so they need no case for the short form.
                    if (selfClosing) {
                        // Pushed back last to first, so the next call reads "</name>".
                        PushBack('>');
                        for (auto it = st.value.rbegin(); it != st.value.rend(); ++it)
                            PushBack(*it);
                        PushBack('/');
                        PushBack('<');
                    }
                    // Tested before the node is added, so a start tag that would go past kMaxDepth
                    // fails.
                    if (mSection.GetDepth() >= kMaxDepth)
                        return Fail("Elements nested deeper than " + std::to_string(kMaxDepth) + " levels");
                    mSection.mNode = std::make_shared<const XMLSection::Node>(
                        XMLSection::Node { Narrow(st.value), mSection.mNode, mSection.GetDepth() + 1 });
                    finished = true;
                } else if (st.type == XMLElement::TYPE_END) {
                    const std::string name = Narrow(st.value);
                    // The name must equal that of the innermost open tag, letter case included;
                    // then its parent becomes the current section.
                    if (!mSection.mNode)
                        return Fail("Unexpected End");
                    if (mSection.GetName() != name)
                        return Fail("End '" + name + "' Doesn't Match Start '" + mSection.GetName() + "'");
                    mSection.mNode = mSection.mNode->parent;
                    finished = true;
                } else {
                    return Fail("Unexpected '>'");
                }
            } else if (c == '-' && st.type == XMLElement::TYPE_START && st.value == u"!-") {
                // The second dash of "<!--" arrives when the value is "!-". From here on
                // characters go to the comment branch above.
                st.type = XMLElement::TYPE_COMMENT;
                if (st.hasSpace) {
                    st.value.push_back(u' ');
                    st.hasSpace = false;
                }
                st.value.push_back(u'-');
            } else if (c == '/' && st.type == XMLElement::TYPE_START && st.value.empty()) {
                st.type = XMLElement::TYPE_END;
            } else if (c == '?' && st.type == XMLElement::TYPE_START && st.value.empty()) {
                st.type = XMLElement::TYPE_INSTRUCTION;
            } else if (IsBlank(c)) {
                // Blanks before the first character of a name or a text leave no mark.
                if (!st.value.empty())
                    st.hasSpace = true;
                if (st.type == XMLElement::TYPE_START && st.value == u"!--")
                    st.type = XMLElement::TYPE_COMMENT;
            } else if (c < ' ') {
                // Tabs and line breaks were taken as blanks above, so other control characters end
                // up here. Inside quotes, comments and instructions they are not tested.
                return Fail("Illegal Character");
            } else {
                store(c);
            }
        }

        completeAttribute();
        // Start over with a fresh state, so the caller never sees a comment.
        if (st.type == XMLElement::TYPE_COMMENT)
            continue;
        element.mType = st.type;
        // Decoded after the item is complete, so "&lt;" in a text is not taken for a tag. The
        // instruction text goes out undecoded.
        element.mValue = XmlDecode(Narrow(st.value));
        element.mInstruction = Narrow(st.instruction);
        return true;
    }
}

} // namespace Fw

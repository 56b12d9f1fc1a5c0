/*
 * Loads an XML document into memory and lets the caller walk it by sections, attributes and tags.
 * Opening resets the state, collects the bytes, converts and checks them, and only then builds the
 * tree; a failure at any step discards the document. Navigation pushes and pops frames that point
 * into that tree, and each value request hands the current text to the base class for reading. A
 * section that is not found still gets a frame or is counted, so every enter needs its
 * LeaveSection whatever it returned.
 */
#include "velk/_tesk/archive/LoaderXml.h"

#include "velk/_tesk/archive/XmlEncoding.h"
#include "velk/_tesk/archive/XmlInputCheck.h"
#include "velk/_tesk/archive/XmlInstructions.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/ContentLimit.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"

#include <tinyxml.h>

namespace VFS {

namespace {

// An element's text is its first child when that child is a text node.
const char* TextOf(const TiXmlElement* element)
{
    // Missing sections arrive here as null; the empty text keeps Frame::text from ever being null.
    if (element == nullptr) {
        return "";
    }
    const TiXmlNode* child = element->FirstChild();
    return child != nullptr && child->ToText() != nullptr ? child->Value() : "";
}

} // namespace

LoaderXml::LoaderXml()
{
    Reset();
}

LoaderXml::LoaderXml(std::istream& stream, const std::string& name)
{
    Open(stream, name);
}

LoaderXml::LoaderXml(const IStreamPtr& stream, const std::string& name)
{
    Open(stream, name);
}

LoaderXml::LoaderXml(const std::string& path)
{
    Open(path);
}

LoaderXml::~LoaderXml() = default;

void LoaderXml::Reset()
{
    mDocument.reset();
    mError.clear();
    mFrames[0] = Frame {};
    mTop = 0;
    mOverflow = 0;
    mSectionName = "";
    // The value stream and mSectionName may still point into the document just freed, so both are
    // set to static empty texts.
    SetValueText("");
}

// Runs while the root is the top frame. Its cursor is cleared because it may point into the
// document being freed, and without a document IsGood is false. GetName supplies the file name, so
// SetBase has to come first.
void LoaderXml::Fail(const std::string& what, bool report)
{
    mDocument.reset();
    mFrames[0].cursor = nullptr;
    mError = "XML file \"" + ShownPath(GetName()) + "\": " + what;
    if (!report) {
        return;
    }
    if (mFaultToCaller) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << mError << "\n";
    } else {
        Tesk::LogContentError(mError);
    }
}

bool LoaderXml::Open(std::istream& stream, const std::string& name)
{
    Reset();
    SetBase(name, true);
    Parse(stream);
    return !HasError();
}

bool LoaderXml::Open(const IStreamPtr& stream, const std::string& name)
{
    if (stream == nullptr) {
        Reset();
        SetBase(name, true);
        Fail("cannot be opened", false);
        return false;
    }
    return Open(*stream, name);
}

bool LoaderXml::Open(const std::string& path)
{
    MP* files = MP::Instance();
    return Open(files != nullptr ? files->Open(path.c_str()) : IStreamPtr(), path);
}

void LoaderXml::Parse(std::istream& stream)
{
    std::string bytes;
    char chunk[64 * 1024];
    // The last read usually falls short and fails, yet its bytes count: 100000 bytes arrive as
    // 65536 and then 34464, and the next read yields none. Testing the size per chunk bounds the
    // memory an oversized stream can take.
    while (stream.read(chunk, sizeof chunk) || stream.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(stream.gcount()));
        if (bytes.size() > kMaxContentFileBytes) {
            Fail("larger than " + std::to_string(kMaxContentFileBytes)
                    + " bytes, the most a content file may hold: it is not read",
                true);
            return;
        }
    }
    if (stream.bad()) {
        Fail("read error", true);
        return;
    }
    if (bytes.empty()) {
        Fail("the file is empty", true);
        return;
    }
    std::string problem;
    if (!XmlToUtf8(bytes, problem)) {
        Fail(problem, true);
        return;
    }
    BlankXmlInstructions(bytes);
    // Has to precede the parser, which descends recursively into nested elements, so the depth
    // limit also bounds its use of the call stack.
    problem = CheckXmlInput(bytes, XmlInputLimits { kMaxDepth, kMaxValueBytes });
    if (!problem.empty()) {
        Fail(problem, true);
        return;
    }
    // Whatever the document declares, its bytes are UTF-8 now.
    mDocument = std::make_unique<TiXmlDocument>();
    mDocument->Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (mDocument->Error()) {
        // Copied, because Fail frees the document that holds the description.
        std::string what = mDocument->ErrorDesc();
        if (mDocument->ErrorRow() > 0) {
            what += " at line " + std::to_string(mDocument->ErrorRow()) + ", column "
                + std::to_string(mDocument->ErrorCol());
        }
        Fail(what, true);
        return;
    }
    mFrames[0].cursor = mDocument->FirstChildElement();
}

bool LoaderXml::HasError() const
{
    return !IsGood();
}

bool LoaderXml::IsGood() const
{
    return mDocument != nullptr;
}

// An attribute or tag frame lasts only until the next structural call, which removes it here;
// callers never leave one themselves.
void LoaderXml::DropTransient()
{
    if (mOverflow == 0 && (mFrames[mTop].kind == Kind::Attribute || mFrames[mTop].kind == Kind::Tag)) {
        --mTop;
    }
}

void LoaderXml::PushSection(const TiXmlElement* node, const char* name)
{
    Frame& frame = mFrames[++mTop];
    frame.kind = Kind::Section;
    frame.node = node;
    frame.cursor = node != nullptr ? node->FirstChildElement() : nullptr;
    frame.text = TextOf(node);
    if (name != nullptr) {
        frame.requestedName = name;
        frame.name = frame.requestedName.c_str();
    } else {
        frame.name = node != nullptr ? node->Value() : "";
    }
    mSectionName = frame.name;
}

bool LoaderXml::IsSectionMissing() const
{
    if (mOverflow > 0) {
        return true;
    }
    // A missing attribute has a null node of its own although its section may exist, so the frame
    // below it is asked instead.
    const Frame& top = mFrames[mTop];
    const bool transient = top.kind == Kind::Attribute || top.kind == Kind::Tag;
    return (transient ? mFrames[mTop - 1] : top).node == nullptr;
}

int LoaderXml::GetSectionLine() const
{
    if (mOverflow > 0) {
        return 0;
    }
    const Frame& top = mFrames[mTop];
    const bool transient = top.kind == Kind::Attribute || top.kind == Kind::Tag;
    const Frame& section = transient ? mFrames[mTop - 1] : top;
    return section.kind == Kind::Section && section.node != nullptr ? section.node->Row() : 0;
}

// The search never goes back. With children a, b, c, entering "b" leaves the cursor at c; asking
// for "a" next runs to the end, and then even "c" is missed until ResetSection.
bool LoaderXml::EnterSection(const char* name)
{
    DropTransient();
    // The last of the 32 frames is kept for an attribute or tag, so sections fill indexes 1 to 30
    // and deeper ones are only counted.
    if (IsFull()) {
        ++mOverflow;
        mSectionName = "";
        return false;
    }
    const char* wanted = name != nullptr ? name : "";
    Frame& current = mFrames[mTop];
    const TiXmlElement* match = current.cursor;
    while (match != nullptr && CompareNoCase(match->Value(), wanted) != 0) {
        match = match->NextSiblingElement();
    }
    current.cursor = match != nullptr ? match->NextSiblingElement() : nullptr;
    PushSection(match, wanted);
    return IsGood() && match != nullptr;
}

// With no child left, an unnamed missing section is entered, so a loop that ends on false still
// owes one LeaveSection.
bool LoaderXml::EnterNextChild()
{
    DropTransient();
    if (IsFull()) {
        ++mOverflow;
        mSectionName = "";
        return false;
    }
    Frame& current = mFrames[mTop];
    const TiXmlElement* child = current.cursor;
    if (child != nullptr) {
        current.cursor = child->NextSiblingElement();
    }
    PushSection(child, nullptr);
    return IsGood() && child != nullptr;
}

// The parent's cursor already stands past the section being left, so the next request goes on with
// the following sibling. Counted levels are undone first, and the name returns once the count is
// back at 0.
void LoaderXml::LeaveSection()
{
    if (mOverflow > 0) {
        --mOverflow;
        mSectionName = mOverflow > 0 ? "" : mFrames[mTop].name;
        return;
    }
    DropTransient();
    // Leaving the root is a caller's mistake; the reader stays at the root.
    if (mTop > 0) {
        --mTop;
    }
    mSectionName = mFrames[mTop].name;
}

// At the root the cursor is rewound as well, but the answer is false because the root has no
// element.
bool LoaderXml::ResetSection()
{
    DropTransient();
    if (mOverflow > 0) {
        return false;
    }
    Frame& current = mFrames[mTop];
    if (current.kind == Kind::Root) {
        current.cursor = IsGood() ? mDocument->FirstChildElement() : nullptr;
        return false;
    }
    current.cursor = current.node != nullptr ? current.node->FirstChildElement() : nullptr;
    current.text = TextOf(current.node);
    return IsGood() && current.node != nullptr;
}

// The section's cursor stays where it is, so attributes can be read between tags. A missing
// attribute also gets a frame, with a null node, which makes a following Value() answer false too.
bool LoaderXml::Attrib(const char* name)
{
    DropTransient();
    if (mOverflow > 0) {
        SetValueText("");
        return false;
    }
    const TiXmlElement* owner = mFrames[mTop].node;
    const char* value = owner != nullptr && name != nullptr ? owner->Attribute(name) : nullptr;
    Frame& frame = mFrames[++mTop];
    frame.kind = Kind::Attribute;
    frame.node = value != nullptr ? owner : nullptr;
    frame.cursor = nullptr;
    frame.text = value != nullptr ? value : "";
    SetValueText(frame.text);
    return IsGood() && value != nullptr;
}

bool LoaderXml::Value()
{
    if (mOverflow > 0) {
        SetValueText("");
        return false;
    }
    const Frame& top = mFrames[mTop];
    SetValueText(top.text);
    return IsGood() && top.node != nullptr;
}

// For <p><x>1</x><y>2</y></p> successive calls inside p read "1", then "2", then p's own text,
// which is empty because its first child is an element. For <p>5</p> the first call already reads
// "5".
bool LoaderXml::Tag(const char* /*name*/)
{
    DropTransient();
    if (mOverflow > 0) {
        SetValueText("");
        return false;
    }
    Frame& current = mFrames[mTop];
    if (const TiXmlElement* child = current.cursor) {
        current.cursor = child->NextSiblingElement();
        Frame& frame = mFrames[++mTop];
        frame.kind = Kind::Tag;
        frame.node = child;
        frame.cursor = nullptr;
        frame.text = TextOf(child);
    }
    const Frame& top = mFrames[mTop];
    SetValueText(top.text);
    return IsGood() && top.node != nullptr;
}

} // namespace VFS

/*
 * Builds an XML tree in memory from the archive calls and writes it out in one go on Close.
 * Attrib, Value and Tag only note where the next text belongs; the values then go to the text
 * buffer, and the following structural call moves them into the tree. Close moves the last value,
 * prints the tree and applies the reader's own limits before any byte goes to the output.
 */
#include "velk/_tesk/archive/SaverXml.h"

#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/XmlAsciiPrinter.h"
#include "velk/_tesk/archive/XmlInputCheck.h"
#include "velk/_tesk/vfs/ContentLimit.h"
#include "velk/core/PathUtils.h"

#include <tinyxml.h>

#include <ostream>

namespace VFS {

SaverXml::SaverXml(const std::string& name, OStreamPtr output, const char* encoding)
    : SaverTxt(name)
    , mDocument(std::make_unique<TiXmlDocument>())
    , mCurrent(mDocument.get())
    , mOutput(std::move(output))
{
    mDocument->LinkEndChild(new TiXmlDeclaration("1.0", encoding != nullptr ? encoding : "", ""));
}

SaverXml::~SaverXml()
{
    Close();
}

// Later calls return the first result. The destructor closes too but drops that result, so a
// caller who needs it has to call Close first.
bool SaverXml::Close()
{
    if (mClosed) {
        return mWritten;
    }
    mClosed = true;
    FlushPending();
    if (mOutput == nullptr) {
        return false;
    }
    std::string text;
    if (mError.empty()) {
        mError = PrintXmlAscii(*mDocument, text);
    }
    // The reader refuses the whole file for any of these, so such a file is never written.
    if (mError.empty() && text.size() > kMaxContentFileBytes) {
        mError = "larger than " + std::to_string(kMaxContentFileBytes) + " bytes";
    }
    if (mError.empty()) {
        mError = CheckXmlInput(text, XmlInputLimits { LoaderXml::kMaxDepth, LoaderXml::kMaxValueBytes });
    }
    if (!mError.empty()) {
        mError = "XML file \"" + ShownPath(GetName()) + "\" not written: " + mError;
        return false;
    }
    mOutput->write(text.data(), static_cast<std::streamsize>(text.size()));
    mOutput->flush();
    mWritten = !mOutput->fail();
    return mWritten;
}

void SaverXml::Refuse(const std::string& text)
{
    // The reader hands values out as C strings, which end at a NUL.
    if (mError.empty() && text.find('\0') != std::string::npos) {
        // Only the first problem is kept; it surfaces in Close, which then writes nothing.
        mError = "a value holds a NUL character";
    }
}

void SaverXml::FlushPending()
{
    // The buffer is emptied even when nothing is pending, so text written without a target is
    // dropped and cannot run into the next value. At most one target is pending, since each call
    // that sets one flushes first.
    const std::string text = TakeBuffer();
    if (mPendingTag != nullptr || mHasPendingAttribute) {
        Refuse(text);
    }
    if (mPendingTag != nullptr) {
        mPendingTag->LinkEndChild(new TiXmlText(text));
        mPendingTag = nullptr;
    } else if (mHasPendingAttribute) {
        if (TiXmlElement* element = mCurrent->ToElement()) {
            element->SetAttribute(mPendingAttribute, text);
        }
    }
    mHasPendingAttribute = false;
}

const char* SaverXml::GetSectionName() const
{
    const TiXmlElement* element = mCurrent->ToElement();
    return element != nullptr ? element->Value() : "";
}

bool SaverXml::EnterSection(const char* name)
{
    FlushPending();
    // The parent node owns the new element, so mCurrent is a plain pointer into the tree.
    mCurrent = mCurrent->LinkEndChild(new TiXmlElement(name != nullptr ? name : ""));
    return true;
}

void SaverXml::LeaveSection()
{
    FlushPending();
    // Leaving more levels than were entered keeps the document as the current node.
    if (mCurrent->Parent() != nullptr) {
        mCurrent = mCurrent->Parent();
    }
}

bool SaverXml::Attrib(const char* name)
{
    FlushPending();
    mHasPendingAttribute = name != nullptr;
    mPendingAttribute = name != nullptr ? name : "";
    return true;
}

// LoaderXml finds a section's text only as its first child, so Value has to come before any Tag or
// EnterSection in that section.
bool SaverXml::Value()
{
    FlushPending();
    mPendingTag = mCurrent->ToElement();
    return mPendingTag != nullptr;
}

bool SaverXml::Tag(const char* name)
{
    FlushPending();
    if (name == nullptr) {
        return false;
    }
    // mCurrent stays at the section, so successive tags become siblings.
    mPendingTag = mCurrent->LinkEndChild(new TiXmlElement(name))->ToElement();
    return true;
}

} // namespace VFS

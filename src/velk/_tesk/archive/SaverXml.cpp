#include "velk/_tesk/archive/SaverXml.h"

#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/XmlInputCheck.h"

#include <tinyxml.h>

#include <ostream>

namespace VFS {

namespace {

// The reader condenses white space in element text: leading and trailing blanks go and runs of
// blanks become one. A text that would change so is written as a CDATA section, which the reader
// keeps as it is; a CDATA section cannot hold "]]>", so such a text refuses the document (Refuse).
// Other white space needs nothing: the printer writes control characters as character references.
bool IsCondensed(const std::string& text)
{
    return !text.empty()
        && (text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string::npos);
}

TiXmlText* MakeText(const std::string& text)
{
    auto* node = new TiXmlText(text);
    node->SetCDATA(IsCondensed(text));
    return node;
}

} // namespace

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
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    mDocument->Accept(&printer);
    // The reader refuses the whole file for any of these, so such a file is never written.
    if (mError.empty() && printer.Size() > LoaderXml::kMaxDocumentBytes) {
        mError = "larger than " + std::to_string(LoaderXml::kMaxDocumentBytes) + " bytes";
    }
    if (mError.empty()) {
        mError = CheckXmlInput(std::string_view(printer.CStr(), printer.Size()),
            XmlInputLimits { LoaderXml::kMaxDepth, LoaderXml::kMaxValueBytes });
    }
    if (!mError.empty()) {
        mError = "XML file \"" + GetName() + "\" not written: " + mError;
        return false;
    }
    mOutput->write(printer.CStr(), static_cast<std::streamsize>(printer.Size()));
    mOutput->flush();
    mWritten = !mOutput->fail();
    return mWritten;
}

void SaverXml::Refuse(const std::string& text, bool elementText)
{
    if (!mError.empty()) {
        return;
    }
    // The reader hands values out as C strings, which end at a NUL.
    if (text.find('\0') != std::string::npos) {
        mError = "a value holds a NUL character";
    } else if (elementText && IsCondensed(text) && text.find("]]>") != std::string::npos) {
        mError = "a value that begins or ends with a blank, or holds two in a row, also holds \"]]>\"";
    }
}

void SaverXml::FlushPending()
{
    const std::string text = TakeBuffer();
    if (mPendingTag != nullptr || mHasPendingAttribute) {
        Refuse(text, mPendingTag != nullptr);
    }
    if (mPendingTag != nullptr) {
        mPendingTag->LinkEndChild(MakeText(text));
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
    mPendingTag = mCurrent->LinkEndChild(new TiXmlElement(name))->ToElement();
    return true;
}

} // namespace VFS

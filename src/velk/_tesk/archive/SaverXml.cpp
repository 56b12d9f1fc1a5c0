#include "velk/_tesk/archive/SaverXml.h"

#include <tinyxml.h>

#include <ostream>

namespace VFS {

namespace {

// The reader condenses white space in element text: leading and trailing blanks go and runs of
// blanks become one. A text that would change so is written as a CDATA section, which the reader
// keeps as it is (unless the text holds "]]>", which a CDATA section cannot). Other white space
// needs nothing: the printer writes control characters as character references.
TiXmlText* MakeText(const std::string& text)
{
    auto* node = new TiXmlText(text);
    const bool condensed = !text.empty()
        && (text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string::npos);
    node->SetCDATA(condensed && text.find("]]>") == std::string::npos);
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
    mOutput->write(printer.CStr(), static_cast<std::streamsize>(printer.Size()));
    mOutput->flush();
    mWritten = !mOutput->fail();
    return mWritten;
}

void SaverXml::FlushPending()
{
    const std::string text = TakeBuffer();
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

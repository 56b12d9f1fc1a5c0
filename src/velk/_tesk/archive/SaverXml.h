#pragma once

#include "velk/_tesk/VfsFwd.h"
#include "velk/_tesk/archive/SaverTxt.h"

#include <boost/noncopyable.hpp>

#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

namespace VFS {

// Writes an XML file through the archive protocol. The document is built in memory while a
// record's serialise routine runs: each entered section becomes an element, each Attrib an
// attribute of the current element, each Tag a child element whose text is the value written next.
// The document is printed (indent of four blanks, "\n" line breaks) when the saver is closed or
// destroyed, in ASCII whatever the declaration names: other characters become character references
// (see XmlAsciiPrinter.h), so that any XML reader takes the file and ours gives every text back
// unchanged. A document the reader would refuse or read differently is not written at all: a value
// with a NUL character or invalid UTF-8, a value or a document above the reader's limits, or
// nesting deeper than the reader's.
class SaverXml : public SaverTxt, private boost::noncopyable {
public:
    // name is the file's path (the base directory is its folder). The declaration names the
    // encoding when one is given and not empty.
    SaverXml(const std::string& name, OStreamPtr output, const char* encoding = nullptr);
    // Closes the saver unless it was closed.
    ~SaverXml() override;

    // Prints the document to the output stream and flushes it; true when the whole document reached
    // the stream. Only the first call prints; later calls answer the same. A saver without output
    // stream answers false, and so does a document the reader would not give back (nothing reaches
    // the stream then, and GetErrorText says why).
    bool Close();
    // Why Close refused the document, naming the file; empty otherwise.
    const std::string& GetErrorText() const { return mError; }

    const char* GetSectionName() const override;
    bool IsSectionMissing() const override { return false; }
    bool EnterSection(const char* name) override;
    bool EnterNextChild() override { return false; }
    void LeaveSection() override;
    // The attribute is created at the next structural operation with the text written until then
    // (empty when nothing was written); an attribute of the same name is overwritten.
    bool Attrib(const char* name) override;
    // The value written next becomes the text of the current section; false at the document level.
    bool Value() override;
    bool ResetSection() override { return false; }
    using IOArchive::Tag;
    // A child element of the current section; a tag is never a level of its own. A saver needs a
    // name: without one nothing is created and the answer is false.
    bool Tag(const char* name) override;

private:
    // Hands the text written since the last structural operation to the pending tag or attribute;
    // text written while nothing is pending is dropped.
    void FlushPending();
    // Notes a value that the reader would not give back as it was written.
    void Refuse(const std::string& text);

    std::unique_ptr<TiXmlDocument> mDocument;
    // Receives new children: the document itself or an element of it.
    TiXmlNode* mCurrent;
    // The element waiting for its text: the child made by Tag, or the section named by Value.
    TiXmlElement* mPendingTag = nullptr;
    bool mHasPendingAttribute = false;
    std::string mPendingAttribute;
    OStreamPtr mOutput;
    bool mClosed = false;
    bool mWritten = false;
    std::string mError;
};

} // namespace VFS

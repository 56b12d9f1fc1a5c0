#pragma once

#include "velk/_tesk/VfsFwd.h"
#include "velk/_tesk/archive/LoaderTxt.h"

#include <boost/noncopyable.hpp>

#include <cstddef>
#include <istream>
#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace VFS {

// Reads an XML file through the archive protocol. The whole document is parsed when the reader is
// opened; navigation then walks it with a fixed stack of frames, and values are read from the
// document's texts in place.
//
// Sections and tags are found by moving forward: each level keeps a cursor over its child
// elements. EnterSection skips children until one of that name (ASCII case ignored, '/' equal to
// '\') and moves the cursor past it; a miss leaves the cursor at the end, so later requests at that
// level fail until ResetSection. Tag takes the child at the cursor whatever its name. Attributes
// are found by exact name in any order.
//
// A file that cannot be read (missing, not well-formed, nested deeper than kMaxDepth, a value
// longer than kMaxValueBytes, larger than kMaxContentFileBytes, invalid UTF-8) leaves the reader without
// document: HasError is true, GetErrorText names the file and what is wrong, and every navigation answers
// false, so records keep their defaults. A file that is there but cannot be read goes to the content-error
// report (the game's error report, or the log), unless the caller reports it itself.
//
// Threads: a reader is used by one thread at a time; readers share nothing, so the loading threads
// may read files while the main thread does.
class LoaderXml : public LoaderTxt, private boost::noncopyable {
public:
    // Frames: the root, one per entered section, and one for the attribute or tag being read.
    static constexpr int kMaxFrames = 32;
    // Deepest element nesting a file may have; deeper files are refused before parsing.
    static constexpr int kMaxDepth = kMaxFrames - 2;
    static constexpr std::size_t kMaxValueBytes = std::size_t { 1 } << 20;

    // A reader without document.
    LoaderXml();
    // name is the file's path: the base directory is its folder, and errors name it.
    LoaderXml(std::istream& stream, const std::string& name);
    // An empty stream pointer is a file that could not be opened.
    LoaderXml(const IStreamPtr& stream, const std::string& name);
    // Opens path through the file system (VFS::MP).
    explicit LoaderXml(const std::string& path);
    ~LoaderXml() override;

    // Discards the previous document and reads a new one; true when it was read.
    bool Open(std::istream& stream, const std::string& name);
    bool Open(const IStreamPtr& stream, const std::string& name);
    bool Open(const std::string& path);

    // The caller reports a file that cannot be read itself (GetErrorText), together with what it
    // means for the game, so that it is told once: the reader then only logs it. Holds for the
    // following Opens.
    void LeaveFaultToCaller() { mFaultToCaller = true; }

    // True when no document was read.
    bool HasError() const;
    // Why the last Open failed, naming the file; empty after a successful Open.
    const std::string& GetErrorText() const { return mError; }
    // The line of the current section's element in the file; 0 at the root and in a missing
    // section.
    int GetSectionLine() const override;

    const char* GetSectionName() const override { return mSectionName; }
    // True when the current section has no element (also at the root).
    bool IsSectionMissing() const override;
    bool EnterSection(const char* name) override;
    bool EnterNextChild() override;
    void LeaveSection() override;
    bool Attrib(const char* name) override;
    // Re-reads the top level's text: after Attrib the attribute's value again.
    bool Value() override;
    bool ResetSection() override;
    using IOArchive::Tag;
    // Reads the next child element's text, or the current section's own text when no child is left;
    // true when that level has an element. The name plays no part in reading.
    bool Tag(const char* name) override;

private:
    enum class Kind { Root, Section, Attribute, Tag };

    struct Frame {
        Kind kind = Kind::Root;
        // This level's element (an attribute's owner); null when the section or attribute is missing.
        const TiXmlElement* node = nullptr;
        // The next child element still to be visited.
        const TiXmlElement* cursor = nullptr;
        // The value text of this level, never null.
        const char* text = "";
        // The section's name: a copy of the name EnterSection asked for (whatever the element's
        // letter case), or the element's own name after EnterNextChild.
        const char* name = "";
        std::string requestedName;
    };

    void Reset();
    // report: the file is there but cannot be read (a missing file is the caller's to report).
    void Fail(const std::string& what, bool report);
    void Parse(std::istream& stream);
    bool IsGood() const;
    void DropTransient();
    // True when no further section frame fits; deeper levels are then counted in mOverflow.
    bool IsFull() const { return mOverflow > 0 || mTop + 1 >= kMaxFrames - 1; }
    // A null name takes the element's own name.
    void PushSection(const TiXmlElement* node, const char* name);

    std::unique_ptr<TiXmlDocument> mDocument;
    std::string mError;
    Frame mFrames[kMaxFrames];
    int mTop = 0;
    // Sections entered beyond the frame stack; they are all missing.
    int mOverflow = 0;
    const char* mSectionName = "";
    bool mFaultToCaller = false;
};

} // namespace VFS

#pragma once

#include "velk/framework/resources/XmlParser.h"

#include <initializer_list>
#include <string>
#include <string_view>

// Walks one of the game's XML data files (settings, game structure, location descriptions) with
// the streaming parser and writes what is wrong with it to the log, every line starting with the
// file's path, so that a content author finds the file and the element at once. A file that cannot
// be read to its end (not well-formed, cut short, empty) goes to the game's error report as well, and the
// reader says so to its caller (HasFailed), which must not take the part it read for the whole. The
// readers decide what to take; this class only delivers the start tags and reports.
class DataFileReader {
public:
    // whenBroken says in the error report what the game does without the part of the file that
    // could not be read; empty: that part is ignored.
    explicit DataFileReader(std::string path, std::string whenBroken = std::string());

    // Opens the file through the file system; false when it cannot be opened. The caller reports
    // a missing file, because only it knows whether the file is optional.
    bool Open();

    // The next start tag (an empty element counts as one), or false at the end of the file. A
    // syntax error ends the reading with an error report naming its line; what came before it is
    // delivered. A file that ends inside an element (cut short between two elements), or that
    // holds no element at all (emptied), is reported as well.
    bool NextStart(Fw::XMLElement& element);
    // True when the reading ended at a fault before the end of the file.
    bool HasFailed() const { return mFailed; }
    // Once reading ended: what stopped it before the file's end (a syntax error, a cut), with the
    // file's path and the line; empty when the file was read whole.
    const std::string& GetFault() const { return mFault; }
    // The caller reports the fault itself (GetFault), together with what it means for the game, so
    // that the player is told once: the reader then reports nothing of it.
    void LeaveFaultToCaller() { mFaultToCaller = true; }

    // True when the file held no element at all (an empty or malformed file), once reading ended.
    bool WasEmpty() const { return mStarts == 0; }

    // "<path>: <text>" in the log.
    void Report(std::string_view text) const { ReportFile(mPath, text); }
    static void ReportFile(const std::string& path, std::string_view text);
    // A file that the content needs and that is not there, through the game's error report:
    // "<path>": the file is missing: <consequence>.
    static void ReportMissing(const std::string& path, std::string_view consequence);
    // "<path>: element <section/name> (line n): <text>" in the log.
    void Report(const Fw::XMLElement& element, std::string_view text) const;
    // The same through the game's error report: for a value the reader cannot take, which the
    // content author must mend.
    void ReportError(const Fw::XMLElement& element, std::string_view text) const;
    // Reports an element that the reader does not know at its position, and that it skips.
    void ReportUnknown(const Fw::XMLElement& element) const;
    // Reports every attribute of the element that is not among known (names compared exactly).
    void CheckAttributes(const Fw::XMLElement& element, std::initializer_list<std::string_view> known) const;

    const std::string& GetPath() const { return mPath; }
    // The parser's current line.
    int GetLine() const { return mParser.GetCurrentLineNum(); }

private:
    // "element <section/name> (line n): <text>".
    std::string Located(const Fw::XMLElement& element, std::string_view text) const;

    Fw::XMLParser mParser;
    std::string mPath;
    std::string mWhenBroken;
    std::string mFault;
    int mStarts = 0;
    bool mFailed = false;
    bool mFaultToCaller = false;
};

/*
 * Pulls start tags from the XML parser and turns what goes wrong into messages that name the file.
 * A caller opens the reader, calls NextStart until it returns false, then asks HasFailed whether
 * the end was a clean one. Remarks on single elements go through Located, which adds the element's
 * path and line. The fault that ends the reading is worked out once, in NextStart, and is either
 * reported there or left to the caller in GetFault.
 */
#include "game/Misc/DataFileReader.h"

#include "game/App/GameErrors.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

#include <algorithm>

namespace {

std::string ElementPath(const Fw::XMLElement& element)
{
    // A value "Name" in the section "Level/Boss" becomes "Level/Boss/Name"; with an empty section
    // path the name stands without a slash.
    const std::string section = element.mSection.GetPath();
    return section.empty() ? element.mValue : section + "/" + element.mValue;
}

} // namespace

DataFileReader::DataFileReader(std::string path, std::string whenBroken)
    : mPath(std::move(path))
    , mWhenBroken(std::move(whenBroken))
{
}

bool DataFileReader::Open()
{
    return mParser.OpenFile(mPath);
}

bool DataFileReader::NextStart(Fw::XMLElement& element)
{
    while (mParser.NextElement(element)) {
        if (element.mType == Fw::XMLElement::TYPE_START) {
            ++mStarts;
            return true;
        }
    }
    // A further call after a fault stops here, so the fault is not reported twice.
    if (mFailed)
        return false;
    // The order of the tests matters: a syntax error can also leave sections open or come before
    // the first tag, and must not be described as a cut or an empty file.
    std::string fault;
    if (mParser.HasFailed())
        fault = "not well-formed XML at line " + std::to_string(mParser.GetCurrentLineNum()) + " ("
            + mParser.GetErrorText()
            + "): " + (mWhenBroken.empty() ? std::string("the rest of the file is ignored") : mWhenBroken);
    else if (mParser.GetSection().GetDepth() > 0)
        fault = "ends at line " + std::to_string(mParser.GetCurrentLineNum()) + " inside the element "
            + mParser.GetSection().GetPath() + ": the file is cut short, "
            + (mWhenBroken.empty() ? std::string("what came after the cut is missing") : mWhenBroken);
    else if (mStarts == 0)
        fault = "the file is empty (it holds no element), "
            + (mWhenBroken.empty() ? std::string("nothing of it is read") : mWhenBroken);
    // The text is still empty after a clean end, and HasFailed then stays false.
    // LeaveFaultToCaller has to be called before this point to hold the report back.
    if (!fault.empty()) {
        mFailed = true;
        mFault = '"' + ShownPath(mPath) + "\": " + fault;
        if (!mFaultToCaller)
            GameErrors::ReportError(mFault, false);
    }
    return false;
}

void DataFileReader::ReportFile(const std::string& path, std::string_view text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << '"' << ShownPath(path) << "\": " << text << '\n';
}

void DataFileReader::ReportMissing(const std::string& path, std::string_view consequence)
{
    // A file refused for its size is there, and was reported as too large.
    if (VFS::WasRefusedForSize(path))
        return;
    // A file lost to a damaged pack is reported as that pack's damage.
    if (!VFS::ReportDamagedFile(path, '"' + ShownPath(path) + "\": ", ": " + std::string(consequence)))
        GameErrors::ReportError(
            '"' + ShownPath(path) + "\": the file is missing: " + std::string(consequence), false);
}

std::string DataFileReader::Located(const Fw::XMLElement& element, std::string_view text) const
{
    // The line is where the parser stands now, so a report has to be made before NextStart moves
    // on.
    return "element " + ElementPath(element) + " (line " + std::to_string(mParser.GetCurrentLineNum())
        + "): " + std::string(text);
}

void DataFileReader::Report(const Fw::XMLElement& element, std::string_view text) const
{
    Report(Located(element, text));
}

void DataFileReader::ReportError(const Fw::XMLElement& element, std::string_view text) const
{
    GameErrors::ReportError('"' + ShownPath(mPath) + "\": " + Located(element, text), false);
}

void DataFileReader::ReportUnknown(const Fw::XMLElement& element) const
{
    Report(element, "unknown element here, ignored");
}

void DataFileReader::CheckAttributes(
    const Fw::XMLElement& element, std::initializer_list<std::string_view> known) const
{
    for (const std::string& name : element.mAttributeOrder) {
        if (std::find(known.begin(), known.end(), name) == known.end())
            Report(element, "unknown attribute \"" + name + "\" ignored");
    }
}

/*
 * Record is a free function with no recorder to write to, so reports go into one file-wide list,
 * which is emptied when a recorder starts, when it ends and on Clear.
 */
#include "support/ReportRecorder.h"

namespace TestSupport {
namespace {

std::vector<ReportRecorder::Report> gReports;

int Record(const std::string& text, const std::string& title, Plat::MsgButtons)
{
    gReports.push_back({ text, title });
    return Plat::kMsgOk;
}

} // namespace

ReportRecorder::ReportRecorder()
    : mPrevious(Debug::SetReportHook(&Record))
{
    gReports.clear();
}

ReportRecorder::~ReportRecorder()
{
    Debug::SetReportHook(mPrevious);
    gReports.clear();
}

const std::vector<ReportRecorder::Report>& ReportRecorder::Reports() const
{
    return gReports;
}

void ReportRecorder::Clear()
{
    gReports.clear();
}

} // namespace TestSupport

/*
 * Routes reports of content faults to a callback set by the application, or to the trace stream
 * when none is set. Assertions and plain errors share one callback, listed errors use a second,
 * and both are atomics that can be exchanged while other threads report.
 */
#include "velk/_tesk/scene/SGxReport.h"

#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"

#include <atomic>

namespace Tesk {

namespace {

std::atomic<ContentErrorReport> gContentErrorReport { nullptr };
std::atomic<ContentErrorReport> gContentErrorList { nullptr };

// The message to the application's error report (or list), or to the log.
void Report(const std::string& message, const std::atomic<ContentErrorReport>& to = gContentErrorReport)
{
    // Loaded once into a local, so a callback replaced by null between the test and the call does
    // no harm.
    if (const ContentErrorReport report = to.load()) {
        report(message);
        return;
    }
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << message << "\n";
}

} // namespace

ContentErrorReport SetContentErrorReport(ContentErrorReport report)
{
    return gContentErrorReport.exchange(report);
}

ContentErrorReport SetContentErrorList(ContentErrorReport list)
{
    return gContentErrorList.exchange(list);
}

void ReportContentAssert(
    const char* expression, bool* siteFlag, const char* file, int line, const std::string& message)
{
    if (siteFlag && *siteFlag) {
        return;
    }
    // The flag is handed on unset here; outside developer mode this function sets it itself after
    // the first report.
    if (Velk::gDeveloperMode.load()) {
        Debug::TraceScope trace(file, line);
        Debug::GetTraceStream() << message << "\n";
        Debug::AssertFailed(expression, siteFlag);
        return;
    }
    Report(message + "\nAssertion: " + expression);
    if (siteFlag) {
        *siteFlag = true;
    }
}

void LogContentError(const std::string& message)
{
    Report(message);
}

void ListContentError(const std::string& message)
{
    Report(message, gContentErrorList);
}

} // namespace Tesk

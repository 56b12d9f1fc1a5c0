#include "velk/_tesk/scene/SGxReport.h"

#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"

namespace Tesk {

void ReportContentAssert(
    const char* expression, bool* siteFlag, const char* file, int line, const std::string& message)
{
    if (siteFlag && *siteFlag) {
        return;
    }
    Debug::TraceScope trace(file, line);
    Debug::GetTraceStream() << message << "\n";
    if (Velk::gDeveloperMode.load()) {
        Debug::AssertFailed(expression, siteFlag);
        return;
    }
    Debug::GetTraceStream() << "Assertion: " << expression << "\n";
    if (siteFlag) {
        *siteFlag = true;
    }
}

void LogContentError(const std::string& message)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << message << "\n";
}

} // namespace Tesk

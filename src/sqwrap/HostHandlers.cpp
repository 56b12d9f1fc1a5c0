#include "sqwrap/HostHandlers.h"

#include "sqwrap/Host.h"
#include "velk/core/Debug.h"

#include <string>

namespace Sqwrap {

void InstallStandardHandlers(Host& host)
{
    host.SetPrintHandlers(
        [](const char* text) {
            if (text == nullptr)
                return;
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << "[script-out] : " << text << "\n";
        },
        [](const char* text, const char* source, SQInteger line) {
            // The message is the report's own text (the box shows it whole) and names the place.
            std::string message = text != nullptr ? text : "An Unknown Error.";
            if (source != nullptr)
                message += " in file: " + std::string(source)
                    + (line > 0 ? " line: " + std::to_string(line) : "");
            {
                Debug::TraceScope trace(__FILE__, __LINE__);
                Debug::GetTraceStream() << "\n" << message << "\n";
            }
            Debug::MsgBox("Script Runtime Error", {}, false);
        });
    host.SetCompileErrorHandler(
        [](const char* description, const char* source, SQInteger line, SQInteger column) {
            const std::string message = std::string(description) + " in file: " + source
                + " line: " + std::to_string(line) + " col: " + std::to_string(column);
            {
                Debug::TraceScope trace(__FILE__, __LINE__);
                Debug::GetTraceStream() << message << "\n";
            }
            // The log line is the report's text: the box names the error too.
            Debug::MsgBox("Script Compile Error", {}, false);
        });
}

} // namespace Sqwrap

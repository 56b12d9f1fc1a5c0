#pragma once

#include <string>

// Reports of faults in content (scene files, animation files, scene trees built from them).
// A content fault must not end a player's game: outside developer mode the report is a log line
// (or the application's error report) and the program goes on; in developer mode the assertion report box
// lets the developer stop.

namespace Tesk {

// A content assertion that failed. In developer mode: the message, then the "Assertion Failed!"
// report of the expression (Abort, Retry, Ignore; Ignore sets siteFlag, which silences the site).
// Otherwise the message and the expression are written to the log once: siteFlag is set. A fault
// met on every frame passes a flag of the node it concerns, so each node reports it once.
void ReportContentAssert(
    const char* expression, bool* siteFlag, const char* file, int line, const std::string& message);

// A content error that is handled where it is found: one line in the log, or the application's
// error report when one is set.
void LogContentError(const std::string& message);

// Where content errors and content assertions outside developer mode go: the application's error
// report (which logs them too). Null: only the log. Returns the previous report. Any thread.
using ContentErrorReport = void (*)(const std::string& message);
ContentErrorReport SetContentErrorReport(ContentErrorReport report);

// A content error of which the player was told already in an earlier report (a second damaged
// file of a pack whose damage was shown): one line in the log, or the application's error list
// without a box when one is set.
void ListContentError(const std::string& message);

// Where ListContentError goes: the application's error list (which logs it too). Null: only the
// log. Returns the previous one. Any thread.
ContentErrorReport SetContentErrorList(ContentErrorReport list);

} // namespace Tesk

#pragma once

#include "platform/MessageBox.h"

#include <ostream>
#include <string>
#include <string_view>

// The program's diagnostics: a trace buffer that takes one message at a time, the log file that
// receives each message when the next one begins, and the report box.
//
// A message is written inside a TraceScope:
//     { Debug::TraceScope trace(__FILE__, __LINE__); Debug::GetTraceStream() << "Load( " << path << " )\n"; }
// Messages reach the log exactly as streamed (no time, prefix or newline is added) and are cut at
// 256 characters. The log is "<name>.log" in the user-data folder (the working directory before
// the application paths exist); reports are written to it framed by lines of 16 dashes. What reaches
// the log goes straight to the file, one system call per write with no buffer in the process, so
// that a killed run's log holds every message but the pending one. The first opening of a run keeps
// the previous run's log beside the new one as "<name>.log.1".
//
// Threads: one recursive lock, the trace lock, guards the trace buffer, the log and the report
// state. A TraceScope holds it from construction to destruction, so a thread's message is never
// mixed with another's, and a report made inside a scope keeps it, except while its box is shown:
// the box waits for an answer without the lock, so other threads go on logging. The trace lock
// comes last in the lock order: while it is held, take no other lock (streaming the message and
// making a report are all a scope may do).

namespace Debug {

// The stream into the trace buffer. Stream into it only while a TraceScope lives on this thread.
std::ostream& GetTraceStream();

// Frames one message: construction writes the pending message to the log and records the source
// place, which stays with the new message until the next one begins. The file text is kept by
// pointer and must outlive the message (a literal or __FILE__).
class TraceScope {
public:
    TraceScope(const char* file, int line);
    ~TraceScope();
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;
};

// Writes the pending message to the log and empties the trace buffer.
void FlushTrace();

// Writes text to the log as it is; dropped while the log is closed. The first write of the run
// registers a log user (opening the log if no user has) that is released at program exit.
void WriteLog(std::string_view text);

// Opens the log, unless it is open, under name (at most 59 characters are kept) + ".log"; without
// a name under the last name given ("app.debuglog" at first). The first opening of a run moves an
// existing file to "<name>.log.1" and starts it afresh, later ones append. When the file can be opened
// neither in the user-data folder nor in the working directory, the "Debug::OpenFile() Failed!!" report,
// naming both places, ends the program (exit code 3).
void OpenFile(std::string_view name);

// Writes the pending message, flushes and closes the log.
void CloseLog();

// Until the log is next opened, what is written to it is kept in memory, and the log is not opened
// for it: a program that does not yet know its user-data folder writes nothing to disk. The log,
// when opened, begins with what was kept.
void HoldLog();

// The path of the open log file; empty while the log is closed.
std::string GetLogPath();

// Moves the open log into folder: a new file there, under the log's name, receives what the log
// holds so far and takes the following messages, and the old file is removed. A log of the
// previous run there is kept as "<name>.log.1". True when the log
// is there afterwards; false, with the log left where it was, when the file cannot be made there
// or no log is open.
bool MoveLog(const std::string& folder);

// Writes the pending message to the log.
void FlushLog();

// For the crash handler, inside a signal handler: writes the pending message and then line (a
// terminated text) to the open log, taking no lock and allocating nothing. The message is read
// as it stands, also when another thread is streaming into it.
void WriteLogInCrash(const char* line);

// Shows a report box: replaces the system box while installed (the application installs its own).
// text is the whole report, title its caption; the result is the button code (Plat::kMsgOk ...).
using ReportHook = int (*)(const std::string& text, const std::string& title, Plat::MsgButtons buttons);

// Installs a report hook and returns the one it replaces; nullptr installs the system box.
ReportHook SetReportHook(ReportHook hook);

// The report box: builds the report from the log name, the pending message's source place, the
// expression (may be empty) and the pending message, writes it to the log, shows it with
// Abort/Retry/Ignore (allowIgnore) or OK, and returns the button pressed. With the title
// "DBG_MSGBOX" and no expression it is the information report after which callers go on.
int MsgBox(std::string_view title, std::string_view expression, bool allowIgnore);

// MsgBox, then acts on the answer: Abort and OK end the program at once with exit code 3 (the log
// is flushed first, exit handlers do not run); Retry returns 4 and Ignore 5; any other answer
// aborts the program.
int ReportAndAct(std::string_view title, std::string_view expression, bool allowIgnore);

// The "Fatal Error!" report with message as its expression; the program ends with exit code 3.
[[noreturn]] void FatalError(std::string_view message);

// The "Assertion Failed!" report for one assertion site. siteFlag is the site's own flag, false at
// start: while it is set the site reports nothing and 0 is returned. In developer mode the box
// offers Abort (exit code 3), Retry (returns 4) and Ignore (returns 5 and sets the flag);
// otherwise only OK, which ends the program with exit code 3. The expression is the asserted
// condition as written in source; callers stream an explanation in a TraceScope first.
int AssertFailed(std::string_view expression, bool* siteFlag);

} // namespace Debug

// Registers a holder of the log and opens it (Debug::OpenFile) under name. `main` registers itself
// with the executable's name once the application paths exist.
void OpenLogUser(std::string_view name);

// Releases a holder of the log; the last one closes it.
void ReleaseLogUser();

// Returns x unchanged.
float FloatIdentity(float x);

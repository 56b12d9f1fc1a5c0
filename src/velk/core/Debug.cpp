#include "velk/core/Debug.h"

#include "platform/LogFile.h"
#include "platform/NativeFs.h"
#include "velk/core/AppPaths.h"
#include "velk/core/DebugState.h"
#include "velk/core/PathUtils.h"
#include "velk/core/Utf8Files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace Debug {
namespace Detail {

namespace {

// The state once it exists, for the crash path: a signal handler may not create it (that
// allocates, and the fault may have come inside the allocator).
std::atomic<State*> gMadeState { nullptr };

} // namespace

State& GetState()
{
    static State& state = []() -> State& {
        State* made = new State;
        gMadeState.store(made);
        return *made;
    }();
    return state;
}

int TraceLock::ReleaseAll()
{
    const int depth = mDepth;
    for (int i = 0; i < depth; ++i) {
        unlock();
    }
    return depth;
}

void TraceLock::Reacquire(int depth)
{
    for (int i = 0; i < depth; ++i) {
        lock();
    }
}

void ResetTrace(State& state)
{
    state.stream.clear();
    state.buffer.Reset();
    state.traceFile = nullptr;
    state.traceLine = 0;
}

} // namespace Detail

using Detail::GetState;
using Detail::State;

namespace {

using Lock = std::lock_guard<Detail::TraceLock>;

// The longest name kept for the log: with ".log" the log name stays within 63 characters.
constexpr size_t kMaxLogBase = 59;

// Opens the log file at path, at its end or emptied. Before it is emptied, the log of the previous
// run in it is kept beside it as "<name>.1" (an older one there goes); a file that refuses the log
// is left as it was, and one that a running copy of the program writes is added to.
int OpenLogAt(const std::string& path, bool append)
{
    if (!append && Plat::LogFileInUse(path))
        append = true;
    if (!append && Plat::Access(path, 0)) {
        const int existing = Plat::OpenLogFile(path, true);
        if (existing < 0)
            return -1;
        Plat::CloseLogFile(existing);
        const std::string native = Plat::NativePath(path);
        std::rename(native.c_str(), (native + ".1").c_str());
    }
    return Plat::OpenLogFile(path, append);
}

} // namespace

std::ostream& GetTraceStream()
{
    return GetState().stream;
}

TraceScope::TraceScope(const char* file, int line)
{
    State& s = GetState();
    s.lock.lock();
    FlushTrace();
    s.traceFile = file;
    s.traceLine = line;
}

TraceScope::~TraceScope()
{
    State& s = GetState();
    s.buffer.Terminate();
    s.lock.unlock();
}

void FlushTrace()
{
    State& s = GetState();
    Lock lock(s.lock);
    WriteLog(s.buffer.Terminate());
    Detail::ResetTrace(s);
}

void WriteLog(std::string_view text)
{
    if (text.empty())
        return;
    State& s = GetState();
    Lock lock(s.lock);
    if (s.holding) {
        s.held += text;
        return;
    }
    if (!s.wroteBefore) {
        s.wroteBefore = true;
        OpenLogUser({});
        std::atexit(ReleaseLogUser);
    }
    Plat::WriteLogFile(s.log, text.data(), text.size());
}

void OpenFile(std::string_view name)
{
    State& s = GetState();
    Lock lock(s.lock);
    if (s.log >= 0)
        return;
    // The name is kept apart from ".log", so that opening again without a name reuses it as it was.
    if (!name.empty())
        s.logBase = name.substr(0, kMaxLogBase);
    s.logName = s.logBase + ".log";

    const bool append = s.logCloses > 0;
    std::string tried;
    if (const AppPaths* paths = GetAppPaths()) {
        s.logPath = VFS::Normalize(s.logName, paths->userDataDir);
        s.log = OpenLogAt(s.logPath, append);
        tried = Plat::NativePath(paths->userDataDir) + " nor in ";
    }
    if (s.log < 0) {
        s.logPath = VFS::Normalize(s.logName, Utf8GetCwd());
        s.log = OpenLogAt(s.logPath, append);
        tried += Utf8GetCwd();
    }
    if (s.log < 0) {
        s.logPath.clear();
        // The report shows the expression cut short; the places go into its message.
        TraceScope trace(__FILE__, __LINE__);
        GetTraceStream() << "The log " << s.logName << " can be written neither in " << tried << "\n";
        ReportAndAct("Debug::OpenFile() Failed!!", s.logName, false);
        return;
    }
    s.holding = false;
    Plat::WriteLogFile(s.log, s.held.data(), s.held.size());
    s.held = std::string();
}

void CloseLog()
{
    State& s = GetState();
    Lock lock(s.lock);
    if (s.log < 0)
        return;
    FlushTrace();
    Plat::CloseLogFile(s.log.exchange(-1));
    s.logPath.clear();
    ++s.logCloses;
}

void HoldLog()
{
    State& s = GetState();
    Lock lock(s.lock);
    s.holding = s.log < 0;
}

std::string GetLogPath()
{
    State& s = GetState();
    Lock lock(s.lock);
    return s.logPath;
}

bool MoveLog(const std::string& folder)
{
    State& s = GetState();
    Lock lock(s.lock);
    if (s.log < 0)
        return false;
    const std::string target = VFS::Normalize(s.logName, folder);
    if (target == s.logPath)
        return true;
    const int moved = OpenLogAt(target, false);
    if (moved < 0)
        return false;
    FlushTrace();
    const std::string oldPath = Plat::NativePath(s.logPath);
    {
        std::ifstream old(oldPath, std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(old), {});
        Plat::WriteLogFile(moved, text.data(), text.size());
    }
    Plat::CloseLogFile(s.log.exchange(moved));
    std::remove(oldPath.c_str());
    s.logPath = target;
    return true;
}

void FlushLog()
{
    State& s = GetState();
    Lock lock(s.lock);
    if (s.log < 0)
        return;
    FlushTrace();
}

void WriteLogInCrash(const char* line)
{
    State* s = Detail::gMadeState.load();
    const int log = s != nullptr ? s->log.load() : -1;
    if (log < 0)
        return;
    const std::string_view pending = s->buffer.Pending();
    Plat::WriteLogFile(log, pending.data(), pending.size());
    std::size_t size = 0;
    while (line[size] != '\0')
        ++size;
    Plat::WriteLogFile(log, line, size);
}

} // namespace Debug

void OpenLogUser(std::string_view name)
{
    Debug::State& s = Debug::GetState();
    std::lock_guard lock(s.lock);
    ++s.logUsers;
    Debug::OpenFile(name);
}

void ReleaseLogUser()
{
    Debug::State& s = Debug::GetState();
    std::lock_guard lock(s.lock);
    // More releases than registrations leave the count at 0.
    if (s.logUsers > 0 && --s.logUsers == 0)
        Debug::CloseLog();
}

float FloatIdentity(float x)
{
    return x;
}

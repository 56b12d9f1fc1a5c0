#include "velk/core/Debug.h"

#include "platform/NativeFs.h"
#include "velk/core/AppPaths.h"
#include "velk/core/DebugState.h"
#include "velk/core/PathUtils.h"
#include "velk/core/Utf8Files.h"

#include <cstdio>
#include <cstdlib>

namespace Debug {
namespace Detail {

State& GetState()
{
    static State& state = *new State;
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

std::shared_ptr<std::ofstream> OpenIfGood(const std::string& path, std::ios::openmode mode)
{
    std::shared_ptr<std::ofstream> stream = OpenNativeOutFile(path, mode);
    return stream && stream->good() ? stream : nullptr;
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
    if (!s.wroteBefore) {
        s.wroteBefore = true;
        OpenLogUser({});
        std::atexit(ReleaseLogUser);
    }
    if (s.log)
        s.log->write(text.data(), static_cast<std::streamsize>(text.size()));
}

void OpenFile(std::string_view name)
{
    State& s = GetState();
    Lock lock(s.lock);
    if (s.log)
        return;
    // The name is kept apart from ".log", so that opening again without a name reuses it as it was.
    if (!name.empty())
        s.logBase = name.substr(0, kMaxLogBase);
    s.logName = s.logBase + ".log";

    const std::ios::openmode mode = std::ios::binary | (s.logCloses == 0 ? std::ios::trunc : std::ios::app);
    std::string tried;
    if (const AppPaths* paths = GetAppPaths()) {
        s.logPath = VFS::Normalize(s.logName, paths->userDataDir);
        s.log = OpenIfGood(s.logPath, mode);
        tried = Plat::NativePath(paths->userDataDir) + " nor in ";
    }
    if (!s.log) {
        s.logPath = VFS::Normalize(s.logName, Utf8GetCwd());
        s.log = OpenIfGood(s.logPath, mode);
        tried += Utf8GetCwd();
    }
    if (!s.log) {
        s.logPath.clear();
        // The report shows the expression cut short; the places go into its message.
        TraceScope trace(__FILE__, __LINE__);
        GetTraceStream() << "The log " << s.logName << " can be written neither in " << tried << "\n";
        ReportAndAct("Debug::OpenFile() Failed!!", s.logName, false);
    }
}

void CloseLog()
{
    State& s = GetState();
    Lock lock(s.lock);
    if (!s.log)
        return;
    FlushTrace();
    s.log->flush();
    s.log.reset();
    s.logPath.clear();
    ++s.logCloses;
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
    if (!s.log)
        return false;
    const std::string target = VFS::Normalize(s.logName, folder);
    if (target == s.logPath)
        return true;
    std::shared_ptr<std::ofstream> moved = OpenIfGood(target, std::ios::binary | std::ios::trunc);
    if (!moved)
        return false;
    FlushTrace();
    s.log->close();
    const std::string oldPath = Plat::NativePath(s.logPath);
    {
        std::ifstream old(oldPath, std::ios::binary);
        if (old.good() && old.peek() != std::ifstream::traits_type::eof())
            *moved << old.rdbuf();
    }
    std::remove(oldPath.c_str());
    s.log = std::move(moved);
    s.logPath = target;
    return true;
}

void FlushLog()
{
    State& s = GetState();
    Lock lock(s.lock);
    if (!s.log)
        return;
    FlushTrace();
    s.log->flush();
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

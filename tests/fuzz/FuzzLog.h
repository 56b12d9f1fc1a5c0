#pragma once

#include "platform/NativeFs.h"
#include "velk/core/Debug.h"

#include <cstdio>
#include <string>

// The engine logs every input it refuses, and a fuzzing run feeds it millions. Each target calls
// this from LLVMFuzzerInitialize: the log is opened once, closed and removed, and every line after
// that is dropped instead of filling the disk.
inline void DropEngineLog()
{
    Debug::WriteLog("fuzzing: the engine log is closed\n");
    const std::string path = Debug::GetLogPath();
    Debug::CloseLog();
    if (!path.empty()) {
        std::remove(Plat::NativePath(path).c_str());
    }
}

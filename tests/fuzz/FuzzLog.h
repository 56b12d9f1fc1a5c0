#pragma once

#include "velk/core/Debug.h"

// The engine logs every input it refuses, and a fuzzing run feeds it millions. Each target calls
// this from LLVMFuzzerInitialize: the log is opened once and closed, and every line after that is
// dropped instead of filling the disk.
inline void DropEngineLog()
{
    Debug::WriteLog("fuzzing: the engine log is closed\n");
    Debug::CloseLog();
}

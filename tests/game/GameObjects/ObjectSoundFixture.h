#pragma once

#include "game/GAME/GameEvents.h"
#include "support/FakeSoundManager.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/core/Events.h"

#include <gtest/gtest.h>

#include <string>

// Sound files under ./sounds/ of a fresh working directory, played by fake voices of the current
// sound manager, with the engine's generator seeded. Fixtures derived from it declare what holds
// voices after it, so that their sounds end before the manager does.
class ObjectSoundFixture : public ::testing::Test {
protected:
    ObjectSoundFixture()
    {
        for (const char* name : { "surf", "gulls", "creak" }) {
            log.Dir().Write(std::string("sounds/") + name + ".ogg", "fake");
        }
        EngineRandom().seed = 7;
    }

    // One frame of the process-wide update that drives the fades.
    static void Tick(float dt)
    {
        Game_Update update { dt };
        Tesk::Generator<Game_Update>::Instance().Emit(update);
    }

    static TestSupport::FakeSoundInstance* Voice(Fw::SoundInstance* instance)
    {
        return static_cast<TestSupport::FakeSoundInstance*>(instance);
    }

    std::string LogText()
    {
        Debug::FlushLog();
        return log.Content();
    }

    TestSupport::ScopedLog log { "ObjectSoundTest" };
    TestSupport::WorkingDirectory folder { log.Dir().Str() };
    VFS::MP files { false };
    TestSupport::FakeSoundManager manager;
};

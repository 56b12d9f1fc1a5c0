#pragma once

#include "game/App/GameApp.h"
#include "game/App/MemoryImageFactories.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ResourceFixtures.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// The game's update step, in seconds.
constexpr float kCutSceneStep = 0.02f;

// The application of the cut-scene tests, which may be given resources.
class CutSceneApp : public GameApp {
public:
    using GameApp::SetResourceManager;
};

// A game folder for cut-scene boards: the working folder (a fresh temporary folder, which also
// holds the log) read through the file system, images loaded as memory images, and the
// application the cut-scene code asks for images, resources and the music manager.
class CutSceneFixture : public ::testing::Test {
protected:
    explicit CutSceneFixture(const char* name = "CutSceneTest")
        : log(name)
    {
    }

    void Write(const std::string& relative, const std::string& content) const
    {
        log.Dir().Write(relative, content);
    }
    void WritePng(const std::string& relative, int width, int height, std::uint32_t argb) const
    {
        log.Dir().Write(relative, TestSupport::SolidPngBytes(width, height, argb));
    }
    // A board "./pxs/<name>/board.xml" whose Board element holds the parts.
    void WriteBoard(
        const std::string& name, const std::string& parts, const std::string& boardAttributes = {}) const
    {
        Write("pxs/" + name + "/board.xml", "<Board " + boardAttributes + ">" + parts + "</Board>");
    }
    // How many log lines hold part.
    int Logged(const std::string& part) const
    {
        Debug::FlushTrace();
        Debug::FlushLog();
        const std::string content = log.Content();
        int count = 0;
        for (std::size_t at = content.find(part); at != std::string::npos; at = content.find(part, at + 1))
            ++count;
        return count;
    }

    TestSupport::ScopedLog log;
    TestSupport::WorkingDirectory cwd { log.Dir().Str() };
    VFS::MP files { true };
    MemoryImageFactories images;
    Plat::FakeMessageBox boxes;
    CutSceneApp app;
};

#pragma once

#include "game/App/GameApp.h"
#include "support/FontFixtures.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/framework/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace MainMenuTest {

// A game application whose resource manager is the test's.
class MainMenuApp : public GameApp {
public:
    explicit MainMenuApp(Fw::ResourceManager* resources) { SetResourceManager(resources); }
};

// The main menu's world: a temporary folder that is the working directory (loose files are
// written there relative to it), a file system over it, the standard button sounds on a fake
// sound manager, system fonts under the menu's font ids, and a published application.
class MainMenuWorld {
public:
    MainMenuWorld()
        : cwd(work.Folder())
    {
        std::string sounds;
        for (const char* id : { "SOUND_BUTTON_MOUSE_PRESS", "SOUND_BUTTON_MOUSE_OVER" }) {
            work.Write(std::string(id) + ".ogg", "silence");
            sounds += std::string("<Sound path=\"") + id + ".ogg\" id=\"" + id + "\"/>";
        }
        std::string fonts;
        for (const char* id :
            { "FONT_MENU_PLAYER_NAME_BIG", "FONT_DEVELOP_TEXT_16", "FONT_LINK", "FONT_LOCATION_END" })
            fonts += std::string("<Font path=\"!sys:DejaVu Sans\" id=\"") + id + "\" size=\"14\"/>";
        EXPECT_TRUE(resources.ParseResourcesFile(
            work.WriteManifest("m.xml", "<Resources id=\"G\">" + sounds + fonts + "</Resources>")))
            << resources.GetErrorText();
        EXPECT_TRUE(resources.LoadResources("G")) << resources.GetErrorText();
        app = std::make_unique<MainMenuApp>(&resources);
    }

    int Plays(const std::string& id) { return resources.GetSound(id)->GetInstanceCount(); }

    TestSupport::TestRenderImages renderImages;
    TestSupport::ResourceWorkspace work { "MainMenuWorld" };
    TestSupport::WorkingDirectory cwd;
    Fw::ResourceManager resources { &work.sounds };
    std::unique_ptr<MainMenuApp> app;
};

} // namespace MainMenuTest

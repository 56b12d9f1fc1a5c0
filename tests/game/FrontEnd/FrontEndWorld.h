#pragma once

#include "game/App/GameApp.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/framework/resources/ResourceManager.h"
#include "velk/framework/widgets/ButtonListener.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace FrontEndTest {

// A game application whose resource manager holds the front end's images in plain colours of
// known sizes, with a current player "Anna", in a folder of its own.
class FrontEndApp : public GameApp {
public:
    explicit FrontEndApp(Fw::ResourceManager* resources) { SetResourceManager(resources); }
    using GameApp::mMainScreen;

    // The notice board the menu sees: the one a test puts on the menu, else the application's.
    Fw::Widget* GetNoticeBoard() const override
    {
        return noticeBoard != nullptr ? noticeBoard : GameApp::GetNoticeBoard();
    }
    Fw::Widget* noticeBoard = nullptr;
};

struct FrontEndWorld {
    // withPlayer: the players list holds "Anna", the current one; otherwise it is empty.
    explicit FrontEndWorld(bool withPlayer = true)
    {
        struct Picture {
            const char* id;
            int w, h;
        };
        static const Picture pictures[] = { { "IMAGE_BUTTON_MINI", 150, 40 },
            { "IMAGE_BUTTON_MINI_HOVER", 150, 40 }, { "IMAGE_BUTTON_MINI_ON", 150, 40 },
            { "IMAGE_BUTTON_MINI_DIS", 150, 40 }, { "IMAGE_BUTTON_MIDLE", 230, 38 },
            { "IMAGE_BUTTON_MIDLE_HOVER", 230, 38 }, { "IMAGE_BUTTON_MIDLE_ON", 230, 38 },
            { "IMAGE_BUTTON_BIG", 300, 52 }, { "IMAGE_BUTTON_BIG_HOVER", 300, 52 },
            { "IMAGE_BUTTON_BIG_ON", 300, 52 }, { "IMAGE_CONFIRM_EXIT_GAME_BACKGR", 440, 310 },
            { "IMAGE_MENU_CHECKBOX_ON", 28, 28 }, { "IMAGE_MENU_CHECKBOX_OFF", 28, 28 },
            { "IMAGE_MENU_CHECKBOX_HOVER_ON", 28, 28 }, { "IMAGE_MENU_CHECKBOX_HOVER_OFF", 28, 28 },
            { "IMAGE_PROFILE_FRAME_SMALL", 340, 84 }, { "IMAGE_FRAME_CREDITS", 380, 450 },
            { "IMAGE_CHOICE_NORMAL_PLAY", 340, 560 }, { "IMAGE_CHOICE_EXTRA_PLAY", 340, 560 },
            { "IMAGE_CHOICE_EXTRA_PLAY_DIS", 340, 560 }, { "IMAGE_CHECK_BOX_SMALL_WES_ON", 20, 20 },
            { "IMAGE_CHECK_BOX_SMALL_WES_OFF", 20, 20 }, { "IMAGE_MENU_PANEL_OPTIONS", 420, 420 },
            { "IMAGE_MENU_PANEL_GAME_MENU", 380, 230 }, { "IMAGE_MENU_PANEL_DIFFICULTY", 500, 440 } };
        std::string manifest = "<Resources id=\"G\">";
        for (const Picture& picture : pictures) {
            const std::string file = std::string(picture.id) + ".png";
            work.WritePng(file, picture.w, picture.h, 0xFF406080);
            manifest += "<Image path=\"" + file + "\" id=\"" + picture.id + "\"/>";
        }
        for (const char* id : { "FONT_MENU_PLAYER_NAME", "FONT_MENU_PLAYER_NAME_BIG", "FONT_MENU_BUTTON",
                 "FONT_CHECKBOX_TEXT" })
            manifest += std::string("<Font path=\"!sys:DejaVu Sans\" id=\"") + id + "\" size=\"20\"/>";
        work.Write("SOUND_VOLUME_TEST.ogg", "silence");
        manifest += "<Sound path=\"SOUND_VOLUME_TEST.ogg\" id=\"SOUND_VOLUME_TEST\"/>";
        EXPECT_TRUE(resources.ParseResourcesFile(work.WriteManifest("m.xml", manifest + "</Resources>")))
            << resources.GetErrorText();
        EXPECT_TRUE(resources.LoadResources("G")) << resources.GetErrorText();
        app = std::make_unique<FrontEndApp>(&resources);
        if (withPlayer) {
            holder.Get().CreateProfile("Anna", true);
            holder.Get().SaveProfiles(true);
        }
    }

    // Adds a credits text picture of that height.
    void AddCreditsText(int height)
    {
        work.WritePng("credits.png", 300, height, 0xFFFFFFFF);
        EXPECT_TRUE(resources.ParseResourcesFile(work.WriteManifest("c.xml",
            "<Resources id=\"C\"><Image path=\"credits.png\" id=\"IMAGE_TEXT_CREDITS\"/></Resources>")));
        EXPECT_TRUE(resources.LoadResources("C")) << resources.GetErrorText();
    }

    TestSupport::ResourceWorkspace work { "FrontEndWorld" };
    TestSupport::WorkingDirectory cwd { work.Folder() };
    Fw::ResourceManager resources { &work.sounds };
    std::unique_ptr<FrontEndApp> app;
    // The player whose options were applied last, and how often that happened.
    std::string applied;
    int applications = 0;
    ProfileManagerHolder holder { "Profiles.xml", [this](const ProfileRecord& record) {
                                     applied = record.Name;
                                     ++applications;
                                 } };
};

// A widget manager over a 1024 x 768 screen.
class Screen : public Fw::WidgetManager {
public:
    Screen()
        : Fw::WidgetManager(nullptr)
    {
        SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
    }
};

// Writes down the ids of the clicks it hears.
struct Clicks : Fw::ButtonListener {
    void ButtonDepress(int id) override { ids.push_back(id); }
    std::vector<int> ids;
};

} // namespace FrontEndTest

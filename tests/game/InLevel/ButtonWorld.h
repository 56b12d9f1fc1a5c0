#pragma once

#include "game/App/GameApp.h"
#include "game/GAME/HookInterface.h"
#include "support/FontFixtures.h"
#include "support/RecordingRender.h"
#include "support/ResourceFixtures.h"
#include "velk/framework/resources/ResourceManager.h"
#include "velk/framework/widgets/ButtonListener.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace InLevelTest {

// A game application whose resource manager holds the buttons' sounds, so that the widgets find
// them by id and play them through the application.
class ButtonTestApp : public GameApp {
public:
    explicit ButtonTestApp(Fw::ResourceManager* resources) { SetResourceManager(resources); }

    // The end of the start-up loading, which makes the guide viewer when there is extra content.
    using GameApp::OnLoadingDone;
};

// The sounds of the in-level buttons, loaded from silent files on a fake sound manager, and the
// developer fonts, under a published application. Plays counts the instances a sound has started
// (a fake voice plays until it is stopped).
class ButtonWorld {
public:
    ButtonWorld()
    {
        std::string sounds;
        for (const char* id : { "SOUND_BUTTON_MOUSE_PRESS", "SOUND_BUTTON_MOUSE_OVER", "SOUND_EMPTIED",
                 "SOUND_FULL", "SOUND_NOT_READY" }) {
            work.Write(std::string(id) + ".ogg", "silence");
            sounds += std::string("<Sound path=\"") + id + ".ogg\" id=\"" + id + "\"/>";
        }
        const std::string fonts = "<Font path=\"!sys:DejaVu Sans\" id=\"FONT_DEVELOP_TEXT_12\" size=\"12\"/>"
                                  "<Font path=\"!sys:DejaVu Sans\" id=\"FONT_DEVELOP_TEXT_16\" size=\"16\"/>";
        EXPECT_TRUE(resources.ParseResourcesFile(
            work.WriteManifest("m.xml", "<Resources id=\"G\">" + sounds + fonts + "</Resources>")))
            << resources.GetErrorText();
        EXPECT_TRUE(resources.LoadResources("G")) << resources.GetErrorText();
        app = std::make_unique<ButtonTestApp>(&resources);
    }

    int Plays(const std::string& id) { return resources.GetSound(id)->GetInstanceCount(); }

    TestSupport::TestRenderImages renderImages;
    TestSupport::ResourceWorkspace work { "ButtonWorld" };
    Fw::ResourceManager resources { &work.sounds };
    std::unique_ptr<ButtonTestApp> app;
};

// A widget manager over a 1024 x 768 screen, for driving widgets by the pointer.
class ScreenManager : public Fw::WidgetManager {
public:
    ScreenManager() { SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 }); }
};

// Writes down the ids of the clicks (ButtonDepress) it hears.
struct ClickRecorder : Fw::ButtonListener {
    void ButtonDepress(int id) override { clicks.push_back(id); }

    std::vector<int> clicks;
};

// A click filter that writes down the kinds of the clicks it is offered and takes them when take
// is set.
struct RecordingHook : HookInterface {
    bool MouseHook(int, int, int, int, int kind) override
    {
        kinds.push_back(kind);
        return take;
    }
    std::string GetLocationName() const override { return location; }
    bool IsHoverBlocked(const Fw::Widget*) const override { return false; }

    std::string location = "yard";
    bool take = false;
    std::vector<int> kinds;
};

// One image drawn: where (the top-left corner in target pixels), which part of it and with which
// alpha.
struct DrawnImage {
    Fw::Image* image = nullptr;
    int x = 0;
    int y = 0;
    Fw::TRect<int> source;
    int alpha = 0;

    bool operator==(const DrawnImage&) const = default;
};

inline std::vector<DrawnImage> DrawnImages(const TestSupport::RecordingRender& render)
{
    std::vector<DrawnImage> drawn;
    for (const TestSupport::RecordingRender::Call& call : render.calls) {
        if (call.image == nullptr || call.vertices.empty())
            continue;
        DrawnImage d { call.image, 1 << 30, 1 << 30, {}, int(call.Color(0) >> 24) };
        float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
        for (std::size_t i = 0; i < call.vertices.size(); ++i) {
            d.x = std::min(d.x, int(call.Target(i).x));
            d.y = std::min(d.y, int(call.Target(i).y));
            u0 = std::min(u0, call.vertices[i].u);
            v0 = std::min(v0, call.vertices[i].v);
            u1 = std::max(u1, call.vertices[i].u);
            v1 = std::max(v1, call.vertices[i].v);
        }
        d.source = { int(u0), int(v0), int(u1 - u0), int(v1 - v0) };
        drawn.push_back(d);
    }
    return drawn;
}

} // namespace InLevelTest

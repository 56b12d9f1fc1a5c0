#pragma once

#include "game/AppTitles.h"
#include "game/GameApp.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/RecordingRender.h"
#include "support/ScopedLog.h"
#include "velk/framework/font/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Ten pixels a character, lines 24 pixels apart; records each text with its position and colour.
class RecordingFont : public Fw::Font {
public:
    struct Text {
        std::string text;
        float x = 0;
        float y = 0;
        Tesk::Color color;
    };

    RecordingFont()
    {
        mAscent = 16;
        mHeight = 20;
        mLineSpacing = 4;
    }
    Fw::FontPtr Duplicate() const override { return new RecordingFont(); }
    int CharWidthAfter(int, int) override { return 10; }
    int DrawString(Velk::RenderInterface& renderer, const char* text, int length, int x, int y, int*) override
    {
        float px = static_cast<float>(x);
        float py = static_cast<float>(y);
        renderer.GetTransform().TransformPoint(px, py);
        drawn.push_back(
            { std::string(text, Fw::TextLength(text, length)), px, py, renderer.mDrawState.color });
        return 0;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Text& text : drawn) {
            texts.push_back(text.text);
        }
        return texts;
    }

    std::vector<Text> drawn;
};

// An application, a player "Anna" and a log folder for the in-level widgets.
class InLevelFixture : public ::testing::Test {
protected:
    InLevelFixture()
    {
        SetAppTitle("InLevel");
        holder.Get().CreateProfile("Anna", true);
    }
    ~InLevelFixture() override { SetAppTitle(""); }

    static LocationRecord& Record(const std::string& location = "loc")
    {
        return GetCurrentProfileForWrite().Progress.GetLocationRecord(location);
    }
    // Message boxes (the error report) whose text holds part.
    int Reported(const std::string& part) const
    {
        int count = 0;
        for (const auto& box : boxes.Boxes()) {
            count += box.text.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    TestSupport::ScopedLog log { "InLevelTest" };
    Plat::FakeMessageBox boxes;
    GameApp app;
    ProfileManagerHolder holder { "Profiles.xml" };
};

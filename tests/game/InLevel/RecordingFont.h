/*
 * Stands in for a real font, so that tests can check drawn text without glyphs. Fixed metrics make
 * layouts predictable, and DrawString paints nothing but appends an entry to a list that grows
 * until the test clears it.
 */
#pragma once

#include "support/RecordingRender.h"
#include "velk/framework/font/Font.h"

#include <string>
#include <vector>

// Ten pixels a character, lines 24 pixels apart; records each text with its baseline position and
// its colour.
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
        // The point goes through the renderer's current transform, so the recorded position
        // includes any translation in force at the time of the call, not just the x and y passed
        // in.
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

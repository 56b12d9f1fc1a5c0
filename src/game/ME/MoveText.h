#pragma once

#include "velk/_tesk/scene/SGxNode.h"
#include "velk/_tesk/scene/SGxPrimitive.h"

#include <string>
#include <vector>

// The captions of a cut-scene scene. StaticText shows one caption near the top that fades in and
// stays; MoveText shows its captions near the bottom one after another, each fading in, staying
// for a time that grows with its length and fading out. Each caption is a chain position > font >
// colour > text added to the scene's group; times are in seconds, opacity runs 0..255.
class StaticText {
public:
    static constexpr float kFadeSpeed = 200.0f; // opacity units per second

    // group: where the caption nodes go; it must outlive this object.
    explicit StaticText(Tesk::SGxVecGroup& group);
    virtual ~StaticText();
    StaticText(const StaticText&) = delete;
    StaticText& operator=(const StaticText&) = delete;

    // Removes every caption's nodes from the group and lets go of them.
    virtual void Clear();
    // The texts to show (a scene shows one static caption: the first).
    virtual void SetTexts(const std::vector<std::string>& texts);
    // Builds the pending caption and fades it in; always false.
    virtual bool Update(float dt);

    float GetAlpha() const { return mAlpha; }
    // The text on screen; empty when there is none.
    std::string GetShownText() const;

protected:
    struct Caption {
        Tesk::SGxPositionPtr position;
        boost::intrusive_ptr<Tesk::SGxColor> color;
        Tesk::SGxTextPtr text;
    };

    // The chain of a caption of text with the font of fontId at (512, y, -501), added to the group.
    Caption Build(const char* fontId, float y, const std::string& text);

    Tesk::SGxVecGroup& mGroup;
    float mAlpha = 0.0f;
    float mSpeed = kFadeSpeed; // its sign is the fade's direction
    std::vector<std::string> mPending;
    std::vector<Caption> mCaptions = std::vector<Caption>(1);
};

class MoveText : public StaticText {
public:
    using StaticText::SetTexts;
    using StaticText::StaticText;

    // True once every caption has been shown and has faded out (at once when there are none).
    bool Update(float dt) override;
    // The captions in order; letterCoeff: seconds a caption stays per byte of its text.
    virtual void SetTexts(const std::vector<std::string>& texts, float letterCoeff);
    // The caption on screen starts fading out from where it is, also while fading in.
    virtual void Skip();
    // No caption waits to be shown (one may still be on screen).
    bool IsQueueEmpty() const { return mPending.empty(); }

    float GetHoldTime() const { return mHoldTime; }

private:
    float mLetterCoeff = 0.0f;
    float mHoldTime = 0.5f; // seconds the current caption stays at full opacity
    float mHoldTimer = 0.0f;
};

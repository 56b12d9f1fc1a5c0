/*
 * Shows captions by changing scene nodes, not by drawing: Build hangs a chain of nodes in the
 * group, and Update rewrites the alpha of its colour node. SetTexts only stores the texts; the
 * nodes are made in a later Update. In MoveText the opacity doubles as the state: 0 takes the next
 * caption, 255 holds the current one, and anything between is a fade in the direction of mSpeed's
 * sign.
 */
#include "game/ME/MoveText.h"

#include "velk/core/Debug.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/resources/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr float kCaptionX = 512.0f;
constexpr float kCaptionZ = -501.0f;
constexpr float kStaticY = 135.0f;
constexpr float kMovingY = 595.0f;
constexpr int kCentred = 4; // alignment flags of the caption texts
constexpr const char* kStaticFont = "FONT_PARALLAX_STATIC_TEXT";
constexpr const char* kMovingFont = "FONT_PARALLAX_MOVING_TEXT";

// Gives exactly 0 or 255 at the ends, which the == tests in MoveText::Update rely on.
float ClampCaptionAlpha(float value)
{
    return std::clamp(value, 0.0f, 255.0f);
}

} // namespace

StaticText::StaticText(Tesk::SGxVecGroup& group)
    : mGroup(group)
{
}

// The nodes hang in a group this object does not own, so they have to be taken out here or they
// would stay in the scene.
StaticText::~StaticText()
{
    Clear();
}

void StaticText::Clear()
{
    for (Caption& caption : mCaptions) {
        if (caption.position)
            mGroup.RemoveChild(caption.position.get());
        // The slot is emptied but not removed, so mCaptions[0] stays valid for the other methods.
        caption = Caption();
    }
}

void StaticText::SetTexts(const std::vector<std::string>& texts)
{
    mPending = texts;
}

std::string StaticText::GetShownText() const
{
    return mCaptions[0].text ? mCaptions[0].text->text : std::string();
}

StaticText::Caption StaticText::Build(const char* fontId, float y, const std::string& text)
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    Fw::FontPtr font;
    if (app != nullptr && app->GetResourceManager() != nullptr)
        font = app->GetResourceManager()->GetFont(fontId);
    // Without its font a caption shows nothing; the cut-scene plays on (logged once per font).
    static std::set<std::string> reported;
    if (!font && app != nullptr && reported.insert(fontId).second) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "The cut-scenes' captions have no font " << fontId
                                << ": they show nothing\n";
    }
    Caption caption;
    caption.text = new Tesk::SGxText(text, kCentred);
    // Starts at alpha 0, so a new caption is invisible until Update raises it.
    caption.color = new Tesk::SGxColor(caption.text, Tesk::Color(255, 255, 255, 0));
    Tesk::SGxNodePtr fontNode = new Tesk::SGxFont(caption.color, font);
    caption.position = new Tesk::SGxPosition(fontNode, kCaptionX, y, kCaptionZ);
    mGroup.AddChild(caption.position);
    return caption;
}

bool StaticText::Update(float dt)
{
    // One static caption per scene: the first text is shown, the others are left out.
    if (!mPending.empty()) {
        Clear();
        mCaptions[0] = Build(kStaticFont, kStaticY, mPending.front());
        mPending.clear();
    }
    const float alpha = ClampCaptionAlpha(mAlpha + mSpeed * dt);
    // A fade of 200 units a second with dt 0.1 adds 20 a step and is clamped to 255 on the 13th;
    // from then on the colour is left alone.
    if (alpha == mAlpha)
        return false;
    mAlpha = alpha;
    for (Caption& caption : mCaptions) {
        if (caption.color)
            caption.color->color.a = static_cast<int>(std::lround(mAlpha));
    }
    return false;
}

void MoveText::SetTexts(const std::vector<std::string>& texts, float letterCoeff)
{
    mPending = texts;
    mLetterCoeff = letterCoeff;
}

void MoveText::Skip()
{
    mHoldTimer = 0.0f;
    // Forced negative, not flipped, so a second call during the fade-out does not turn it back.
    // The next caption makes it positive again.
    mSpeed = -std::fabs(mSpeed);
}

bool MoveText::Update(float dt)
{
    // Tested before the step, so the end is reported one call after the last caption has reached
    // 0.
    if (mPending.empty() && mAlpha == 0.0f)
        return true;
    if (mAlpha == 0.0f) {
        // A copy, because the erase below would leave a reference to the front element dangling.
        const std::string text = mPending.front();
        mPending.erase(mPending.begin());
        Clear();
        mCaptions[0] = Build(kMovingFont, kMovingY, text);
        // An empty text is a pause: it keeps the hold time of the caption before it, or 0.5 s when
        // it is the first, and skips both fades. A text of 20 bytes at 0.048 stays 0.96 s.
        if (!text.empty())
            mHoldTime = mLetterCoeff * static_cast<float>(text.size());
        mHoldTimer = 0.0f;
        mSpeed = std::fabs(mSpeed);
        if (text.empty())
            mAlpha = 255.0f;
    } else if (mAlpha == 255.0f) {
        // While the caption is held mSpeed is still positive, so the clamp below keeps it at 255.
        // Clamping the timer to mHoldTime makes the == below come true.
        mHoldTimer = std::clamp(mHoldTimer + dt, 0.0f, mHoldTime);
        if (mHoldTimer == mHoldTime) {
            mSpeed = -std::fabs(mSpeed);
            mHoldTimer = 0.0f;
            if (!mCaptions[0].text || mCaptions[0].text->text.empty())
                mAlpha = 0.0f;
        }
    }
    mAlpha = ClampCaptionAlpha(mAlpha + mSpeed * dt);
    if (mCaptions[0].color)
        mCaptions[0].color->color.a = static_cast<int>(std::lround(mAlpha));
    return false;
}

#pragma once

#include "game/InLevel/PSOwnerWidget.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/ButtonListener.h"

#include <memory>

namespace Fw {
class ButtonWidget;
}

// The opener of the credits (the main menu, the options menu).
class CreditsScreenInterface {
public:
    virtual ~CreditsScreenInterface() = default;
    virtual void OpenCredits() = 0;
    virtual void OnCreditsClosed() = 0;
};

// The credits: the picture of the credits text ("IMAGE_TEXT_CREDITS") scrolls upwards at 25 pixels
// a second through the window of the frame ("IMAGE_FRAME_CREDITS"), without end, with Back under
// it. Main thread only.
class CreditsScreen : public PSOwnerWidget, public Fw::ButtonListener {
public:
    static constexpr int kBack = 25;
    // The scroll position the text starts from; its top is drawn kTextOffset lower.
    static constexpr float kStart = 568;
    static constexpr int kTextOffset = 94;
    // The text starts again once its bottom rises above this scroll position.
    static constexpr int kRestartBottom = 155;

    // owner (not owned) hears OnCreditsClosed.
    explicit CreditsScreen(CreditsScreenInterface& owner);
    ~CreditsScreen() override;

    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void OnDetachedFromManager(Fw::WidgetManager* manager) override;
    // units: the elapsed time in units of 10 ms.
    void Advance(float units) override;
    void Draw(Graphics& g) override;
    void ButtonDepress(int id) override;

    // The screen y of the text's top.
    int GetTextTop() const { return int(mScroll) + kTextOffset; }
    float GetScroll() const { return mScroll; }
    Fw::ButtonWidget* GetBack() const { return mBack.get(); }

private:
    std::unique_ptr<Fw::ButtonWidget> mBack;
    Fw::ImagePtr mText;
    Fw::ImagePtr mFrame;
    float mTextLeft = 0;
    float mScroll = kStart;
    CreditsScreenInterface& mOwner;
};

#pragma once

#include "game/InLevel/PSOwnerWidget.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/ButtonListener.h"
#include "velk/framework/widgets/Checkbox.h"

#include <array>
#include <memory>
#include <string>

class CCheckbox;
class PSButtonWidget;

// The opener of the difficulty choice (the main menu, the options menu): it opens the dialog and
// is told when the dialog closed, cancelled or not.
class CChooseDifficultyInterface {
public:
    virtual ~CChooseDifficultyInterface() = default;
    virtual void OpenDifficultyChoice() = 0;
    virtual void OnDifficultyChosen(bool cancelled) = 0;
};

// The difficulty choice: two check boxes that act as a radio pair (easy 0, hard 1), the
// description of the box last clicked (the general one before), OK and Cancel. The box of the
// current player's difficulty starts checked, but OK stays disabled until a box is clicked. OK
// stores a changed difficulty in the profile and announces it (GameEvent_ChangeDifficulty). It
// covers the screen without catching clicks: the opener lays a veil under it, and the dialog draws
// its panel ("IMAGE_MENU_PANEL_DIFFICULTY", when there is one) under its parts. Main thread only.
class CChooseDifficulty : public PSOwnerWidget, public Fw::ButtonListener, public Fw::CheckboxListener {
public:
    static constexpr int kOk = 29;
    static constexpr int kCancel = 32;
    static constexpr int kEasy = 0;
    static constexpr int kHard = 1;

    // owner (not owned) hears OnDifficultyChosen.
    explicit CChooseDifficulty(CChooseDifficultyInterface& owner);
    ~CChooseDifficulty() override;

    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void OnDetachedFromManager(Fw::WidgetManager* manager) override;
    void Draw(Graphics& g) override;
    void CheckboxToggled(int id, bool checked) override;
    void ButtonDepress(int id) override;

    PSButtonWidget* GetOk() const { return mOk.get(); }
    PSButtonWidget* GetCancel() const { return mCancel.get(); }
    CCheckbox* GetBox(int id) const { return id == kEasy ? mEasy.get() : mHard.get(); }
    // -1 the general description, else the difficulty whose description shows.
    int GetShownIndex() const { return mShown; }

private:
    CChooseDifficultyInterface& mOwner;
    std::unique_ptr<PSButtonWidget> mOk;
    std::unique_ptr<PSButtonWidget> mCancel;
    std::unique_ptr<CCheckbox> mEasy;
    std::unique_ptr<CCheckbox> mHard;
    Fw::ImagePtr mPanel;
    Fw::ImagePtr mCaption;
    std::array<Fw::ImagePtr, 3> mDescriptions; // general, easy, hard
    float mCaptionY;
    int mShown = -1;
};

// The opener of the play-mode choice (the main menu).
class PlayModeChoiceOwner {
public:
    virtual ~PlayModeChoiceOwner() = default;
    virtual void OnPlayModeChosen(bool cancelled) = 0;
};

// The choice between the normal play and the extra play, two cards side by side with a button
// each, and Cancel. Without the extra chapter its card shows the disabled picture, its button is
// disabled, and a "don't ask again" box is offered under the cards. Main thread only.
class TempChooseClass : public PSOwnerWidget, public Fw::ButtonListener {
public:
    static constexpr int kNormalPlay = 18;
    static constexpr int kExtraPlay = 19;
    static constexpr int kCancel = 32;

    explicit TempChooseClass(PlayModeChoiceOwner& owner);
    ~TempChooseClass() override;

    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void OnDetachedFromManager(Fw::WidgetManager* manager) override;
    void Draw(Graphics& g) override;
    void ButtonDepress(int id) override;

    PSButtonWidget* GetButton(int id) const;
    // The "don't ask again" box, or none while the extra play is available.
    Fw::Checkbox* GetDontAsk() const { return mDontAsk.get(); }

private:
    struct Card {
        Fw::ImagePtr image;
        std::string title;
        std::string description;
        int centreX;
    };
    void DrawCard(Graphics& g, const Card& card) const;

    PlayModeChoiceOwner& mOwner;
    std::unique_ptr<PSButtonWidget> mNormal;
    std::unique_ptr<PSButtonWidget> mExtra;
    std::unique_ptr<PSButtonWidget> mCancel;
    std::unique_ptr<Fw::Checkbox> mDontAsk;
    std::string mDontAskLabel;
    float mLabelX = 0;
    float mLabelY = 0;
    Card mNormalCard;
    Card mExtraCard;
    Fw::Font* mFont;
};

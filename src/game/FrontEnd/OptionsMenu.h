#pragma once

#include "game/FrontEnd/ChooseDifficulty.h"
#include "game/FrontEnd/CreditsScreen.h"
#include "game/FrontEnd/GameMenu.h"
#include "game/FrontEnd/StringWidget.h"
#include "velk/core/Events.h"
#include "velk/framework/app/LoopEvents.h"
#include "velk/framework/widgets/Checkbox.h"
#include "velk/framework/widgets/Slider.h"
#include "velk/framework/widgets/Widget.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>

class CCheckbox;

namespace Fw {
class Slider2;
}

// The options: music and sound volume sliders over their label plates, full screen and widescreen
// boxes, the difficulty choice and the credits, and Back. Volumes and screen modes change at once;
// Back stores them in the current player's profile (written only when something changed), then
// goes on to the owner, which hides the menu. The main menu and the in-game menu each own one.
// Main thread only.
class OptionsMenu : public GameMenu,
                    public Fw::SliderListener,
                    public Fw::CheckboxListener,
                    public CChooseDifficultyInterface,
                    public CreditsScreenInterface,
                    public Tesk::Subscriber<Velk::AppLoopN<0>> {
public:
    // Ids of the buttons and controls.
    enum : int {
        kMusicSlider = 0,
        kSoundSlider = 1,
        kFullScreenBox = 2,
        kWidescreenBox = 3,
        kCredits = 14,
        kDifficulty = 15,
        kVolumeLabel = 20,
        kBack = 23,
    };

    // The full-screen veil under a dialog of the menu: black at alpha 190, catching every click.
    class BigDummy : public Fw::Widget {
    public:
        void Draw(Graphics& g) override;
        bool IsOpaqueAt(int, int) override { return true; }
    };

    // owner (not owned) hears every button event.
    explicit OptionsMenu(Fw::ButtonListener* owner);
    ~OptionsMenu() override;

    void Show(Fw::WidgetManager* manager) override;
    void Hide(Fw::WidgetManager* manager) override;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void SliderMoved(int id, float value) override;
    void SliderReleased(int id, float value) override;
    void CheckboxToggled(int id, bool checked) override;
    void OpenDifficultyChoice() override;
    void OnDifficultyChosen(bool cancelled) override;
    void OpenCredits() override;
    void OnCreditsClosed() override;
    // Each loop pass while shown: widescreen is offered only where it is possible.
    void OnEvent(Velk::AppLoopN<0>& event) override;

    // The volumes, screen modes and cursors into the current profile, then its autosave.
    void StoreOptionsInProfile();

    Fw::Slider2* GetSlider(int id) const
    {
        return id == kMusicSlider ? mMusicSlider.get() : mSoundSlider.get();
    }
    CCheckbox* GetBox(int id) const { return id == kFullScreenBox ? mFullScreen.get() : mWidescreen.get(); }
    CChooseDifficulty* GetDifficultyDialog() const { return mDifficulty; }
    CreditsScreen* GetCreditsDialog() const { return mCredits; }
    BigDummy& GetBackdrop() { return mBackdrop; }

private:
    // Puts the veil and dialog over the menu.
    void OpenDialog(Fw::Widget* dialog);
    // Takes the veil and dialog off and hands the dialog to the deferred deletion.
    void CloseDialog(Fw::Widget* dialog);
    // Widescreen is possible on the current display.
    static bool AspectCorrectionAvailable();

    boost::intrusive_ptr<StringWidget> mResolutionNote;
    BigDummy mBackdrop;
    float mMusicShown = 0;
    float mSoundShown = 0;
    std::unique_ptr<Fw::Slider2> mMusicSlider;
    std::unique_ptr<Fw::Slider2> mSoundSlider;
    std::unique_ptr<CCheckbox> mFullScreen;
    std::unique_ptr<CCheckbox> mWidescreen;
    CChooseDifficulty* mDifficulty = nullptr;
    CreditsScreen* mCredits = nullptr;
    Fw::WidgetManager* mManager = nullptr; // the one the menu shows in
};

#pragma once

#include "game/FrontEnd/ButtonInfo.h"
#include "game/FrontEnd/ChooseDifficulty.h"
#include "game/FrontEnd/CreditsScreen.h"
#include "game/FrontEnd/Mesh2GridManager.h"
#include "game/FrontEnd/OptionsMenu.h"
#include "game/FrontEnd/Profile.h"
#include "game/FrontEnd/QuitDialog.h"
#include "game/FrontEnd/SG_Interface.h"
#include "game/FrontEnd/SG_Widget.h"
#include "game/FrontEnd/SGxObjButton.h"
#include "game/FrontEnd/WeblinkWidget.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/widgets/ButtonListener.h"
#include "velk/framework/widgets/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Fw {
class ButtonWidget;
}

// What "./mainmenu/mainmenu.xml" gives the main menu: the base names of its scene files, its
// slides and its buttons, in file order.
struct MainScreenPaths {
    std::string BackPath;
    std::string SG_ButtonPath;
    std::string CE_NamePath;
    std::string GameNamePath;
    std::string FrontPath;
    std::vector<VEInfo> slides;
    std::vector<ButtonInfo> buttons;
};

// The main menu, built from data over the whole logical screen: the background slideshow, the
// scene layers (the back scene, the extra content's button and name scenes, the game's name, the
// front scene), the invisible scene buttons that animate the back scene, the player's name and the
// publisher's web links. It fades in from black, lets its buttons act once the fade is complete,
// opens the dialogs behind its buttons over a dimming overlay, decides how Play goes on, and fades
// out to black before it goes and the application continues the game. The dialogs it opens (the
// players, credits, difficulty, play mode and the new-game question) are its own children, above
// the overlay; the options menu places its controls in the widget manager. Main thread only.
class MainScreen : public Tesk::SGxWidget<Fw::Widget>,
                   public Fw::ButtonListener,
                   public SG_Interface,
                   public CChooseDifficultyInterface,
                   public CreditsScreenInterface,
                   public ProfileDialogOwner,
                   public PlayModeChoiceOwner,
                   public NewGameDialogOwner {
public:
    static constexpr const char* kMenuFile = "./mainmenu/mainmenu.xml";

    enum State : int {
        StateInitial = 0,
        StateFadingIn = 1,
        StateIdle = 2,
        StateFadingOut = 3,
        StateDone = 4
    };
    enum Command : int {
        CommandNone = -1,
        CommandPlay = 11,
        CommandExit = 12,
        CommandOptions = 13,
        CommandCredits = 14,
        CommandNotYou = 16,
        CommandExtraContent = 17,
        CommandOptionsBack = 23,
    };

    MainScreen();
    ~MainScreen() override;

    // The command of a button id (exact): "Play" 11, "Exit" 12, "Options" 13, "Credits" 14, "NotYou"
    // 16, else -1 ("CE_SG" gets 17 only on its second button, over the extra content's scene).
    static int CommandOf(const std::string& id);

    // Reads the menu file into paths; false when it cannot be opened (paths stay empty).
    static bool LoadMainMenuFile(const std::string& path, MainScreenPaths& paths);

    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void OnDetachedFromManager(Fw::WidgetManager* manager) override;
    // The state machine; units of 10 ms.
    void Advance(float units) override;
    void Draw(Graphics& g) override;
    // The screen and its children, then the fade's black over them until the fade-in is complete.
    void DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g) override;
    // Nothing until the fade-in has completed once; then the command of the button.
    void ButtonDepress(int id) override;
    // The strategy-guide viewer was closed.
    void OnStrategyGuideClosed() override { CloseSubDialogs(); }

    void SetState(int state);
    // On: the player's name goes and the overlay dims the menu and takes its clicks; the notice board
    // steps aside for a dialog, but stays on the menu through its fade-out.
    void SetModal(bool on);
    void ShowPlayerName(bool hidden);
    // The players' dialog; newPlayerMode starts it in its new-player entry.
    void OpenProfileDialog(bool newPlayerMode);
    void CloseProfileDialog() override { CloseSubDialogs(); }
    void OpenPlayModeChoice();
    // Unless cancelled, Play goes on in the chosen play mode.
    void OnPlayModeChosen(bool cancelled) override;
    void OpenNewGameDialog();
    // OK: the player's progress is reset for a new game and the difficulty is chosen again.
    void OnNewGameAnswer(bool ok) override;
    void OpenDifficultyChoice() override;
    // Unless cancelled, the menu fades out and the game goes on.
    void OnDifficultyChosen(bool cancelled) override;
    // The credits over the dimmed menu, in place of the options.
    void OpenCredits() override;
    // The credits go and the options show, as the Options command shows them.
    void OnCreditsClosed() override;
    // Closes the options, the strategy guide, the credits and the players' dialog, and leaves the
    // modal state.
    void CloseSubDialogs();
    // Appends the link of the (resolved) link file; false when it gives none or cannot be opened.
    bool LoadWebLink(const std::string& path);

    int GetState() const { return mState; }
    bool ButtonsEnabled() const { return mButtonsEnabled; }
    bool IsModal() const;
    float GetFadeTime() const { return mFadeTime; }
    const MainScreenPaths& GetPaths() const { return mPaths; }
    const std::vector<SGxObjButtonPtr>& GetButtons() const { return mButtons; }
    SGxObjButton* GetPlayerNameButton() const { return mPlayerNameButton.get(); }
    const std::vector<std::shared_ptr<gui::WeblinkWidget>>& GetWebLinks() const { return mWebLinks; }
    Mesh2GridManager* GetSlideshow() const { return mSlideshow.get(); }
    Tesk::SGxNode* GetBackScene() const { return mBackScene.get(); }
    // The plain Play and Exit buttons shown when the menu file gives no Play button.
    Fw::ButtonWidget* GetFallbackPlayButton() const { return mFallbackPlay.get(); }
    OptionsMenu* GetOptionsMenu() const { return mOptionsMenu.get(); }
    // The open dialogs; null when closed.
    CreditsScreen* GetCredits() const { return mCredits; }
    Profile* GetProfileDialog() const { return mProfileDialog; }
    NewGameDialog* GetNewGameDialog() const { return mNewGameDialog; }
    CChooseDifficulty* GetDifficultyDialog() const { return mDifficultyDialog; }
    TempChooseClass* GetPlayModeChoice() const { return mPlayModeChoice; }

private:
    // The overlay of the modal state: black at alpha 190 over the whole screen.
    class BigDummy : public Fw::Widget {
    public:
        void Draw(Graphics& g) override;
    };

    void Play();
    void StartPlay();
    void OpenExtraContent();
    // The scene file "./mainmenu/" + name + ".xml", from the language folder when localized; null
    // (logged) when it does not load.
    Tesk::SGxNodePtr LoadLayer(const std::string& name, bool localized) const;
    // Reports the menu file's fault (once) and adds the plain buttons.
    void AddFallbackButtons(const std::string& fault);
    // The menu's buttons rest (no light, no sound, no click) while the menu fades in and takes no
    // clicks, so that the player sees when Play can be pressed; a button under the resting pointer
    // lights as soon as they wake.
    void SetButtonsDisabled(bool disabled);
    // Puts a dialog of the menu over the overlay.
    void OpenDialog(Fw::Widget* dialog);
    // Takes the dialog (when open) off the menu, hands it to the deferred deletion and clears the
    // pointer.
    template <class Dialog> void CloseDialog(Dialog*& dialog);
    void ShowOptions();
    // Both kinds of play finished, as the current player stands now.
    void ReadPlayFinished();

    int mState = StateInitial;
    bool mButtonsEnabled = false;
    bool mMainGameFinished = false;
    bool mExtraPlayFinished = false;
    float mFadeTime = 1.0f;
    float mFadeDuration = 1.0f;
    MainScreenPaths mPaths;
    BigDummy mOverlay;
    std::vector<SGxObjButtonPtr> mButtons;
    SGxObjButtonPtr mPlayerNameButton;
    Tesk::SGxNodePtr mSgButtonScene;
    Tesk::SGxNodePtr mBackScene;
    Tesk::SGxNodePtr mFrontScene;
    Tesk::SGxVecGroupPtr mRootGroup;
    std::vector<std::shared_ptr<gui::WeblinkWidget>> mWebLinks;
    Mesh2GridManagerPtr mSlideshow;
    boost::intrusive_ptr<OptionsMenu> mOptionsMenu;
    // Owned; deleted through the application's deferred deletion once closed.
    CreditsScreen* mCredits = nullptr;
    Profile* mProfileDialog = nullptr;
    NewGameDialog* mNewGameDialog = nullptr;
    CChooseDifficulty* mDifficultyDialog = nullptr;
    TempChooseClass* mPlayModeChoice = nullptr;
    std::unique_ptr<Fw::ButtonWidget> mFallbackPlay;
    std::unique_ptr<Fw::ButtonWidget> mFallbackExit;
};

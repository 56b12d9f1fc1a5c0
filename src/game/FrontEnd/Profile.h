#pragma once

#include "game/InLevel/PSOwnerWidget.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/ButtonListener.h"
#include "velk/framework/widgets/EditListener.h"
#include "velk/framework/widgets/ListListener.h"

#include <memory>
#include <string>
#include <vector>

class PSButtonWidget;

namespace Fw {
class EditWidget;
class ListWidget;
} // namespace Fw

// The owner of the player dialog (the main menu): OK on the list, or a new player created, ends
// the dialog through it.
class ProfileDialogOwner {
public:
    virtual ~ProfileDialogOwner() = default;
    virtual void CloseProfileDialog() = 0;
};

// The player dialog: the list of players with OK, Delete and New player; the new-player entry with
// its name rules; the delete confirmation. Choosing a player takes effect when the dialog leaves
// the screen, and only if the choice changed. Main thread only.
class Profile : public PSOwnerWidget,
                public Fw::ButtonListener,
                public Fw::ListListener,
                public Fw::EditListener {
public:
    // Ids of the list, the edit field and the buttons.
    enum : int {
        kOk = 26,
        kCreate = 27,
        kDeleteOk = 28,
        kCancelNew = 30,
        kCancelDelete = 31,
        kNewPlayer = 33,
        kDelete = 34,
        kList = 37,
        kEdit = 38,
    };
    // States.
    enum : int { Built = 0, PlayerList = 1, DeleteConfirmation = 2, NewPlayer = 3 };
    // Most characters of a name, and the width (pixels, in the edit's font) a name stays below.
    static constexpr int kMaxNameCharacters = 18;
    static constexpr int kMaxNameWidth = 290;
    // Most players listed before New player is disabled.
    static constexpr int kMaxListedPlayers = 8;

    explicit Profile(ProfileDialogOwner& owner);
    ~Profile() override;

    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void OnDetachedFromManager(Fw::WidgetManager* manager) override;
    void Draw(Graphics& g) override;

    void ShowPlayerList();
    void StartNewPlayer();
    void ConfirmDelete();
    // The chosen player becomes the current one when it changed.
    void ApplySelection();

    void ButtonDepress(int id) override;
    void ListLineClicked(int id, int index, int clicks) override;
    void TextEntered(int id, const std::string& text) override;
    bool AcceptChar(int id, int c) override;
    bool AcceptText(int id, const std::string& text) override;

    int GetState() const { return mState; }
    const std::string& GetSelectedName() const { return mSelected; }
    bool IsNameTaken() const { return mNameTaken; }
    // A letter the name's font cannot show was typed or pasted, and the name has not changed since.
    bool IsLetterRefused() const { return mLetterRefused; }
    PSButtonWidget* GetButton(int id) const;
    Fw::ListWidget* GetList() const { return mList.get(); }
    Fw::EditWidget* GetEdit() const { return mEdit.get(); }

private:
    // The name trimmed of white space at both ends and upper-cased (ASCII, Latin-1 and Latin
    // Extended-A letters).
    static std::string Normalised(const std::string& name);
    void AddButtons(std::initializer_list<int> ids);

    std::unique_ptr<Fw::ListWidget> mList;
    std::unique_ptr<Fw::EditWidget> mEdit;
    std::vector<std::unique_ptr<PSButtonWidget>> mButtons;
    std::string mSelected;
    std::string mNameAtOpen;
    std::vector<std::string> mNames;
    std::string mTakenText;
    Fw::Font* mTakenFont;
    int mTakenX = 0;
    bool mNameTaken = false;
    // The red line that says a letter cannot be used: shown from a key that brought such a letter
    // until a later key changes the name (mLastName: the name after the last key).
    std::string mLetterText;
    int mLetterX = 0;
    bool mLetterRefused = false;
    bool mLetterRefusedThisKey = false;
    std::string mLastName;
    ProfileDialogOwner& mOwner;
    int mState = Built;
    Fw::ImagePtr mNewCaption;
    Fw::ImagePtr mDeleteCaption;
    Fw::ImagePtr mBigFrame;
    Fw::ImagePtr mSmallFrame;
    float mFrameY = 337;
    float mCaptionY;
};

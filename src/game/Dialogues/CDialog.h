#pragma once

#include "game/Dialogues/DialogDescription.h"
#include "game/Dialogues/DialogResources.h"
#include "game/Dialogues/Monolog.h"
#include "game/Dialogues/SpeechLog.h"
#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/core/GCRefable.h"
#include "velk/framework/widgets/Widget.h"

#include <boost/intrusive_ptr.hpp>

#include <list>

namespace GameDialog {

// A dialog that plays: a widget over the whole screen with one speech per speaker of its file, in
// order, and, when the file asks for it, a darkened background (the image "./images/back", its
// alpha taken from the blue channel of a mask image placed on the screen). The speeches play one
// after another; the next one appears while the one before leaves. Finished speeches are removed.
// Main thread.
class CDialog : public Tesk::GCRefable, public Tesk::SGxWidget<Fw::Widget> {
public:
    // Seconds a text shows in full before a click may move it on: a reader needs about that long
    // to see that a new text is there. Counted in the dialog's advanced time, which only runs
    // while the dialog is shown and moving: time the game spent stalled (a busy machine, a load)
    // or paused showed the player nothing new, and the count does not depend on how fast the
    // frames come.
    static constexpr double kTimeToTakeIn = 0.25;

    CDialog(const DialogDescription& description, bool dontSkip,
        const DialogResources& resources = AppDialogResources());
    ~CDialog() override;

    // Makes the speeches of the description; true.
    virtual bool Build(const DialogDescription& description);
    // Drops every speech and takes them off the screen.
    virtual void Close();
    // Whether (x, y) lies on the box of a speech that appears or talks.
    virtual bool HitTest(int x, int y);

    // units: the elapsed time in units of 10 ms; moves the speeches on.
    void Advance(float units) override;
    // The background; the speeches are child widgets and draw above it.
    void Draw(Graphics& g) override;

    // The first speech that is not leaving or finished leaves from where it is; true when it was
    // the last such speech.
    bool SkipSpeech();
    // What a player's press landed on that its release may move on: a text of a speech shown in
    // full. Empty when the press has done all it does.
    struct PressedText {
        MonologPtr speech;
        int text = -1;
    };
    // A player's press, which acts on what he saw as he pressed: a speech that comes up shows in
    // full at once, and the press's release does nothing more; a text shown in full for
    // kTimeToTakeIn or longer is what the release may move on. A text shown in full for less (or
    // not drawn in full yet) stays, and the press is logged as acting on nothing.
    PressedText AnswerPress();
    // The release of a press: the text the press landed on goes on to the speech's next text, or
    // the speech leaves, when that text still shows in full; whatever came after the press stays.
    // True when the dialog's last speech was made to leave.
    bool AnswerRelease(const PressedText& pressed);
    // Exactly one speech is neither leaving nor finished.
    bool IsLastSpeech() const;
    // The last speech shows its last text and has shown it in full for kTimeToTakeIn: ending the
    // dialog takes nothing away that the player has not seen.
    bool IsLastSpeechShown() const;
    // Some speech has not finished.
    bool HasUnfinishedSpeech() const;
    // Fewer than two speeches are waiting, appearing or talking.
    bool HasFewActiveSpeeches() const;

    const std::list<MonologPtr>& GetMonologs() const { return mMonologs; }
    const DialogDescription& GetDescription() const { return mDescription; }
    const std::string& GetName() const { return mDescription.name; }
    bool IsDontSkip() const { return mDontSkip; }
    Tesk::SGxSprite* GetBackground() const { return mBackground.get(); }

private:
    void BuildBackground(const DialogResources& resources);

    DialogDescription mDescription;
    std::list<MonologPtr> mMonologs;
    Tesk::SGxSpritePtr mBackground;
    DialogResources mResources;
    bool mDontSkip = false;
    SpeechLog mSpeechLog;
};

using CDialogPtr = boost::intrusive_ptr<CDialog>;

} // namespace GameDialog

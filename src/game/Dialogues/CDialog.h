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
    // A player's click, which acts on what he saw: a speech that comes up shows in full at once;
    // the speech shown in full goes on to its next text, or leaves. A speech not on the screen yet,
    // or not yet drawn in full, stays: the click was given before the player saw it. True when the
    // dialog's last speech was made to leave.
    bool AnswerClick();
    // Exactly one speech is neither leaving nor finished.
    bool IsLastSpeech() const;
    // The last speech shows its last text and has been drawn in full: ending the dialog takes
    // nothing away that the player has not seen.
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

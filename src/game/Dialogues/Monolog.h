#pragma once

#include "game/Dialogues/CTextNode.h"
#include "game/Dialogues/DialogDescription.h"
#include "game/Dialogues/DialogResources.h"
#include "velk/_tesk/particles/ParticleSystemManager.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/core/GCRefable.h"
#include "velk/framework/widgets/Widget.h"

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <vector>

namespace GameDialog {

using CTextNodePtr = boost::intrusive_ptr<CTextNode>;

// One speech of a dialog: the character (a node of the dialog's scene) slides from its start to
// its talk position while its colour blends to its talk colour (appearing), shows its texts one
// after another for their times (talking), and slides on to its end position while blending to its
// end colour (leaving); the text box fades in and out with it. When a text's time is over, and for
// every text left when the speech finishes, GameEvent_OnDlgTxtFinish names its key. Main thread.
class Monolog : public Tesk::GCRefable, public Tesk::SGxWidget<Fw::Widget> {
public:
    enum State : int { Waiting = 0, Appearing = 1, Talking = 2, Leaving = 3, Finished = 4 };

    // Renders a box for each text and loads the character from sceneFile (none when empty or when
    // it does not load); the node at nodePath gives the start position and is made visible.
    Monolog(const DialogSpeaker& speaker, const std::string& sceneFile, const std::string& nodePath,
        const DialogResources& resources);
    ~Monolog() override;

    // The appear and leave phases last appear seconds, the talk phase talk seconds, on the speech's
    // own clock.
    void SetTimes(float appear, float talk);
    // Moves the speech on by seconds (its clock by seconds and twice that on alternate updates);
    // false once it has finished (on that update).
    bool Update(float seconds);
    // Ends the speech early: it leaves from where it is. With mirror a speech still appearing
    // leaves from the point it had reached; without, it finishes on its next update.
    void Leave(bool mirror);
    // Whether the speech was made to leave early (Leave), rather than at the end of its time.
    bool WasSentOff() const { return mSentOff; }
    // Whether (x, y) lies on the box that shows.
    bool HitTest(int x, int y) const;
    // A player's click while the speech comes up: its appear phase ends on the next update, so
    // that it shows in full at once.
    void ShowInFull();
    // A player's click on the talking speech: the text that shows gives way to the next one on the
    // next update. False when it is the last text.
    bool ShowNextText();
    // The text that shows has been drawn in full: the player has seen it.
    bool IsShownInFull() const { return mState == Talking && mShownText == mCurrentText; }
    // Seconds of the dialog's time that the text has been shown in full since it was first drawn
    // so; 0 while it is not shown in full.
    double GetShownInFullFor() const { return IsShownInFull() ? mShownFor : 0.0; }
    bool IsOnLastText() const { return mCurrentText + 1 >= int(mSpeaker.texts.size()); }

    int GetState() const { return mState; }
    const std::string& GetSpeakerId() const { return mSpeaker.id; }
    void SetState(int state) { mState = state; }
    // The text that shows (or showed last).
    const DialogText& GetCurrentText() const { return mSpeaker.texts.at(std::size_t(mCurrentText)); }
    int GetCurrentTextIndex() const { return mCurrentText; }
    const std::vector<CTextNodePtr>& GetTextBoxes() const { return mTextBoxes; }
    Tesk::SGxColor* GetCharacterNode() const { return mCharacter.get(); }
    double GetClock() const { return mClock; }

    // Unless finished: the character, then the box and the particles of the speech. Drawn while
    // talking, the text that shows counts as seen.
    void Draw(Graphics& g) override;

private:
    // The box of the current text takes the place of the one shown before.
    void ShowCurrentBox();
    // Starts the speaker's particle placements, once per speech.
    void StartSpeakerParticles();
    // Reports the texts from the current one up to (not including) end as finished.
    void FinishTexts(int end);

    DialogSpeaker mSpeaker;
    std::vector<CTextNodePtr> mTextBoxes;
    int mCurrentText = 0;
    int mReportedTexts = 0; // texts whose finish has been reported
    int mShownText = -1; // the text last drawn in full
    double mShownFor = 0; // seconds of updates since mShownText was first drawn in full
    boost::intrusive_ptr<Tesk::SGxColor> mCharacter;
    std::string mNodePath;
    // What is drawn over the character: the shown box and the particles of the speech.
    Tesk::SGxVecGroupPtr mShownBox;
    boost::intrusive_ptr<Tesk::particle_system_manager> mSpeakerParticles;
    boost::intrusive_ptr<Tesk::particle_system_manager> mHighlightParticles;
    Tesk::SGxVecGroupPtr mOverlay;
    std::function<const Tesk::particle_system_definition*(const std::string&)> mFindParticles;
    double mClock = 0;
    double mCarry = 0; // the time the clock gains once more on its next update
    double mAppearTime = 0;
    double mTalkTime = 0;
    double mLeaveTime = 0;
    int mState = Waiting;
    bool mSentOff = false;
};

using MonologPtr = boost::intrusive_ptr<Monolog>;

} // namespace GameDialog

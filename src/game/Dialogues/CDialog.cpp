/*
 * Plays a dialog as an ordered list of speeches. Build makes one Monolog per speaker entry;
 * Advance starts the first waiting one, holds back the rest while it appears or talks, and erases
 * those that have ended. A speech that is leaving stays in the list while its successor begins, so
 * clicks and the last-speech queries work on the first speech that is neither leaving nor
 * finished. A click takes two calls: the result of AnswerPress is handed to AnswerRelease.
 */
#include "game/Dialogues/CDialog.h"

#include "velk/framework/image/ImageLib.h"

#include <algorithm>

namespace GameDialog {

namespace {

constexpr const char* kBackImage = "./images/back";

// Depends on the numeric order of the states: those up to Talking count as active.
bool Active(const MonologPtr& speech)
{
    return speech->GetState() <= Monolog::Talking;
}

bool NotLeaving(const MonologPtr& speech)
{
    return speech->GetState() != Monolog::Leaving && speech->GetState() != Monolog::Finished;
}

} // namespace

CDialog::CDialog(const DialogDescription& description, bool dontSkip, const DialogResources& resources)
    : mResources(resources)
    , mDontSkip(dontSkip)
{
    Build(description);
    // Build comes first because it fills mDescription, which the background is made from.
    if (mDescription.fade)
        BuildBackground(resources);
    SetBounds(0, 0, 1024, 768);
    // The dialog manager answers for the dialog where the mouse is concerned.
    mHitTestable = false;
}

CDialog::~CDialog()
{
    Close();
}

void CDialog::BuildBackground(const DialogResources& resources)
{
    Fw::ImagePtr back = resources.loadOwnImage ? resources.loadOwnImage(kBackImage) : nullptr;
    if (!back) {
        NoteMissingDialogResource(
            mDescription.name, std::string("the fade image \"") + kBackImage + "\" does not load");
        return;
    }
    if (!mDescription.fadeMask.empty()) {
        ImageLib::ImageBits mask;
        if (!ImageLib::LoadImageWithAlpha(mask, mDescription.fadeMask, false, "!") || mask.GetWidth() <= 0) {
            // Without its mask the fade image would cover the whole level.
            if (!ImageLib::ImageFileExists(mDescription.fadeMask))
                ImageLib::ReportMissing(mDescription.fadeMask);
            NoteMissingDialogResource(mDescription.name,
                "the fade mask \"" + mDescription.fadeMask + "\" does not load: the level is not dimmed");
            return;
        }
        // The mask is centred on fadePosition: one of 200 by 100 at (512, 384) starts at (412,
        // 334).
        ImageLib::CopyAlphaAt(mask, *back, mDescription.fadePosition.x - float(mask.GetWidth()) * 0.5f,
            mDescription.fadePosition.y - float(mask.GetHeight()) * 0.5f);
        back->CheckAlpha();
    }
    mBackground = new Tesk::SGxSprite(back);
    mBackground->position = { 512, 384, -1099 };
}

bool CDialog::Build(const DialogDescription& description)
{
    // Close empties mDescription, so the description passed in must be a different object.
    Close();
    mDescription = description;
    std::vector<DialogSpeaker>& speakers = mDescription.speakers;
    for (std::size_t i = 0; i < speakers.size(); ++i) {
        DialogSpeaker& speaker = speakers[i];
        // One character speaking twice in a row stays in its talk colour between the speeches.
        if (i + 1 < speakers.size() && speakers[i + 1].id == speaker.id)
            speaker.endColor = speaker.talkColor;
        if (i > 0 && speakers[i - 1].id == speaker.id)
            speaker.startColor = speaker.talkColor;
        float talk = 0;
        for (const DialogText& text : speaker.texts)
            talk += text.time;
        const auto character = mDescription.characters.find(speaker.id);
        // A speaker without a character entry still gets its speech, with an empty node path.
        const std::string nodePath = character != mDescription.characters.end() ? character->second.path : "";
        MonologPtr speech(new Monolog(speaker, mDescription.sceneFile, nodePath, mResources));
        speech->SetTimes(speaker.transitionTime, talk);
        mMonologs.push_back(speech);
    }
    return true;
}

void CDialog::Close()
{
    mDescription.characters.clear();
    mDescription.speakers.clear();
    // The speeches leave the widget tree while mMonologs still holds them.
    RemoveAllChildren(false, false);
    mMonologs.clear();
}

void CDialog::Advance(float units)
{
    Tesk::SGxWidget<Fw::Widget>::Advance(units);
    for (auto it = mMonologs.begin(); it != mMonologs.end();) {
        Monolog& speech = **it;
        if (speech.GetState() == Monolog::Waiting) {
            speech.SetState(Monolog::Appearing);
            if (!IsParentOf(&speech))
                AddChild(&speech);
        }
        // Five units reach the speech as 0.05; a false result sends it to the removal below.
        if (speech.Update(units * 0.01f)) {
            // A speech appearing or talking stops the loop, so later ones stay waiting; one that
            // is leaving lets the next begin in the same pass.
            if (speech.GetState() == Monolog::Appearing || speech.GetState() == Monolog::Talking)
                break;
            ++it;
            continue;
        }
        if (IsParentOf(&speech))
            RemoveChild(&speech);
        // Erasing comes last, as it may free the speech that RemoveChild needs.
        it = mMonologs.erase(it);
    }
    // The list shrinks as speeches end, so the full count comes from the speakers.
    mSpeechLog.Note(mDescription.name, mMonologs, mDescription.speakers.size());
}

void CDialog::Draw(Graphics& g)
{
    if (mBackground)
        DrawNodeTree(g, mBackground.get());
}

bool CDialog::HitTest(int x, int y)
{
    return std::any_of(mMonologs.begin(), mMonologs.end(), [x, y](const MonologPtr& speech) {
        const int state = speech->GetState();
        return (state == Monolog::Appearing || state == Monolog::Talking) && speech->HitTest(x, y);
    });
}

bool CDialog::SkipSpeech()
{
    const auto first = std::find_if(mMonologs.begin(), mMonologs.end(), NotLeaving);
    if (first == mMonologs.end())
        return false;
    // Counted before Leave can change this speech's state.
    const bool last = std::count_if(mMonologs.begin(), mMonologs.end(), NotLeaving) == 1;
    (*first)->Leave(true);
    return last;
}

CDialog::PressedText CDialog::AnswerPress()
{
    const auto first = std::find_if(mMonologs.begin(), mMonologs.end(), NotLeaving);
    if (first == mMonologs.end())
        return {};
    Monolog& speech = **first;
    // This press only completes the text; the empty result makes the release do nothing.
    if (speech.GetState() == Monolog::Appearing) {
        speech.ShowInFull();
        mSpeechLog.NoteClick(&speech);
        return {};
    }
    // A text must have stood in full for kTimeToTakeIn before a press counts, so a quick second
    // click does not skip it.
    if (speech.GetShownInFullFor() < kTimeToTakeIn) {
        mSpeechLog.NoteClickTooSoon(mDescription.name, speech, mDescription.speakers.size());
        return {};
    }
    return { *first, speech.GetCurrentTextIndex() };
}

bool CDialog::AnswerRelease(const PressedText& pressed)
{
    if (!pressed.speech)
        return false;
    Monolog& speech = *pressed.speech;
    // The dialog may have moved on since the press: the release counts only if the same speech is
    // still first, on the same text and shown in full.
    const auto first = std::find_if(mMonologs.begin(), mMonologs.end(), NotLeaving);
    if (first == mMonologs.end() || *first != pressed.speech || speech.GetCurrentTextIndex() != pressed.text
        || !speech.IsShownInFull()) {
        mSpeechLog.NoteReleaseAfterTextWent(
            mDescription.name, speech, pressed.text, mDescription.speakers.size());
        return false;
    }
    mSpeechLog.NoteClick(&speech);
    // With two texts, a click on the first shows the second and returns false; a click on the
    // second skips the speech and returns true if it was the last.
    return !speech.ShowNextText() && SkipSpeech();
}

bool CDialog::IsLastSpeech() const
{
    return std::count_if(mMonologs.begin(), mMonologs.end(), NotLeaving) == 1;
}

bool CDialog::IsLastSpeechShown() const
{
    const auto first = std::find_if(mMonologs.begin(), mMonologs.end(), NotLeaving);
    // IsLastSpeech must be tested first: it guarantees that first is not the end iterator.
    return IsLastSpeech() && (*first)->IsOnLastText() && (*first)->GetShownInFullFor() >= kTimeToTakeIn;
}

bool CDialog::HasUnfinishedSpeech() const
{
    return std::any_of(mMonologs.begin(), mMonologs.end(),
        [](const MonologPtr& speech) { return speech->GetState() != Monolog::Finished; });
}

bool CDialog::HasFewActiveSpeeches() const
{
    return std::count_if(mMonologs.begin(), mMonologs.end(), Active) < 2;
}

} // namespace GameDialog

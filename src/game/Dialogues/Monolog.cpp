/*
 * Runs one speech of a dialog as a small state machine on its own clock and draws the result. The
 * constructor builds the scene graph and one box per text; after that SetTimes gives the phase
 * lengths and SetState takes the speech out of Waiting, which Update does not do itself. Update
 * advances the clock, makes at most one phase change, picks the current text and sets position,
 * colour and fade. Leave, ShowInFull and ShowNextText mostly work by pushing the clock forward, so
 * their effect appears on the next Update. Draw also feeds back into the state, since it records
 * which text the player has seen.
 */
#include "game/Dialogues/Monolog.h"

#include "game/App/GameErrors.h"
#include "game/GAME/GameEvents.h"
#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/_tesk/particles/SGxPSys.h"
#include "velk/_tesk/scene/SGxVisitor.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/Events.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>

namespace GameDialog {

namespace {

constexpr float kBoxDepth = -1100.0f;
const char* const kHighlightParticles = "PS_DIALOG_HIGHLIGHT";

Tesk::Color Blend(const Tesk::Color& from, const Tesk::Color& to, double p)
{
    // Each channel is rounded to the nearest integer, halves away from zero: from 0 to 255 at p =
    // 0.5 gives 127.5, so 128.
    auto mix = [p](int a, int b) { return int(std::lround(a + (b - a) * p)); };
    return { mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a) };
}

DialogPoint Between(const DialogPoint& from, const DialogPoint& to, double p)
{
    return { float(from.x + (to.x - from.x) * p), float(from.y + (to.y - from.y) * p) };
}

// A system of a copy of the definition, its emitter the given size, in group.
void StartParticles(Tesk::particle_system_manager& group, const Tesk::particle_system_definition& definition,
    float x, float y, float depth, float w, float h)
{
    Tesk::particle_system_definition sized(definition);
    if (sized.emitter.shape)
        sized.emitter.shape->SetSize({ w, h });
    group.CreateSystem(&sized, { x, y }, depth, { 0, 0 });
}

} // namespace

Monolog::Monolog(const DialogSpeaker& speaker, const std::string& sceneFile, const std::string& nodePath,
    const DialogResources& resources)
    : mSpeaker(speaker)
    , mNodePath(nodePath)
    , mShownBox(new Tesk::SGxVecGroup)
    , mSpeakerParticles(new Tesk::particle_system_manager)
    , mHighlightParticles(new Tesk::particle_system_manager)
    , mOverlay(new Tesk::SGxVecGroup)
    , mFindParticles(resources.findParticles)
{
    mOverlay->AddChild(mShownBox);
    mOverlay->AddChild(mSpeakerParticles);
    mOverlay->AddChild(mHighlightParticles);
    if (!sceneFile.empty() && resources.loadScene) {
        if (Tesk::SGxNodePtr scene = resources.loadScene(sceneFile); !scene) {
            // The file is there in the dialog's content: one that does not load is a content error.
            GameErrors::ReportError("Dialog \"" + sceneFile + "\": the scene file does not load: \""
                    + mSpeaker.id + "\" is not shown",
                false);
        } else {
            // The loaded scene hangs under a position node and a white colour node made here,
            // which makes mCharacter the root both for look-ups by path and for drawing. It stays
            // null when no scene was loaded; Update and Draw test for that, and the speech then
            // runs with its boxes alone.
            mCharacter = new Tesk::SGxColor(new Tesk::SGxPosition(scene, 0, 0, 0), Tesk::Color::White);
            if (auto* position = mCharacter->Find<Tesk::SGxPosition>(mNodePath)) {
                position->position.x = mSpeaker.startPosition.x;
                position->position.y = mSpeaker.startPosition.y;
            }
            if (auto* visibility = mCharacter->Find<Tesk::SGxVisibility>(mNodePath))
                visibility->visibility = 1;
        }
    }
    for (const DialogText& text : mSpeaker.texts) {
        // The text is resolved in a copy, so mSpeaker.texts keeps the text as it was given. A box
        // is added for every text, even one without an image, because mCurrentText indexes both
        // mTextBoxes and mSpeaker.texts.
        DialogText shown = text;
        if (resources.resolveText)
            shown.text = resources.resolveText(text.text);
        Fw::ImagePtr image = resources.makeBox ? resources.makeBox(shown, mSpeaker.borderType) : nullptr;
        CTextNodePtr box(new CTextNode(image));
        const int halfW = box->GetCelWidth() / 2;
        const int halfH = box->GetCelHeight() / 2;
        const int flags = text.anchor.flags;
        // The box's position is its centre, so it is moved half a box away from the anchored side.
        // A 200 x 80 box anchored left-top at (100, 50) is centred at (200, 90); anchored
        // right-bottom there, at (0, 10). A centred axis is not moved.
        const int h = (flags & RelativeWinPos::Left) ? 1 : (flags & RelativeWinPos::Right) ? -1 : 0;
        const int v = (flags & RelativeWinPos::Top) ? 1 : (flags & RelativeWinPos::Bottom) ? -1 : 0;
        box->position = { text.position.x + float(halfW * h), text.position.y + float(halfH * v), kBoxDepth };
        box->SetParticles(text.particles);
        mTextBoxes.push_back(box);
    }
    SetBounds(0, 0, 1024, 768);
    // The dialog manager answers for the speech where the mouse is concerned.
    mHitTestable = false;
}

Monolog::~Monolog()
{
    // This runs before the members are destroyed, so the overlay lets go of its children while the
    // speech still holds them.
    mOverlay->Clear();
}

void Monolog::SetTimes(float appear, float talk)
{
    mAppearTime = appear;
    mTalkTime = talk;
    // The speech leaves in the same time as it appears.
    mLeaveTime = appear;
}

void Monolog::ShowCurrentBox()
{
    // The old box and its highlight go first, so a text without particles, or an index without a
    // box, leaves nothing of the previous text on screen.
    mShownBox->Clear();
    mHighlightParticles->Clear();
    if (mCurrentText < 0 || mCurrentText >= int(mTextBoxes.size()))
        return;
    CTextNode& box = *mTextBoxes[std::size_t(mCurrentText)];
    mShownBox->AddChild(&box);
    if (!box.GetParticles())
        return;
    const Tesk::particle_system_definition* definition
        = mFindParticles ? mFindParticles(kHighlightParticles) : nullptr;
    if (definition == nullptr) {
        if (Velk::gDeveloperMode.load())
            GameErrors::ReportError(std::string("Can't find ParticleSystem  ") + kHighlightParticles, false);
        return;
    }
    // The highlight takes the centre and size of the box, with its depth 0.01 off the box's so
    // that the two do not share one depth.
    StartParticles(*mHighlightParticles, *definition, box.position.x, box.position.y, box.position.z - 0.01f,
        float(box.GetCelWidth()), float(box.GetCelHeight()));
}

void Monolog::StartSpeakerParticles()
{
    // Update comes here whenever no box is shown, which for a speech without texts is each update;
    // the child count keeps running systems from being started again.
    if (mSpeakerParticles->GetChildCount() > 0 || !mFindParticles)
        return;
    for (const PSystemInfo& placement : mSpeaker.particleSystems) {
        if (const Tesk::particle_system_definition* definition = mFindParticles(placement.name)) {
            // A placement's depth counts from that of the boxes: z = 0 gives -1100.01.
            StartParticles(*mSpeakerParticles, *definition, float(placement.x), float(placement.y),
                placement.z + kBoxDepth - 0.01f, float(placement.w), float(placement.h));
        } else {
            NoteMissingDialogResource(mSpeaker.id, "no particle system \"" + placement.name + "\"");
            if (Velk::gDeveloperMode.load())
                GameErrors::ReportError("Can't find ParticleSystem  " + placement.name, false);
        }
    }
}

void Monolog::FinishTexts(int end)
{
    // mReportedTexts keeps its place between calls, so each key is reported once and in order,
    // even when the clock jumps over several texts.
    for (; mReportedTexts < end && mReportedTexts < int(mSpeaker.texts.size()); ++mReportedTexts)
        Tesk::EmitGlobal(GameEvent_OnDlgTxtFinish { mSpeaker.texts[std::size_t(mReportedTexts)].key });
}

bool Monolog::Update(float seconds)
{
    // This comes before any change of phase or text, so the seconds count only for a text that
    // Draw has already shown. They are the plain seconds passed in, not the faster clock's.
    if (IsShownInFull())
        mShownFor += seconds;
    if (mShownBox->GetChildCount() == 0 && mState != Finished) {
        ShowCurrentBox();
        StartSpeakerParticles();
    }
    DialogPoint position = mSpeaker.talkPosition;
    Tesk::Color color = mSpeaker.talkColor;
    int boxAlpha = 255;
    // An update of 0 seconds must skip this block, or a waiting mCarry would still be added and
    // the clock would move while time stands still.
    if (seconds != 0) {
        // The clock gains the elapsed time on one update and twice it on the next, in turn: the
        // speeches run at one and a half times the game's pace, the pace their times are written for.
        const double old = mClock + seconds;
        mClock = std::max(0.0, old + mCarry);
        // An unchanged sum means nothing was carried in, so this update's time is kept for the
        // next one. With steps of 0.1 the clock reads 0.1, 0.3, 0.4, 0.6.
        mCarry = mClock == old ? mCarry + seconds : 0.0;
    }
    // The else-if chain allows one phase change per update. Time beyond the appear phase is
    // dropped, so the first text gets its full time, while time beyond the talk phase counts
    // towards leaving.
    if (mState == Appearing && mAppearTime <= mClock) {
        mState = Talking;
        mClock = 0;
    } else if (mState == Talking && mTalkTime <= mClock) {
        mState = Leaving;
        mClock = std::max(0.0, mClock - mTalkTime);
    } else if (mState == Leaving && mLeaveTime <= mClock) {
        mState = Finished;
    }
    if (mState == Talking) {
        // The texts take their turns: the one whose time the clock is in shows.
        double end = 0;
        int index = 0;
        // The last text has no end of its own here and shows until mTalkTime is reached. With
        // times 2, 3 and 4, a clock of 4 is past the first end (2) but before the second (5), so
        // index 1 shows.
        for (; index + 1 < int(mSpeaker.texts.size()); ++index) {
            end += mSpeaker.texts[std::size_t(index)].time;
            if (mClock < end)
                break;
        }
        if (index != mCurrentText) {
            FinishTexts(index);
            mCurrentText = index;
            ShowCurrentBox();
            // The next text shows at once where the pointer may rest on the one before: clicks
            // that go on from those given for that one are not meant for it.
            if (mManager != nullptr)
                mManager->NoteTextReplaced();
        }
    }
    switch (mState) {
    case Appearing: {
        const double p = mAppearTime > 0 ? mClock / mAppearTime : 1.0;
        position = Between(mSpeaker.startPosition, mSpeaker.talkPosition, p);
        color = Blend(mSpeaker.startColor, mSpeaker.talkColor, p);
        boxAlpha = int(std::nearbyint(p * 255));
        break;
    }
    case Leaving: {
        // p runs from 1 down to 0 here, so the blend goes from the talk values to the end values.
        const double p = mLeaveTime > 0 ? 1.0 - mClock / mLeaveTime : 0.0;
        position = Between(mSpeaker.endPosition, mSpeaker.talkPosition, p);
        color = Blend(mSpeaker.endColor, mSpeaker.talkColor, p);
        boxAlpha = int(std::nearbyint(p * 255));
        break;
    }
    case Finished:
        mShownBox->Clear();
        mHighlightParticles->Clear();
        mSpeakerParticles->Clear();
        FinishTexts(int(mSpeaker.texts.size()));
        return false;
    default:
        break;
    }
    if (mCharacter) {
        if (auto* node = mCharacter->Find<Tesk::SGxPosition>(mNodePath)) {
            node->position.x = position.x;
            node->position.y = position.y;
        }
        if (auto* node = mCharacter->Find<Tesk::SGxColor>(""))
            node->color = color;
    }
    // The clamp matters when one long update overshoots the talk phase by more than the leave
    // time: 0.75 over with a leave time of 0.5 gives p = -0.5, and the negative alpha becomes 0.
    // The index test covers a speech without texts.
    if (mCurrentText < int(mTextBoxes.size()))
        mTextBoxes[std::size_t(mCurrentText)]->SetColor(255, 255, 255, std::clamp(boxAlpha, 0, 255));
    return true;
}

void Monolog::Leave(bool mirror)
{
    double b = 0;
    // b is first the share of the appear phase still to go: 0.75 when 0.25 of 1 second has passed.
    // Mirrored, leaving then starts at three quarters of its time, where p is 0.25 as it was while
    // appearing. Unmirrored, b is the whole leave time, so the next Update finishes the speech.
    if (mState == Appearing && mAppearTime > 0)
        b = (mAppearTime - mClock) / mAppearTime;
    b = mirror ? b * mLeaveTime : mLeaveTime;
    mClock = std::max(mClock, b);
    mState = Leaving;
    mSentOff = true;
}

void Monolog::ShowInFull()
{
    if (mState == Appearing)
        mClock = std::max(mClock, mAppearTime);
}

bool Monolog::ShowNextText()
{
    if (mState != Talking || IsOnLastText())
        return false;
    double end = 0;
    // The sum ends where the current text's time ends: on index 1 with times 2 and 3 the clock
    // goes to 5. Update keeps a text only while the clock is below its end, so reaching it exactly
    // is enough.
    for (int index = 0; index <= mCurrentText; ++index)
        end += mSpeaker.texts[std::size_t(index)].time;
    mClock = std::max(mClock, end);
    return true;
}

bool Monolog::HitTest(int x, int y) const
{
    if (mCurrentText < 0 || mCurrentText >= int(mTextBoxes.size()))
        return false;
    return mTextBoxes[std::size_t(mCurrentText)]->Contains(float(x), float(y));
}

void Monolog::Draw(Graphics& g)
{
    if (mState == Finished)
        return;
    // Only a text drawn while talking counts as seen, and its time on show starts again from 0.
    // IsShownInFull depends on this, so a speech that is updated but not drawn never reports its
    // text as shown.
    if (mState == Talking && mShownText != mCurrentText) {
        mShownText = mCurrentText;
        mShownFor = 0;
    }
    const float time = sceneTime;
    if (mCharacter)
        DrawNodeTree(g, mCharacter.get());
    // The scene time is put back so that the overlay is drawn from the same time as the character,
    // whatever drawing the character did to it.
    sceneTime = time;
    DrawNodeTree(g, mOverlay.get());
}

} // namespace GameDialog

/*
 * Plays one cut-scene as a widget: a board through ME or, when there is no board, a single scene
 * file timed by the widget's own clock. A null mMovie marks the second case, and a null mRoot
 * means that neither was found and the screen stays black. Advance drives everything: it raises
 * the skip panel's state, steps the movie, notes what began or ended and, once the cut-scene is
 * over, hands control to the screen flow. The panel's state is 0 for nothing, 1 for the hint and 2
 * for a working button; drawing and the log follow it.
 */
#include "game/ME/ParallaxBoard.h"

#include "game/App/GameErrors.h"
#include "game/App/GameTexts.h"
#include "game/App/ScreenFlow.h"
#include "game/App/ScreenNotes.h"
#include "game/ME/LoadSceneObject.h"
#include "game/Misc/DataFileReader.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileServices.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/properties/PropRead.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/_tesk/scene/SGxVisitor.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr int kBoardWidth = 1024;
constexpr int kBoardHeight = 768;
const Fw::TPoint<int> kDefaultSkipCentre { 513, 555 };

// Where the skip button is centred: the property "PX_SkipPos" when it is a point on the screen.
Fw::TPoint<int> SkipCentre()
{
    const Velk::AppProps* props = GetAppProps();
    if (props == nullptr)
        return kDefaultSkipCentre;
    const Fw::TPoint<int> centre
        = AnyProps::GetLogged<Fw::TPoint<int>>(*props, "PX_SkipPos", kDefaultSkipCentre, "point");
    // The point has to lie within 0..1023 and 0..767, so (1024, 10) is refused and the default is
    // taken.
    if (centre.mX < 0 || centre.mX >= kBoardWidth || centre.mY < 0 || centre.mY >= kBoardHeight) {
        static bool reported = false;
        if (!reported) {
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << "The property PX_SkipPos (" << centre.mX << ", " << centre.mY
                                    << ") is outside the screen: the skip button is centred at (513, 555)\n";
        }
        reported = true;
        return kDefaultSkipCentre;
    }
    return centre;
}

void ReportMissingSkipResource(const char* id)
{
    static std::set<std::string> reported;
    // The set lives as long as the program, so an id is logged once however many cut-scenes are
    // built.
    if (!reported.insert(id).second)
        return;
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "The cut-scenes' skip panel has no resource " << id << ": it is left out\n";
}

} // namespace

// The timeToSkip argument matters only for a scene file; a valid board replaces it with its own.
ParallaxBoard::ParallaxBoard(std::string name, bool reportEnd, float timeToSkip, MusicManager* music)
    : mName(std::move(name))
    , mReportEnd(reportEnd)
    , mTimeToSkip(timeToSkip)
{
    SetUpSkipPanel();
    mMovie = new ME("./pxs/" + mName, music);
    if (mMovie->IsValid()) {
        mRoot = new Tesk::SGxVecGroup;
        mTimeToSkip = mMovie->GetBoard().timeToSkip;
        const Velk::AppProps* props = GetAppProps();
        // A time of 0 makes the test mTimeToSkip <= mElapsed in Advance hold from the start, as
        // mElapsed is kept at 0 or above.
        if (Velk::gDeveloperMode.load() && props != nullptr
            && AnyProps::GetLogged<bool>(*props, "DontUseTimeToSkipParallax", false, "bool"))
            mTimeToSkip = 0.0f;
        // Needed for playing at all: without a host ME::Update does nothing and does not report an
        // end.
        mMovie->SetHost(mRoot.get(), true);
        return;
    }
    // Dropped so that the other methods, which test mMovie, treat this cut-scene as a scene file.
    mMovie = nullptr;
    LoadSceneFile();
}

ParallaxBoard::~ParallaxBoard()
{
    // The movie keeps its host as a plain pointer and may outlive this widget through other
    // references, so it has to let go of mRoot first.
    if (mMovie)
        mMovie->Detach();
    if (mRoot)
        mRoot->Clear();
}

void ParallaxBoard::SetUpSkipPanel()
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    Fw::ResourceManager* resources = app != nullptr ? app->GetResourceManager() : nullptr;
    GameTexts* texts = GameTexts::Get();
    int w = 0;
    int h = 0;
    if (resources != nullptr) {
        // A missing picture or font of the panel leaves it out (logged); the cut-scene still plays.
        const auto image = [resources](const char* id) {
            Fw::ImagePtr found = resources->GetImage(id);
            if (!found)
                ReportMissingSkipResource(id);
            return found;
        };
        mSkipPanel.hoverImage = image("IMAGE_LOADING_PROGRESS_HOVER");
        mSkipPanel.borderImage = image("IMAGE_LOADING_PROGRESS_BACK_BORDER");
        mSkipPanel.font = resources->GetFont("FONT_PARALLAX_SKIP_TEXT");
        if (mSkipPanel.font == nullptr)
            ReportMissingSkipResource("FONT_PARALLAX_SKIP_TEXT");
        mSkipPanel.buttonImage = image("IMAGE_LOADING_PROGRESS");
        if (mSkipPanel.buttonImage) {
            w = mSkipPanel.buttonImage->GetWidth();
            h = mSkipPanel.buttonImage->GetHeight();
        }
        if (texts != nullptr) {
            mSkipPanel.skipLabel = texts->CommonText("CLICK_TO_SKIP");
            mSkipPanel.hint = texts->CommonText("CLICK_TO_GET_NEXT");
        }
    }
    const Fw::TPoint<int> centre = SkipCentre();
    // A 200 by 40 picture centred at (513, 555) gives a rectangle starting at (413, 535). Without
    // the picture the size is 0, no point lies inside, and every click counts as one beside the
    // button.
    mSkipPanel.rect = Fw::TRect<int>(centre.mX - w / 2, centre.mY - h / 2, w, h);
}

void ParallaxBoard::LoadSceneFile()
{
    const std::string file = mName + ".xml";
    Fw::AppBase* app = Fw::AppBase::Instance();
    // Null when the application has no manager of this kind; the scene is then loaded without a
    // resource implementation.
    auto* resources
        = app != nullptr ? dynamic_cast<Tesk::ResourceManager*>(app->GetResourceManager()) : nullptr;
    Tesk::SGxNodePtr scene;
    LoadSceneObject(scene, file, resources != nullptr ? resources->GetImpl() : nullptr);
    if (!scene) {
        // The game names the cut-scene, so one of its two files must be there.
        GameErrors::ReportError("\"" + ShownPath("./pxs/" + mName + "/board.xml")
                + "\": the file is missing, and there is no scene file \"" + file
                + "\" either: the cut-scene shows black for " + std::to_string(int(kSceneFilePlayTime))
                + " s",
            false);
        // mRoot stays null here. Draw then shows only black, and Advance passes over the step
        // instead of finishing it.
        return;
    }
    mRoot = new Tesk::SGxVecGroup;
    mRoot->AddChild(scene);
    const Tesk::SGxUserProps* props = scene->Find<Tesk::SGxUserProps>({});
    const float* playTime = props != nullptr ? props->props.Find<float>("Anima.PlayTime") : nullptr;
    // A play time of 0 is accepted and ends the cut-scene on the first Advance; a negative number
    // or a NaN fails the test and is reported.
    if (playTime != nullptr && *playTime >= 0.0f)
        mObjectPlayTime = *playTime;
    else
        DataFileReader::ReportFile(file,
            "gives no play time (a number \"Anima.PlayTime\" of its first user properties): it plays for "
                + std::to_string(int(kSceneFilePlayTime)) + " s");
}

void ParallaxBoard::OnAttachedToManager(Fw::WidgetManager* manager)
{
    SGxWidget::OnAttachedToManager(manager);
    // Started here and not in the constructor, so a board built ahead of time stays silent until
    // it is attached.
    if (mMovie)
        mMovie->PlayMusic();
}

void ParallaxBoard::Advance(float units)
{
    SGxWidget::Advance(units);
    // Units are hundredths of a second: 1.6 units make 0.016 s.
    const float s = units * 0.01f;
    const bool wasRunning = mRunning;
    // The state before this step, kept with wasRunning so that the log lines below appear on a
    // change and not on each call.
    const int skipState = mSkipPanel.state;
    mSkipPanel.progress = std::clamp(mSkipPanel.progress + s, 0.0f, mSkipPanel.progressLength);
    if (mMovie) {
        // The hint comes when the time is up or while the movie still has scenes or captions to go
        // through. max only raises the state, so a working button does not fall back to the hint.
        if (mTimeToSkip <= mElapsed || !mMovie->IsOnLastText())
            mSkipPanel.state = std::max(mSkipPanel.state, 1);
    } else {
        // Clamped to the play time, so the == below and the running test further down see the end
        // exactly.
        mObjectTime = std::clamp(mObjectTime + s, 0.0f, mObjectPlayTime);
        if (mTimeToSkip <= mElapsed || mObjectTime == mObjectPlayTime)
            mSkipPanel.state = std::max(mSkipPanel.state, 1);
    }
    if (MaySkip())
        mSkipPanel.state = 2;
    // Comes after the tests above, which therefore see the time before this step. A negative
    // mTimeToSkip stops this clock; a board cannot give one, since its loader refuses times below
    // 0.
    if (mTimeToSkip >= 0.0f)
        mElapsed = std::max(0.0f, mElapsed + s);
    // An ended cut-scene stays ended: a paused movie answers that it has not ended yet, whatever
    // its state, and a pause that comes after the end (the window losing the focus) would bring
    // the scene back until the pause is lifted.
    if (mRunning)
        mRunning = mMovie ? !mMovie->Update(s) : !mObjectSkip && mObjectTime < mObjectPlayTime;
    // What the player is shown goes to the log: each scene as it begins (a scene file is the one
    // scene), the skip button once it works, the end.
    const int scenes = mMovie ? mMovie->GetScenesBegun() : mRoot ? 1 : 0;
    // A loop, because one step may begin several scenes: with 1 noted and 3 begun, scenes 2 and 3
    // get a line each.
    while (mScenesNoted < scenes)
        NoteScreen("Cut-scene \"" + mName + "\": scene " + std::to_string(++mScenesNoted) + " begins");
    if (skipState < 2 && mSkipPanel.state == 2)
        NoteScreen("Cut-scene \"" + mName + "\": its skip button shows");
    if (wasRunning && !mRunning)
        NoteScreen("Cut-scene \"" + mName + "\" ended");
    // Tests the state, not the moment of the end, so a cut-scene that ended before mReady was set
    // is still handed on by a later Advance.
    if (!mRunning) {
        mSkipPanel.state = 0;
        ScreenFlow* flow = ScreenFlow::Get();
        if (mReady && mReportEnd && flow != nullptr) {
            // Only a cut-scene that showed something counts as seen; one with neither a board nor
            // a scene file is played again once its files are there.
            if (mRoot) {
                flow->FinishCurrentStep();
                if (GetProfileManager() != nullptr)
                    AutosaveProfile();
            } else {
                flow->PassOverCurrentStep();
            }
            flow->ContinueGame();
            // Leaves at once, so that this widget is not touched again after the game has moved
            // on.
            return;
        }
    }
    Invalidate();
}

void ParallaxBoard::OnMouseMove(int x, int y)
{
    const Fw::TRect<int>& r = mSkipPanel.rect;
    // The right and bottom edges are outside: a button at 413 that is 200 wide covers x from 413
    // to 612.
    mSkipPanel.hovering = x >= r.mX && x < r.mX + r.mWidth && y >= r.mY && y < r.mY + r.mHeight;
}

void ParallaxBoard::MouseUp(int x, int y, int, int)
{
    const Fw::TRect<int>& r = mSkipPanel.rect;
    // A click on the button's area is used up here even while skipping is not allowed, so it does
    // not hurry the captions. Clicks elsewhere go to SkipCurrentPart.
    if (x >= r.mX && x < r.mX + r.mWidth && y >= r.mY && y < r.mY + r.mHeight) {
        if (!MaySkip())
            return;
        // Both branches are true only for the first request: ME::Skip refuses once a skip is under
        // way, and exchange returns the old flag. So the note is written once.
        if (mMovie ? mMovie->Skip(true) : !std::exchange(mObjectSkip, true))
            NoteScreen("Cut-scene \"" + mName + "\" skipped: it fades out");
        return;
    }
    SkipCurrentPart();
}

void ParallaxBoard::SkipCurrentPart()
{
    // Captions can be hurried while more are to come; on the last text this has to wait until
    // MaySkip allows it.
    if (mMovie && (MaySkip() || !mMovie->IsOnLastText()))
        mMovie->Skip(false);
}

void ParallaxBoard::Draw(Graphics& g)
{
    // The whole widget is painted black first, which is all there is to see when mRoot is null.
    g.SetColor(Tesk::Color(0, 0, 0, 255));
    g.FillRect(0, 0, mWidth, mHeight);
    g.SetColor(Tesk::Color::White);
    if (mRoot) {
        const float time = sceneTime;
        const bool paused = mMovie && mMovie->GetPauseLevel() > 0;
        // While the movie is paused the tree is drawn with sceneTime at 0; the old value is put
        // back right after for whatever else reads it.
        if (paused)
            sceneTime = 0;
        DrawNodeTree(g, mRoot.get());
        if (paused)
            sceneTime = time;
        DrawSkipPanel(g);
    }
    if (Velk::gDeveloperMode.load() && mSkipPanel.font != nullptr) {
        char line[160];
        // A pause level of -666 marks a cut-scene without a movie. The -1 for music matches ME's
        // own answer when it has none.
        std::snprintf(line, sizeof line, "%1.0fs.    Pause level:%d    Music track: playing=%d",
            double(mElapsed), mMovie ? mMovie->GetPauseLevel() : -666, mMovie ? mMovie->MusicPlaying() : -1);
        g.SetColor(mSkipPanel.hintColor);
        g.SetFont(mSkipPanel.font);
        DrawString(g, line, 24.0f, 24.0f);
        g.SetColor(Tesk::Color::White);
    }
}

void ParallaxBoard::DrawSkipPanel(Graphics& g)
{
    SkipPanel& panel = mSkipPanel;
    if (panel.borderImage)
        g.DrawImage(panel.borderImage.get(), 0, 383 - panel.borderImage->GetHeight() / 2);
    // The label is drawn in black: it lies on the button's own picture (the loading bar, full once
    // the location has loaded), so that it reads on whatever the cut-scene shows under it.
    if (panel.state > 1 && panel.buttonImage)
        g.DrawImage(panel.buttonImage.get(), panel.rect.mX, panel.rect.mY);
    if (panel.hovering && panel.state > 1 && panel.hoverImage)
        g.DrawImage(panel.hoverImage.get(), panel.rect.mX, panel.rect.mY);
    // Ties the hint's opacity to the progress that Advance counts up: 1 of 4 gives 62 and the full
    // length gives 250. Since progress is clamped there, the value stays within the alpha range.
    panel.hintColor.a = static_cast<int>(panel.progress / panel.progressLength * 250.0f);
    // Only the texts need the font, so the pictures above are drawn without it.
    if (panel.font == nullptr)
        return;
    g.SetFont(panel.font);
    const std::string label = panel.state > 1 ? panel.skipLabel : std::string();
    const int width = panel.font->StringWidth(label.c_str(), static_cast<int>(label.size()), 0);
    g.SetColor(Tesk::Color(0, 0, 0, 255));
    // Centred by the measured width: a label 60 wide on a button at 413 that is 200 wide starts at
    // 413 + 100 - 30 = 483. Its y lies three quarters of the way down the button.
    DrawString(g, label.c_str(), float(panel.rect.mX + panel.rect.mWidth / 2 - width / 2),
        float(panel.rect.mY + panel.rect.mHeight / 2 + panel.rect.mHeight / 4));
    const std::string hint = panel.state > 0 ? panel.hint : std::string();
    g.SetColor(panel.hintColor);
    // Placed up from the bottom of the 768-high board by one line of the font, so a larger font
    // moves the hint up instead of off the screen.
    DrawString(g, hint.c_str(), 24.0f, float(kBoardHeight - panel.font->mHeight - panel.font->mLineSpacing));
    g.SetColor(Tesk::Color::White);
}

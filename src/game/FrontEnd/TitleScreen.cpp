/*
 * Plays the logos, then the logo scene, and asks for the screen's removal once loading has
 * finished. Advance drives it: while mLogos.Advance returns true nothing else moves; after that
 * the scene time, fade and hold are counted. The loading flag arrives through SetLoadingDone and
 * turns the fade round, and the hold falls only once the fade is back at 0. MouseUp changes the
 * same counters, which the next Advance then tests.
 */
#include "game/FrontEnd/TitleScreen.h"

#include "game/App/ScreenFlow.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/properties/PropRead.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/_tesk/scene/SGxNodeIO.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/scene/SGxVisitor.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>

namespace {

// The fade rises (and falls once loading is done) by this much a second; the hold then falls.
constexpr float kFadeSpeed = 1.5f;
constexpr float kHoldSpeed = 0.8f;

// Finds the first user properties of a tree, depth first.
class FirstUserProps final : public Tesk::SGxSimpleVisitor {
public:
    using SGxSimpleVisitor::Visit;

    void Visit(Tesk::SGxUserProps& node) override
    {
        // The walk goes on after a match, so a later node must not replace the first.
        if (!found)
            found = &node;
        VisitLink(node);
    }

    Tesk::SGxUserProps* found = nullptr;
};

} // namespace

TitleScreen::TitleScreen()
    : mLogos("publisher", 1.0f, 3.0f)
{
    LoadScene();
}

TitleScreen::~TitleScreen() = default;

void TitleScreen::LoadScene()
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    auto* resources = app ? dynamic_cast<Tesk::ResourceManager*>(app->GetResourceManager()) : nullptr;
    VFS::LoaderXml loader;
    loader.LeaveFaultToCaller();
    loader.Open(kSceneFile);
    if (loader.HasError()) {
        Tesk::LogContentError(std::string("The title screen's logo scene ") + kSceneFile
            + " cannot be read: " + loader.GetErrorText());
        return;
    }
    Tesk::SGxNodePtr root;
    // mScene is set only after a successful load; otherwise Draw skips the scene and the play time
    // and rate keep their defaults, 2 seconds and 1.
    if (!VFS::Load(loader, root, resources ? resources->GetImpl() : nullptr))
        return;
    mScene = root;
    FirstUserProps search;
    mScene->Accept(search);
    if (search.found) {
        mPlayTime = search.found->props.Get<float>("Anima.PlayTime", 2.0f);
        mPlayRate = search.found->props.Get<float>("Anima.PlayRate", 1.0f);
    }
}

void TitleScreen::OnAttachedToManager(Fw::WidgetManager* manager)
{
    SGxWidget::OnAttachedToManager(manager);
    mFade = 0;
    mLoadingDone = false;
    mHold = 1;
    if (manager)
        manager->SetFocusWidget(this);
}

void TitleScreen::Advance(float units)
{
    Fw::Widget::Advance(units);
    const float seconds = units * 0.01f;
    if (mRemoved || mLogos.Advance(seconds))
        return;
    sceneTime += units * mPlayRate;
    mSceneShown = true;
    mElapsed += seconds;
    // Tested before the counters move, so the screen goes at the call after the hold reaches 0.
    // mRemoved is set first, which keeps later calls from asking for the removal again.
    if (mLoadingDone && mHold <= 0 && mElapsed >= mPlayTime) {
        mRemoved = true;
        if (ScreenFlow* flow = ScreenFlow::Get())
            flow->RemoveTitleScreen();
        return;
    }
    // A full rise or fall takes about 0.67 seconds (1 / 1.5); the hold then needs 1.25 seconds (1
    // / 0.8) to run out.
    mFade = std::clamp(mFade + seconds * (mLoadingDone ? -kFadeSpeed : kFadeSpeed), 0.0f, 1.0f);
    if (mLoadingDone && mFade <= 0)
        mHold = std::clamp(mHold - seconds * kHoldSpeed, 0.0f, mHoldLimit);
    Invalidate();
}

void TitleScreen::Draw(Graphics& g)
{
    if (mSceneShown && mScene)
        DrawNodeTree(g, mScene.get());
    mLogos.Draw(g);
}

void TitleScreen::MouseUp(int, int, int, int)
{
    if (mLoadingDone) {
        // This meets only the play time condition. The fade and hold still have to run, unless the
        // hold is cleared below, which ends the screen without waiting for the fade.
        mElapsed = std::max(mElapsed, mPlayTime);
        const Velk::AppProps* props = GetAppProps();
        if (Velk::gDeveloperMode.load() && props
            && AnyProps::GetLogged<bool>(*props, "UseSkipQuorvinLogo", false, "bool"))
            mHold = 0;
    }
    // Only a logo is skipped: once they are over, loading the next would bring the white cover
    // back over the scene.
    if (mLogos.HasImage())
        mLogos.LoadNext();
}

#include "game/Diary/Diary.h"

#include "game/App/ImageLoader.h"
#include "game/App/ScreenNotes.h"
#include "game/InLevel/WidgetResources.h"
#include "game/PhotoAlbum/PhotoSettings.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>
#include <cstdlib>

namespace {

const Tesk::Color kFadeStart { 0, 0, 0, 0 };
const Tesk::Color kFadeTarget { 0, 0, 0, 150 };
constexpr float kFadeSeconds = 1.0f;
const Tesk::Color kOverlayRed { 255, 0, 0, 255 };

} // namespace

Diary::Diary(PhotoSettings& settings)
    : mPhotoSettings(settings)
    , mFade(MakeFade())
    , mStub(this)
    , mSheetGroup(new Tesk::SGxVecGroup)
    , mLeft(this, 0)
    , mRight(this, 0)
{
    Tesk::Generator<GameEvent_setDiaryState>::Instance().Subscribe(this, 0);
    ReadSettings(kFolder);
    AddChild(&mLeft);
    AddChild(&mRight);
    for (VirtualButton* button : mBookmarks) {
        if (mBackground != nullptr)
            button->BindNode(mBackground.get());
        AddChild(button);
    }
    SetBounds(mX, mY, 2048, 1536);
}

Diary::~Diary()
{
    Tesk::Subscriber<GameEvent_setDiaryState>::UnsubscribeAll();
    Tesk::Subscriber<Game_Update>::UnsubscribeAll();
    if (mClosingFade != nullptr && mClosingFade->mParent != nullptr)
        mClosingFade->mParent->RemoveChild(mClosingFade.get());
    if (mParent != nullptr)
        mParent->RemoveChild(this);
    RemoveAllChildren(false, false);
    for (VirtualButton* button : mBookmarks)
        delete button;
}

std::unique_ptr<SceneFade> Diary::MakeFade() const
{
    auto fade = std::make_unique<SceneFade>();
    fade->SetColors(kFadeStart, kFadeTarget, kFadeSeconds);
    fade->SetBounds(mX, mY, mWidth, mHeight);
    return fade;
}

void Diary::SetBounds(int x, int y, int w, int h)
{
    Tesk::SGxWidget<Fw::Widget>::SetBounds(x, y, w, h);
    mStub.SetBounds(x, y, w, h);
    mFade->SetBounds(x, y, w, h);
}

void Diary::SetRect(const Fw::TRect<int>& rect)
{
    SetBounds(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Diary::SubscribeUpdate()
{
    if (mUpdateSubscribed)
        return;
    Tesk::Generator<Game_Update>::Instance().Subscribe(this, 0);
    mUpdateSubscribed = true;
}

void Diary::OnAttachedToManager(Fw::WidgetManager* manager)
{
    // A fresh fade starts from its start colour (the last one may have been left faded in when the
    // board took the diary away).
    mFade = MakeFade();
    mFade->FadeIn();
    mFadeMade = 0;
    SubscribeUpdate();
    Tesk::SGxWidget<Fw::Widget>::OnAttachedToManager(manager);
    mOpen = true;
    BuildSheets();
    Tesk::EmitGlobal(GameEvent_Button { "diary", "main_state" });
    NoteScreen("Diary opened");
}

void Diary::OnDetachedFromManager(Fw::WidgetManager* manager)
{
    Tesk::SGxWidget<Fw::Widget>::OnDetachedFromManager(manager);
    mOpen = false;
    NoteScreen("Diary closed");
}

void Diary::BuildSheets()
{
    mSheetGroup->Clear();
    mSheets.clear();
    mLeft.SetPage(nullptr);
    mRight.SetPage(nullptr);
    mTurning = false;

    std::vector<PagePtr> sequence;
    for (const std::string& name : mCollected) {
        const auto page = std::find_if(
            mPages.begin(), mPages.end(), [&](const PagePtr& p) { return p->GetName() == name; });
        if (page != mPages.end())
            sequence.push_back(*page);
    }
    // The sheets have no scene of their own: only the sounds of the diary's "OnLeaf" play.
    const std::vector<SoundProp>* leafSounds = mOnLeaf.GetSounds("OnLeaf");
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (i == 0 || i % 2 == 1) {
            DiarySheetPtr sheet(new DiarySheet(mPagesArea, int(mSheets.size()), mCentreColour, mAgeColour));
            if (leafSounds != nullptr)
                sheet->AddEntry("OnLeaf", {}, *leafSounds);
            mSheets.push_back(sheet);
        }
        if (i % 2 == 0)
            mSheets.back()->mBackPage = sequence[i];
        else
            mSheets.back()->mFrontPage = sequence[i];
    }
    const int half = mPagesArea.mWidth / 2;
    for (const DiarySheetPtr& sheet : mSheets) {
        if (sheet->mBackPage != nullptr)
            sheet->mBackPage->Place(
                { mSpine.mX, mSpine.mY, half, mPagesArea.mHeight }, -mOffsetLeft, mDoublePage.get());
        if (sheet->mFrontPage != nullptr)
            sheet->mFrontPage->Place(
                { mSpine.mX - half, mSpine.mY, half, mPagesArea.mHeight }, mOffsetRight, mDoublePage.get());
    }
    if (!mSheets.empty()) {
        if (mCurrentSpread < 0 || mCurrentSpread >= int(mSheets.size()))
            mCurrentSpread = int(mSheets.size()) - 1;
        JumpTo(mCurrentSpread);
    }
    for (const DiarySheetPtr& sheet : mSheets)
        mSheetGroup->AddChild(sheet);
}

void Diary::JumpTo(int spread)
{
    if (spread < 0 || spread >= int(mSheets.size()))
        return;
    for (std::size_t i = 0; i < mSheets.size(); ++i) {
        DiarySheet& sheet = *mSheets[i];
        const bool left = int(i) <= spread && sheet.mBackPage != nullptr;
        sheet.SetP(left ? -1.0f : 1.0f);
    }
    mCurrentSpread = spread;
    mTurning = true;
    Advance(0);
}

void Diary::TurnTo(int spread)
{
    if (spread < 0 || spread >= int(mSheets.size()) || spread == mCurrentSpread)
        return;
    // The sheets are turned from the current spread: one outside them names no sheet to start
    // from, and the wanted spread is shown at once.
    if (mCurrentSpread < 0 || mCurrentSpread >= int(mSheets.size())) {
        JumpTo(spread);
        return;
    }
    float delay = 0;
    bool started = false;
    if (spread < mCurrentSpread) {
        while (mCurrentSpread > spread) {
            if (!mSheets[std::size_t(mCurrentSpread)]->StartTurn(1, delay))
                break;
            started = true;
            --mCurrentSpread;
            delay += kStagger;
        }
    } else {
        for (int i = mCurrentSpread + 1; i <= spread; ++i) {
            if (!mSheets[std::size_t(i)]->StartTurn(-1, delay))
                break;
            started = true;
            ++mCurrentSpread;
            delay += kStagger;
        }
    }
    if (started) {
        mTurning = true;
        mLeft.SetPage(nullptr);
        mRight.SetPage(nullptr);
    }
}

void Diary::Advance(float units)
{
    Tesk::SGxWidget<Fw::Widget>::Advance(units);
    mCursor = mLeft.IsHovered() || mRight.IsHovered() ? kCursorOverHotSpot : -1;
    if (!mTurning)
        return;
    bool moving = false;
    for (const DiarySheetPtr& sheet : mSheets) {
        sheet->UpdateTurn(units * 0.01f);
        sheet->SetShade(0);
        moving = moving || (sheet->GetP() != -1 && sheet->GetP() != 1);
    }
    ApplyStackRules(mSheets);
    if (!moving) {
        mTurning = false;
        FillPageWidgets();
    }
}

void Diary::FillPageWidgets()
{
    Page* left = nullptr;
    Page* right = nullptr;
    for (const DiarySheetPtr& sheet : mSheets) {
        if (!sheet->IsVisible())
            continue;
        if (sheet->GetP() == 1) {
            right = sheet->mFrontPage.get();
            break;
        }
        if (sheet->GetP() == -1)
            left = sheet->mBackPage.get();
    }
    mLeft.SetPage(left);
    mRight.SetPage(right);
}

void Diary::OnButton(const std::string& command)
{
    const int sheets = int(mSheets.size());
    if (command == "Next") {
        if (mCurrentSpread + 1 < sheets)
            TurnTo(mCurrentSpread + 1);
    } else if (command == "Prev") {
        if (mCurrentSpread - 1 >= 0)
            TurnTo(mCurrentSpread - 1);
    } else if (command == "End" && !mTurning) {
        TurnTo(sheets - 1);
    } else if (command == "Begin" && !mTurning) {
        TurnTo(0);
    } else if (command == "Close") {
        Close();
    } else {
        // A page number (1 is the first page): the spread that holds it.
        // "0" counts as the first spread too; negative numbers and numbers past the collected pages
        // do nothing.
        char* end = nullptr;
        const long long n = std::strtoll(command.c_str(), &end, 10);
        if (command.empty() || end == nullptr || *end != '\0' || n < 0
            || n - 1 >= (long long)mCollected.size())
            return;
        const long long spread = (n - 1) / 2;
        if (spread < sheets)
            TurnTo(int(spread));
    }
}

void Diary::Close()
{
    Fw::WidgetContainer* parent = mParent;
    if (parent == nullptr)
        return;
    parent->RemoveChild(this);
    // The closing fade goes to the parent, which shows it fading out; the diary gets a fresh fade,
    // so that opening it again before the old one has ended shares no widget with the parent.
    if (mClosingFade != nullptr && mClosingFade->mParent != nullptr)
        mClosingFade->mParent->RemoveChild(mClosingFade.get());
    mClosingFade = std::move(mFade);
    mFade = MakeFade();
    parent->AddChild(mClosingFade.get());
    mClosingFade->FadeOut();
    // Turned back, the fade takes as long to go out as it took to come in.
    mClosingLeft = mFadeMade;
    SubscribeUpdate();
}

void Diary::OnEvent(Game_Update& event)
{
    if (mFade->mParent == nullptr) {
        mFade->Advance(event.dt * 100);
        mFadeMade = std::min(kFadeSeconds, mFadeMade + event.dt);
    }
    if (mClosingFade == nullptr)
        return;
    // The parent steps the closing fade; it has stopped running once its fade-out has ended.
    mClosingLeft -= event.dt;
    if (mClosingLeft > 0)
        return;
    if (mClosingFade->mParent != nullptr)
        mClosingFade->mParent->RemoveChild(mClosingFade.get());
    mClosingFade.reset();
    if (!mOpen) {
        Tesk::Subscriber<Game_Update>::UnsubscribeAll();
        mUpdateSubscribed = false;
    }
}

void Diary::ShowImage(const std::string& path)
{
    // A second picture asked for while one is shown only drops the shown one; its stub goes with
    // it, so that the book takes clicks again.
    if (mPicture != nullptr) {
        CloseImage();
        return;
    }
    ImageLoader* images = ImageLoader::Get();
    Fw::ImagePtr picture = images != nullptr ? images->LoadImage(path, false) : nullptr;
    if (picture == nullptr) {
        // The page names the picture, so its file must be there.
        if (!ImageLib::ImageFileExists(path))
            ImageLib::ReportMissing(path);
        return;
    }
    mPicture = picture;
    mPictureKind = path.find("!Photo") != std::string::npos ? 1 : 2;
    if (mStub.mParent == nullptr)
        AddChild(&mStub);
}

void Diary::CloseImage()
{
    if (mPicture == nullptr)
        return;
    mPicture = nullptr;
    if (mStub.mParent != nullptr)
        RemoveChild(&mStub);
}

void Diary::MouseUp(int x, int y, int button, int clicks)
{
    Tesk::SGxWidget<Fw::Widget>::MouseUp(x, y, button, clicks);
    OnButton("Close");
}

void Diary::Draw(Graphics& g)
{
    if (mFade->mParent == nullptr)
        mFade->Draw(g);
    if (GetDeveloperViewLevel() >= 1)
        DrawDiaryDebugFrame(g, 0, 0, mWidth, mHeight, kOverlayRed, 80);
    const float time = sceneTime;
    if (mBackground != nullptr)
        DrawNodeTree(g, mBackground.get());
    sceneTime = time;
    DrawNodeTree(g, mSheetGroup.get());
}

void Diary::DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g)
{
    Tesk::SGxWidget<Fw::Widget>::DrawTree(flags, g);
    // Over everything, in the coordinates of the in-level screen (the logical screen's), where
    // the photo settings place their pictures.
    mPhotoSettings.DrawPicture(g, mPicture.get(), mPictureKind, 0);
}

/*
 * Builds, runs, draws and saves the screen on which a location is played. Init builds the parts,
 * attaching to the widget manager orders them as children, and from then on Advance moves the
 * cursor, item, tutorial, tooltip and veil state while DrawTree paints overlays above the
 * children. An exit is requested with BeginExit, fades to black over several steps and is then run
 * through the application. Profile saving is switched off in Init and back on when the board is
 * attached or the build fails. A build may stop halfway and leave parts null, so the methods test
 * them.
 */
#include "game/InLevel/Game_Board.h"

#include "game/App/GameApp.h"
#include "game/Dialogues/DialogManager.h"
#include "game/Diary/Diary.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/Level_Cursor.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/Hints/VisualMode.h"
#include "game/InLevel/BeltPackDeveloperWidget.h"
#include "game/InLevel/CFillingButton.h"
#include "game/InLevel/CISpyObjList.h"
#include "game/InLevel/DevelopObjectControl.h"
#include "game/InLevel/DeveloperDisplay.h"
#include "game/InLevel/GameBoardRules.h"
#include "game/InLevel/Gui_Board.h"
#include "game/InLevel/InLevelResources.h"
#include "game/InLevel/Ruvo_HintButton.h"
#include "game/InLevel/Ruvo_TaskList.h"
#include "game/InLevel/TaskList.h"
#include "game/InLevel/Tooltip.h"
#include "game/InLevel/Zadvizhka.h"
#include "game/Inventory/BeltPackItemInfo.h"
#include "game/Misc/GameHelpers.h"
#include "game/PhotoAlbum/PhotoAlbum.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/Threads.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/resources/ResourceManager.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <exception>
#include <utility>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr const char* kBeltPackItemsPath = "./locations/BeltPackItems.xml";
// A level object's tooltip shows once the pointer has rested on it this long (seconds), below the
// pointer's picture (which reaches 24 pixels under the pointer).
constexpr float kObjectTooltipDelay = 0.6f;
constexpr float kObjectTooltipOffsetX = 8.0f;
constexpr float kObjectTooltipOffsetY = 44.0f;

Fw::TPoint<int> PointProperty(const char* key, Fw::TPoint<int> fallback)
{
    const Velk::AppProps* props = GetAppProps();
    return props != nullptr ? props->Get<Fw::TPoint<int>>(key, fallback) : fallback;
}

bool BoolProperty(const char* key)
{
    const Velk::AppProps* props = GetAppProps();
    return props != nullptr && props->Get<bool>(key, false);
}

// Adds child to parent unless it has a parent already.
void AddOnce(Fw::WidgetContainer& parent, Fw::Widget* child)
{
    if (child != nullptr && child->mParent == nullptr)
        parent.AddChild(child);
}

// Takes an owned widget off its parent and destroys it.
template <class W> void Release(std::unique_ptr<W>& widget)
{
    // Off the parent first: a parent that kept the pointer would reach a destroyed widget.
    if (widget != nullptr && widget->mParent != nullptr)
        widget->mParent->RemoveChild(widget.get());
    widget.reset();
}

template <class W> void RemoveAndDelete(W*& widget)
{
    if (widget != nullptr && widget->mParent != nullptr)
        widget->mParent->RemoveChild(widget);
    delete widget;
    widget = nullptr;
}

} // namespace

// Subscribes to the dialog query at once and creates one of two sets: album, diary and their own
// task list in Ruvo mode, or the plain task list. GetTaskList hides the difference from callers.
Game_Board::Game_Board()
{
    Tesk::Generator<GameDialog::GameEvent_IsMustShowDialog>::Instance().Subscribe(this, 0);
    if (IsRuvoMode()) {
        BuildRuvoParts();
    } else {
        mTaskList = new TaskList;
    }
}

// Takes the parts off their parents before they are destroyed. mHud, mZadvizhka and mCursor are
// second pointers to widgets owned by the matching unique_ptr, so they are cleared and not
// deleted; mCompleteWidget and mBeltPackManager are members and are just detached.
Game_Board::~Game_Board()
{
    // Built on the loading thread: no dialog query may reach a board that is going.
    UnsubscribeAll();
    if (mParent != nullptr)
        mParent->RemoveChild(this);
    // The location's widget part may be a child of the board.
    if (Fw::Widget* location = GetLocationWidget(); location != nullptr && location->mParent != nullptr)
        location->mParent->RemoveChild(location);
    delete mLocationBoard;
    mLocationBoard = nullptr;
    // The plain task list lies on the HUD: it goes first.
    RemoveAndDelete(mTaskList);
    Release(mOwnedHud);
    mHud = nullptr;
    Release(mOwnedZadvizhka);
    mZadvizhka = nullptr;
    RemoveAndDelete(mPhotoAlbum);
    RemoveAndDelete(mDiary);
    if (mRuvoTaskList != nullptr && IsParentOf(&mRuvoTaskList->GetPage()))
        RemoveChild(&mRuvoTaskList->GetPage());
    RemoveAndDelete(mRuvoTaskList);
    CloseObjectControl();
    RemoveAndDelete(mBeltPackDeveloper);
    Release(mOwnedCursor);
    mCursor = nullptr;
    if (mCompleteWidget.mParent != nullptr)
        mCompleteWidget.mParent->RemoveChild(&mCompleteWidget);
    if (mBeltPackManager.mParent != nullptr)
        mBeltPackManager.mParent->RemoveChild(&mBeltPackManager);
}

bool Game_Board::IsRuvoMode()
{
    const Velk::AppProps* props = GetAppProps();
    const bool* ruvo = props != nullptr ? props->Find<bool>("Ruvo") : nullptr;
    return ruvo != nullptr && *ruvo;
}

void Game_Board::BuildRuvoParts()
{
    // A first start removes the photo files before the album and the diary are created from the
    // same settings; the flag is cleared so that this happens once.
    if (GetCurrentProfile().FirstStart) {
        GetCurrentProfileForWrite().FirstStart = false;
        mPhotoSettings.DeletePhotoFiles();
    }
    mPhotoAlbum = new PhotoAlbum(mPhotoSettings);
    mDiary = new Diary(mPhotoSettings);
    mRuvoTaskList = new Ruvo_TaskList;
}

// Returns whether the board is complete. On success saving stays disabled until
// OnAttachedToManager enables it, so a built board has to be attached; on failure it is enabled
// here. A ResourceManagerException or std::exception from the build is reported and turned into
// false.
bool Game_Board::Init(const std::string& locationName, LoadProgress& progress)
{
    SetProfileSavingEnabled(false);
    // Entering the first location ends the first start in either variant (the Ruvo parts have
    // cleared it already, with the player's photos).
    if (GetCurrentProfile().FirstStart)
        GetCurrentProfileForWrite().FirstStart = false;
    bool built = false;
    // A missing resource throws on this thread: it is reported here, and the application goes
    // back to the menu without a board.
    const std::string failure = "The location \"" + locationName + "\" cannot be built: ";
    try {
        built = BuildParts(locationName, progress);
    } catch (const Fw::ResourceManagerException& error) {
        GameApp::ReportError(failure + error.mText, false);
    } catch (const std::exception& error) {
        GameApp::ReportError(failure + error.what(), false);
    }
    // A board that is not complete is never attached: saving must not wait for it.
    if (!built)
        SetProfileSavingEnabled(true);
    return built;
}

// Order matters: the HUD, the belt packs and the panel are given the location's hook, so the
// location board comes first, and its Start runs once the HUD and the belt packs exist. A false
// from progress.Advance(1) ends the build; what exists by then stays in the members for the
// destructor.
bool Game_Board::BuildParts(const std::string& locationName, LoadProgress& progress)
{
    progress.total += 2;
    mCompleteWidget.SetLocation(locationName);
    mOwnedCursor = std::make_unique<Level_Cursor>(locationName);
    mCursor = mOwnedCursor.get();
    mCursor->SetBounds(0, 0, kScreenWidth, kScreenHeight);
    mLocationBoard = CreateLocationBoard(locationName, progress);
    if (mLocationBoard != nullptr) {
        mLocationBoard->mBoard = this;
        mLocationBoard->Resize(0, 0, kScreenWidth, kScreenHeight);
        if (progress.Advance(0))
            AddOnce(*this, GetLocationWidget());
    }
    if (!progress.Advance(1))
        return false;
    mOwnedHud.reset(CreateHud(LocationIndex(locationName), progress, GetLocationHook()));
    mHud = mOwnedHud.get();
    if (mHud != nullptr)
        mHud->SetBounds(0, 0, kScreenWidth, kScreenHeight);
    if (!progress.Advance(1))
        return false;
    LoadBeltPacks(locationName);
    if (!progress.Advance(1))
        return false;
    if (mLocationBoard != nullptr && !mLocationBoard->Start(&progress))
        return false;
    const Fw::TPoint<int> mainPos = PointProperty("GUI_PanelMainPos", { -1, -1 });
    const Fw::TPoint<int> spyPos = PointProperty("GUI_PanelISPYPos", { -1, -1 });
    Fw::AppBase* app = Fw::AppBase::Instance();
    Fw::ResourceManager* resources = app != nullptr ? app->GetResourceManager() : nullptr;
    const Fw::ImagePtr panelImage = resources != nullptr ? resources->GetImage("IMAGE_ZADVIZHKA") : nullptr;
    if (panelImage) {
        mOwnedZadvizhka = std::make_unique<Zadvizhka>(locationName, panelImage.get(), mainPos.mX, mainPos.mY,
            spyPos.mX, spyPos.mY, dynamic_cast<Fw::ButtonListener*>(mHud), GetLocationHook());
        mOwnedZadvizhka->mSlideLength = 0.4f;
        mZadvizhka = mOwnedZadvizhka.get();
    }
    mBeltPackDeveloper = new BeltPackDeveloperWidget(locationName);
    mProgressTextPos = PointProperty("GUI_ProgressTextPos", { 512, 700 });
    return true;
}

LocationBoard* Game_Board::CreateLocationBoard(const std::string& locationName, LoadProgress& progress)
{
    return new LocationBoard(this, locationName, &progress);
}

Gui_Board* Game_Board::CreateHud(int locationIndex, LoadProgress& progress, HookInterface* hook)
{
    return new Gui_Board(this, locationIndex, &progress, hook);
}

void Game_Board::LoadBeltPacks(const std::string& locationName)
{
    LoadBeltPackItems(kBeltPackItemsPath, locationName);
    mBeltPackManager.SetupBeltPacks(GetLocationHook(), locationName);
    // mBeltPacks borrows raw pointers from the manager, which keeps the ownership, so the list has
    // to be refilled after SetupBeltPacks has run.
    mBeltPacks.clear();
    for (const auto& pack : mBeltPackManager.GetPacks())
        mBeltPacks.push_back(pack.get());
}

// -1 stands for an unknown location or no application; DecideTutorial tests for an index above 0,
// so -1 is treated there like the first location.
int Game_Board::LocationIndex(const std::string& locationName) const
{
    GameApp* app = GameApp::Instance();
    const LocationInfo* location
        = app != nullptr ? app->GetGameStructure().FindLocation(locationName) : nullptr;
    return location != nullptr ? location->Index : -1;
}

Zadvizhka* Game_Board::GetZadvizhka() const
{
    return dynamic_cast<Zadvizhka*>(mZadvizhka);
}

HookInterface* Game_Board::GetLocationHook() const
{
    return mLocationBoard;
}

Fw::Widget* Game_Board::GetLocationWidget() const
{
    return mLocationBoard;
}

// Completes what Init began: the children that need an order are added by OrderChildren, the
// cursor and the completion overlay after them, and then saving is allowed again. AddOnce leaves a
// widget with a parent alone, so a second attachment adds no duplicates.
void Game_Board::OnAttachedToManager(Fw::WidgetManager* manager)
{
    SGxWidget<Fw::Widget>::OnAttachedToManager(manager);
    if (IsRuvoMode() && mRuvoTaskList != nullptr)
        AddOnce(*this, &mRuvoTaskList->GetPage());
    if (mHud != nullptr) {
        if (Zadvizhka* panel = GetZadvizhka()) {
            // The saved panel state is restored first, because the test below asks whether the
            // panel is open.
            panel->RestoreState();
            // A hidden-object level shown first, before any move between levels, brings the panel
            // with its list in too.
            if (!panel->IsOpen() && mLocationBoard != nullptr)
                mLocationBoard->UpdateBackLevel({});
        }
        OrderChildren();
    }
    AddOnce(*this, mCursor);
    AddOnce(*this, &mCompleteWidget);
    DecideTutorial();
    mAttached = true;
    SetProfileSavingEnabled(true);
}

void Game_Board::OnDetachedFromManager(Fw::WidgetManager* manager)
{
    mAttached = false;
    SGxWidget<Fw::Widget>::OnDetachedFromManager(manager);
}

// Needs mHud, since the plain task list becomes a child of the HUD. Widgets are added by ascending
// z; a missing property gives -1 and goes first, and equal values keep the order of this list.
// With Beltpack 2, Zadvizhka 1, GUI 3 and no TaskList value, the task list is added first, then
// the panel, the belt packs and the HUD.
void Game_Board::OrderChildren()
{
    using GameBoardRules::ZOrderEntry;
    using GameBoardRules::ZOrderOf;
    std::vector<ZOrderEntry> entries {
        { ZOrderOf("Beltpack"), &mBeltPackManager, this },
        { ZOrderOf("Zadvizhka"), mZadvizhka, this },
        { ZOrderOf("GUI"), mHud, this },
    };
    if (mTaskList != nullptr)
        entries.push_back({ ZOrderOf("TaskList"), mTaskList, mHud });
    else if (mRuvoTaskList != nullptr)
        entries.push_back({ ZOrderOf("TaskList"), mRuvoTaskList, this });
    GameBoardRules::SortZOrder(entries);
    for (const ZOrderEntry& entry : entries) {
        if (entry.widget != nullptr)
            AddOnce(*entry.parent, entry.widget);
    }
}

// Marks the tutorial as done and switches it off where the question must not appear; otherwise the
// profile's own flag decides. With no list of steps the location counts as the first step.
void Game_Board::DecideTutorial()
{
    if (mLocationBoard == nullptr)
        return;
    const int index = LocationIndex(mLocationBoard->GetName());
    // The question belongs to the game's first step only: a location after a cut-scene step (the
    // demo's intro) is not the first step even when it is the first location.
    GameApp* app = GameApp::Instance();
    const auto* steps = app != nullptr ? &app->GetGameStructure().GetSteps() : nullptr;
    const bool firstStep = steps == nullptr || steps->empty()
        || (steps->front().Kind == GameStructureStep::kLocation
            && steps->front().Name == mLocationBoard->GetName());
    if (index > 0 || !firstStep || (Velk::gDeveloperMode.load() && BoolProperty("DontAskTutorial"))) {
        mLocationBoard->mTutorialDone = true;
        Tesk::EmitGlobal(GameEvent_SwitchTutorial { false });
    } else {
        mLocationBoard->mTutorialDone = GetCurrentProfile().Progress.TutorialDone;
    }
}

// One step of the board, in a fixed order: pointer, children, cursor and completion run even while
// the location is paused; carried item, tutorial question, tooltip timing, veils and exit wait
// until the pause ends.
void Game_Board::Advance(float units)
{
    if (mManager != nullptr) {
        mMouseX = static_cast<float>(mManager->mPointerX);
        mMouseY = static_cast<float>(mManager->mPointerY);
    }
    SGxWidget<Fw::Widget>::Advance(units);
    // units count 10 ms each, so 2 units are 0.02 seconds; the timers below run in seconds.
    mFrameTime = units * 0.01f;
    if (mCursor != nullptr)
        mBeltPackTarget.Update(mFrameTime, mBeltPackManager, mCursor->GetSelectedObj());
    UpdateCursor();
    if (mCompleteWidget.IsDone())
        CompleteLocation();
    if (mLocationBoard != nullptr && mLocationBoard->IsPaused()) {
        Invalidate();
        return;
    }
    UpdateTakenItem();
    FollowTutorialQuestion();
    FollowHoveredObject(mFrameTime);
    // Exactly 0 means that the veil has not moved yet, so the opening sound plays as the first
    // unpaused step begins; the time added just below ends the condition.
    if (mStartVeilTime == 0.0f) {
        if (GameApp* app = GameApp::Instance())
            app->PlaySoundById("SOUND_GUI_LEVEL_BEGIN", 0.0f, false, true, false);
    }
    mStartVeilTime = ClampFloat(0.0f, mStartVeilTime + mFrameTime, mStartVeilLength);
    // A negative exit time means that no exit is running; BeginExit starts it at 0.
    if (mExitFadeTime >= 0.0f)
        mExitFadeTime = ClampFloat(0.0f, mExitFadeTime + mFrameTime, mExitFadeLength);
    // Comparing floats for equality works because the clamp gives mExitFadeLength itself once the
    // fade has run out.
    if (mExitFadeTime == mExitFadeLength && mExitRequest != kExitNone) {
        const int action = mExitRequest;
        // The exit runs once even where the board stays on the screen meanwhile.
        mExitRequest = kExitNone;
        RunPendingExit(action);
        // The exit may have closed this board, so nothing of it is touched afterwards.
        return;
    }
    Invalidate();
}

// Acts only for the board that the application currently holds. After CloseGameBoard the code uses
// the local app pointer and no member, as this board may be gone.
void Game_Board::RunPendingExit(int action)
{
    GameApp* app = GameApp::Instance();
    if (app == nullptr || app->GetGameBoard() != this)
        return;
    switch (action) {
    case kExitToMainMenu:
        app->CloseGameBoard();
        app->ShowMainMenu();
        break;
    case kExitContinue:
        app->CloseGameBoard();
        app->ContinueGame();
        break;
    case kExitRestart:
        app->ReloadLocation(true);
        break;
    default:
        break;
    }
}

// The paint order carries the meaning: children, the item list over the panel, developer overlays,
// veils, and the completion text last so that a veil cannot cover it.
void Game_Board::DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g)
{
    SGxWidget<Fw::Widget>::DrawTree(flags, g);
    DrawISpyListOverPanel(g);
    if (Velk::gDeveloperMode.load())
        DrawDeveloperOverlays(g);
    DrawVeils(g);
    mCompleteWidget.DrawOverlay(g);
}

// Draws no tooltip while the board is detached, paused, veiled or under a dialog, or once the
// completion text is shown. An exit time of 0 already counts as veiled, before the veil itself is
// drawn.
void Game_Board::DrawTooltipsOnTop(Graphics& g)
{
    if (!mAttached || mLocationBoard == nullptr || mLocationBoard->IsPaused() || IsDialogUnderMouse())
        return;
    const bool veiled = mStartVeilTime < mStartVeilLength || mExitFadeTime >= 0.0f;
    if (veiled || mCompleteWidget.IsShown())
        return;
    DrawTooltips(g);
}

void Game_Board::DrawISpyListOverPanel(Graphics& g)
{
    Level_Board* level = ActiveLevel();
    const Zadvizhka* panel = GetZadvizhka();
    // The panel is painted among the children and can cover the level's list, so the list and its
    // particles are drawn here, after the children, once the panel is fully open.
    if (level == nullptr || !level->mISpyList || panel == nullptr || !panel->IsFullyOpen())
        return;
    level->mISpyList->Draw(g);
    if (const auto particles = level->mISpyList->GetParticleGroup())
        DrawNodeTree(g, particles.get());
}

void Game_Board::DrawVeils(Graphics& g)
{
    if (mStartVeilTime < mStartVeilLength) {
        g.SetColor(Tesk::Color(0, 0, 0, GameBoardRules::StartVeilAlpha(mStartVeilTime, mStartVeilLength)));
        g.FillRect(0, 0, kScreenWidth, kScreenHeight);
    }
    // The exit veil is still drawn at its full length, with alpha 255, so the level does not flash
    // up between the end of the fade and the change of screen. Halfway through the fade alpha is
    // 128.
    if (mExitFadeTime > 0.0f && mExitFadeTime <= mExitFadeLength) {
        g.SetColor(Tesk::Color(0, 0, 0, GameBoardRules::ExitVeilAlpha(mExitFadeTime, mExitFadeLength)));
        g.FillRect(0, 0, kScreenWidth, kScreenHeight);
    }
}

void Game_Board::SetBounds(int x, int y, int w, int h)
{
    SGxWidget<Fw::Widget>::SetBounds(x, y, w, h);
    if (mLocationBoard != nullptr)
        mLocationBoard->Resize(x, y, w, h);
    if (mHud != nullptr)
        mHud->SetBounds(x, y, w, h);
}

Selectable* Game_Board::GetHoveredSelectable()
{
    return mCursor != nullptr ? mCursor->GetSelectedObj().FindHovered() : nullptr;
}

void Game_Board::OnEvent(GameDialog::GameEvent_IsMustShowDialog& event)
{
    event.answer = IsLevelInFront();
}

// The parts write their own states first; AutosaveProfile comes last so that the profile it saves
// includes them. A flag other than 0 reaches the location as true.
void Game_Board::SaveGameState(int flag)
{
    mCompleteWidget.SaveState();
    if (mLocationBoard != nullptr)
        mLocationBoard->SaveState(flag != 0);
    if (mCursor != nullptr)
        mCursor->SaveState();
    if (mHud != nullptr)
        mHud->SaveHintPercent();
    mBeltPackManager.SaveState();
    if (mTaskList != nullptr)
        mTaskList->SaveState();
    if (mRuvoTaskList != nullptr)
        mRuvoTaskList->SaveState();
    if (mDiary != nullptr)
        mDiary->SaveState();
    if (Zadvizhka* panel = GetZadvizhka())
        panel->SaveState();
    AutosaveProfile();
}

void Game_Board::BeginExit(int action)
{
    // Repeating the pending request would restart the fade, so it is ignored; a different request
    // replaces the old one and fades from 0 again.
    if (action == mExitRequest)
        return;
    if (mLocationBoard != nullptr && mLocationBoard->GetCurrentLevel() != nullptr)
        mLocationBoard->GetCurrentLevel()->StopAllSounds();
    mExitRequest = action;
    mExitFadeTime = 0.0f;
}

void Game_Board::CompleteLocation()
{
    // Advance calls this on every step while the overlay reports done, so the flag lets the
    // completion through once.
    if (mCompleted)
        return;
    mCompleted = true;
    if (mLocationBoard != nullptr)
        mLocationBoard->FinishLocation();
    GameApp* app = GameApp::Instance();
    if (app != nullptr && !app->GetCurrentStepName().empty())
        AddFinishedScene(app->GetCurrentStepName());
    if (app != nullptr)
        app->FadeOutMusic();
}

Level_Board* Game_Board::ActiveLevel() const
{
    return mLocationBoard != nullptr ? mLocationBoard->GetActiveLevel() : nullptr;
}

bool Game_Board::IsMouseOverPanel() const
{
    const Zadvizhka* panel = GetZadvizhka();
    return panel != nullptr && panel->mHovered && panel->IsFullyOpen();
}

bool Game_Board::IsDialogUnderMouse() const
{
    GameApp* app = GameApp::Instance();
    return app != nullptr
        && app->GetDialogManager().HitTest(static_cast<int>(mMouseX), static_cast<int>(mMouseY), true);
}

// Gathers the facts and leaves the ranking to ChooseCursor. Requests of an absent diary or level
// stay at -1, meaning none; the cursor is set just when it changes, and not at all while
// mCursorHeld is on.
void Game_Board::UpdateCursor()
{
    if (mCursorHeld)
        return;
    GameBoardRules::CursorFacts facts;
    facts.itemCarried = mBeltPackManager.GetTakenItem() != nullptr;
    facts.itemHovered = mBeltPackManager.GetHoveredItem() != nullptr;
    if (mDiary != nullptr && mDiary->IsShown())
        facts.diaryCursor = mDiary->GetCursor();
    facts.locationModal = mLocationBoard != nullptr && mLocationBoard->IsModal();
    facts.mouseOverOpenPanel = IsMouseOverPanel();
    facts.locationMissingOrPaused = mLocationBoard == nullptr || mLocationBoard->IsPaused();
    facts.dialogUnderMouse = IsDialogUnderMouse();
    if (Level_Board* level = ActiveLevel()) {
        facts.visualModeHidesCursor = level->mVisualMode && level->mVisualMode->HidesCursor();
        facts.levelCursor = level->GetCursorId();
    }
    const int cursor = GameBoardRules::ChooseCursor(facts);
    if (cursor != GetCursorType())
        SetCursorType(cursor);
}

int Game_Board::GetCursorType() const
{
    GameApp* app = GameApp::Instance();
    return app != nullptr ? app->GetCursorType() : 0;
}

void Game_Board::SetCursorType(int type)
{
    if (GameApp* app = GameApp::Instance())
        app->SetCursorType(type);
}

// Reacts to changes between steps, with mCarriedItemId as the memory: from empty to "key" the HUD
// buttons except the hint are disabled, the same id on the next step does nothing, and an empty
// hand brings the buttons back unless the tutorial question is open.
void Game_Board::UpdateTakenItem()
{
    const Tesk::BeltPackItemNodePtr carried = mBeltPackManager.GetTakenItem();
    const Tesk::BeltPackItemNodePtr hovered = mBeltPackManager.GetHoveredItem();
    if (carried == nullptr) {
        if (!mCarriedItemId.empty())
            DisableHudButtons(mTutorialAsked);
        mCarriedItemId.clear();
    } else {
        const std::string& id = carried->GetItemInfo().id;
        if (id != mCarriedItemId)
            DisableHudButtonsButHint();
        mCarriedItemId = id;
    }
    // -1 means no item; DrawHoveredObjectTooltip relies on it to stay quiet while something is
    // carried.
    mCarriedItemIndex = carried != nullptr ? carried->itemIndex : -1;
    mHoveredItemIndex = hovered != nullptr ? hovered->itemIndex : -1;
}

void Game_Board::FollowTutorialQuestion()
{
    const bool asked = mLocationBoard != nullptr && mLocationBoard->IsTutorialCloseDialogShown();
    if (asked == mTutorialAsked)
        return;
    mTutorialAsked = asked;
    DisableHudButtons(asked);
    // Closing the question has just enabled the buttons again, so the restriction of a carried
    // item is put back.
    if (!asked && !mCarriedItemId.empty())
        DisableHudButtonsButHint();
}

void Game_Board::DisableHudButtons(bool disable)
{
    if (mHud != nullptr && !mHud->IsPaused())
        mHud->DisableButtons(disable);
}

void Game_Board::DisableHudButtonsButHint()
{
    if (mHud != nullptr && !mHud->IsPaused())
        mHud->DisableButtonsButHint();
}

// A hovered belt-pack item wins over a hovered level object, and an item without a text shows
// nothing in its place. The developer switch first adds labels for the level's selectable objects
// and the packed items, so the normal tooltip lies above them.
void Game_Board::DrawTooltips(Graphics& g)
{
    Fw::Font* font = FindTooltipFont();
    if (Velk::gDeveloperMode.load() && DeveloperDisplay::gShowTooltips.load()) {
        if (Level_Board* level = mLocationBoard != nullptr ? mLocationBoard->GetCurrentLevel() : nullptr) {
            for (const GameObjectPtr& object : level->GetObjects()) {
                auto* selectable = dynamic_cast<Selectable*>(object.get());
                if (selectable == nullptr)
                    continue;
                std::string text;
                const Selectable::Position at = selectable->GetPos();
                selectable->GetTooltip(text, at.x, at.y);
                DrawTooltip(g, font, text, at.x, at.y);
            }
        }
        for (const auto& pack : mBeltPackManager.GetPacks()) {
            const auto& slots = pack->GetImpl().slots;
            for (std::size_t slot = 0; slot < slots.size(); ++slot) {
                const Tesk::BeltPackItemNodePtr node = pack->GetSlotNode(static_cast<int>(slot));
                if (node == nullptr || node->GetItemInfo().tooltip.empty())
                    continue;
                const Vector3 at = pack->GetSlotPosition(static_cast<int>(slot));
                DrawTooltip(g, font, node->GetItemInfo().tooltip, at.x, at.y);
            }
        }
    }
    const Tesk::BeltPackItemNodePtr hovered = mBeltPackManager.GetHoveredItem();
    if (hovered == nullptr) {
        DrawHoveredObjectTooltip(g, font);
        return;
    }
    if (hovered->GetItemInfo().tooltip.empty())
        return;
    Vector3 at {};
    for (const auto& pack : mBeltPackManager.GetPacks()) {
        // The item alone does not tell its place; the pack that hovers the same node gives the
        // slot.
        if (pack->GetHoveredNode() == hovered) {
            at = pack->GetSlotPosition(pack->GetImpl().hoveredSlot);
            break;
        }
    }
    DrawTooltip(g, font, hovered->GetItemInfo().tooltip, at.x, at.y);
}

void Game_Board::FollowHoveredObject(float seconds)
{
    Level_Board* level = ActiveLevel();
    Selectable* hovered = level != nullptr ? level->GetSelectionManager().GetHoveredIfEnabled() : nullptr;
    // Time adds up while the same object stays hovered and drops to 0 on a change: steps of 0.25 s
    // give 0, 0.25, 0.5, 0.75, so the 0.6 s delay is met on the fourth.
    mTooltipTime = hovered == mTooltipObject ? mTooltipTime + seconds : 0.0f;
    mTooltipObject = hovered;
}

void Game_Board::DrawHoveredObjectTooltip(Graphics& g, Fw::Font* font)
{
    Level_Board* level = ActiveLevel();
    if (level == nullptr || mCarriedItemIndex != -1 || mTooltipTime < kObjectTooltipDelay)
        return;
    if (level->mVisualMode && level->mVisualMode->HidesCursor())
        return;
    // mTooltipObject serves for comparison and is not dereferenced, as the object may be gone by
    // now; the pointer used is fetched anew.
    Selectable* hovered = level->GetSelectionManager().GetHoveredIfEnabled();
    if (hovered == nullptr || hovered != mTooltipObject)
        return;
    std::string text;
    const Fw::TPoint<float> pointer = level->GetPointer();
    hovered->GetTooltip(text, pointer.mX, pointer.mY);
    if (!text.empty())
        DrawTooltip(g, font, text, mMouseX + kObjectTooltipOffsetX, mMouseY + kObjectTooltipOffsetY);
}

Fw::Font* Game_Board::FindTooltipFont()
{
    // The flag is set before the search, so a missing font is looked for once and not on every
    // draw.
    if (!mTooltipFontSought) {
        mTooltipFontSought = true;
        mTooltipFont = FindInLevelFont("FONT_TOOLTIP", "The in-level tooltips");
    }
    return mTooltipFont;
}

// Outside Ruvo mode the answer is yes without a look at the diary, the album or a modal location.
bool Game_Board::IsLevelInFront() const
{
    if (!IsRuvoMode())
        return true;
    return !(mDiary != nullptr && mDiary->IsShown()) && !(mPhotoAlbum != nullptr && mPhotoAlbum->IsShown())
        && !(mLocationBoard != nullptr && mLocationBoard->IsModal());
}

TaskList* Game_Board::GetTaskList() const
{
    return mRuvoTaskList != nullptr ? mRuvoTaskList : mTaskList;
}

void Game_Board::ToggleChild(Fw::Widget* widget)
{
    if (widget == nullptr)
        return;
    if (widget->mParent != nullptr)
        widget->mParent->RemoveChild(widget);
    else
        AddChild(widget);
}

void Game_Board::ToggleDiary()
{
    // Without its file the diary would be an empty, partly dimmed screen that no click closes.
    if (mDiary != nullptr && mDiary->mParent == nullptr && !mDiary->IsAvailable()) {
        GameApp::ReportError(
            std::string("The diary is unavailable: ") + Diary::kFolder + "Diary.xml could not be read",
            false);
        return;
    }
    ToggleChild(mDiary);
}

void Game_Board::TogglePhotoAlbum()
{
    ToggleChild(mPhotoAlbum);
}

void Game_Board::OpenTaskListPage()
{
    if (mRuvoTaskList != nullptr)
        mRuvoTaskList->Show(true);
}

// Takes over a new panel, which the board later closes and hands on for deletion. It must not be
// the panel already shown, since that one is closed first.
void Game_Board::ShowObjectControl(DevelopObjectControl* panel)
{
    if (panel == nullptr)
        return;
    CloseObjectControl();
    mObjectControl = panel;
    AddChild(panel);
}

void Game_Board::CloseObjectControl()
{
    if (mObjectControl == nullptr)
        return;
    // The member is cleared before anything else, so a further call during the removal finds no
    // panel and the same one is not deleted twice.
    DevelopObjectControl* panel = std::exchange(mObjectControl, nullptr);
    if (panel->mParent != nullptr)
        panel->mParent->RemoveChild(panel);
    // The panel closes itself from its own mouse handler: the application deletes it once the
    // event is over.
    if (Fw::AppBase* app = Fw::AppBase::Instance())
        app->DeferDeleteWidget(panel);
    else
        delete panel;
}

void Game_Board::FillSkipPuzzleButton()
{
    Level_Board* level = ActiveLevel();
    if (level != nullptr && level->GetSkipButton() != nullptr)
        level->GetSkipButton()->Fill();
}

void Game_Board::FillHintButtons()
{
    if (mHud != nullptr) {
        if (CFillingButton* button = mHud->GetHintButton())
            button->Fill();
        if (Ruvo_HintButton* button = mHud->GetNodeHintButton()) {
            float fill = 0.0f;
            float fillTime = 0.0f;
            button->GetFill(fill, fillTime);
            // Both values are read, then the fill is set equal to the fill time, which makes the
            // button full.
            button->SetFill(fillTime, fillTime);
        }
    }
}

void Game_Board::ToggleBeltPackDeveloperWidget()
{
    if (!Velk::gDeveloperMode.load() || mBeltPackDeveloper == nullptr)
        return;
    // Shown means both a parent and a manager here; otherwise AddOnce adds the widget, and does
    // nothing if a parent is already set.
    if (mBeltPackDeveloper->mManager != nullptr && mBeltPackDeveloper->mParent != nullptr)
        mBeltPackDeveloper->mParent->RemoveChild(mBeltPackDeveloper);
    else
        AddOnce(*this, mBeltPackDeveloper);
}

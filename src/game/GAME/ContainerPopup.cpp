/*
 * Shows a framed close-up of game objects over a level and passes mouse input to them. The
 * constructor sizes the widget from its record plus half the frame's thickness, so input, drawing
 * and the close button all share one shift between widget and scene coordinates. Attaching the
 * widget runs the open reaction; detaching it runs the close reaction and then saves the game. The
 * close button does not detach anything itself: it sends an event, and the popup closes once its
 * owner removes it. A press is offered to the location first, and that answer also decides who
 * gets the drag and release after it.
 */
#include "game/GAME/ContainerPopup.h"

#include "game/App/GameApp.h"
#include "game/Dialogues/DialogManager.h"
#include "game/GAME/BoardSettings.h"
#include "game/GAME/LevelWidgetParts.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/ReactionExecution.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/PSButtonWidget.h"
#include "game/Misc/GameHelpers.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/scene/AlignedAnchor.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>

namespace {

// The order is fixed by use: the constructor picks pieces by index, with 0 to 3 for the left,
// right, top and bottom sides and 4 to 7 for the corners.
constexpr const char* kFrameIds[kBorderPartCount] = { "IMAGE_GUI_BORDER_CONT_L", "IMAGE_GUI_BORDER_CONT_R",
    "IMAGE_GUI_BORDER_CONT_T", "IMAGE_GUI_BORDER_CONT_B", "IMAGE_GUI_BORDER_CONT_LT",
    "IMAGE_GUI_BORDER_CONT_RT", "IMAGE_GUI_BORDER_CONT_LB", "IMAGE_GUI_BORDER_CONT_RB" };

// A missing image counts as 0 wide, so a frame with no images gives a border of 0.
int WidestOf(const BorderImages& images, std::initializer_list<int> parts)
{
    int widest = 0;
    for (int part : parts) {
        widest = std::max(widest, images[part] != nullptr ? images[part]->GetWidth() : 0);
    }
    return widest;
}

int TallestOf(const BorderImages& images, std::initializer_list<int> parts)
{
    int tallest = 0;
    for (int part : parts) {
        tallest = std::max(tallest, images[part] != nullptr ? images[part]->GetHeight() : 0);
    }
    return tallest;
}

} // namespace

Container::Container(ContainerInfo& record, const std::string& scopeName, LocationBoard* location)
    : mRecord(&record)
    , mLocation(location)
{
    // The names are rewritten in the record itself, so HasObject compares against qualified names
    // from here on.
    for (std::string& objectName : mRecord->objectNames) {
        QualifyName(objectName, scopeName);
    }
    // The references keep the images alive; the plain pointers beside them are what the measuring
    // and DrawBorder take.
    for (int part = 0; part < kBorderPartCount; ++part) {
        mFrameImageRefs[part] = FindImage(kFrameIds[part]);
        mFrameImages[part] = mFrameImageRefs[part].get();
    }
    mHasOffsets = ReadBorderFile("./images/gui/Border/Cont/Cont.xml", mFrameOffsets);
    // Half the thickest piece on each side, in the order left, top, right, bottom. Left pieces 40,
    // 36 and 36 wide give 20. With a right half of 20 too, a record at x 100 and 300 wide becomes
    // a widget at x 80 and 340 wide.
    mFrameHalves = { WidestOf(mFrameImages, { 0, 4, 6 }) / 2, TallestOf(mFrameImages, { 2, 4, 5 }) / 2,
        WidestOf(mFrameImages, { 1, 5, 7 }) / 2, TallestOf(mFrameImages, { 3, 6, 7 }) / 2 };
    const int left = mFrameHalves[0];
    const int top = mFrameHalves[1];
    SetBounds(mRecord->x - left, mRecord->y - top, mRecord->w + left + mFrameHalves[2],
        mRecord->h + top + mFrameHalves[3]);
    // Moves the scene in by the left and top halves, so that scene point (0, 0) falls on the
    // content's corner and not on the frame's.
    mSceneRoot = new Tesk::SGxPosition(mSceneGroup, static_cast<float>(left), static_cast<float>(top), 0.0f);

    const Velk::AppProps* props = GetAppProps();
    const std::string code = props != nullptr ? props->Get<std::string>("Cont_BtnClose_PosRel", "") : "";
    // The anchor is found within the content rectangle at origin (0, 0); left and top are added
    // when the button is placed, because a child widget is positioned from the outer corner.
    const Fw::TPoint<int> anchor = GetAlignedAnchor(AnchorOfCode(code), { 0, 0, mRecord->w, mRecord->h });
    const Fw::TPoint<int> offset = PropertyPoint("Cont_BtnClose_PosDxy");
    const Fw::ImagePtr closeImage = FindImage("IMAGE_BUTTON_CONT_CLOSE");
    mCloseButton = std::make_unique<PSButtonWidget>(kCloseButtonId, this, nullptr);
    mCloseButton->SetSound(PSButtonWidget::SoundOver, "SOUND_BTN_CONT_CLOSE_OVER");
    mCloseButton->SetSound(PSButtonWidget::SoundPress, "SOUND_BTN_CONT_CLOSE_PRESS");
    PlaceButton(*mCloseButton, closeImage, closeImage, static_cast<float>(anchor.mX + offset.mX + left),
        static_cast<float>(anchor.mY + offset.mY + top));
    AddChild(mCloseButton.get());

    // The reverse of the scene root's shift: mouse points arrive in widget pixels, while the
    // objects are laid out from the content's corner.
    mSelection.SetOffset(static_cast<float>(-left), static_cast<float>(-top));
}

Container::~Container()
{
    if (IsParentOf(mCloseButton.get())) {
        RemoveChild(mCloseButton.get());
    }
    // Objects are held through shared handles and can outlive the popup, so their pointer back to
    // it must be cleared.
    for (const GameObjectPtr& object : mObjects) {
        if (auto* pro = dynamic_cast<GameObjectPro*>(object.get())) {
            pro->SetContainer(nullptr);
        }
    }
    mSelection.Detach();
}

const std::string& Container::GetName() const
{
    return mRecord->name;
}

Fw::TRect<int> Container::GetContentRect() const
{
    return { mRecord->x, mRecord->y, mRecord->w, mRecord->h };
}

bool Container::HasObject(const std::string& name) const
{
    return std::find(mRecord->objectNames.begin(), mRecord->objectNames.end(), name)
        != mRecord->objectNames.end();
}

void Container::CheckAllDone()
{
    // Without a container object the pending flag stays set, so a later check can still report
    // once one is assigned.
    if (!mCheckPending || mContainerObject == nullptr) {
        return;
    }
    if (std::all_of(mObjects.begin(), mObjects.end(), [](const GameObjectPtr& o) { return o->IsDone(); })) {
        // Cleared before sending, so a check made while the event is being handled does not send a
        // second one.
        mCheckPending = false;
        Send(GameEvent_setDone(mContainerObject->GetNameCopy(), 0.0f));
    }
}

void Container::FinishObjects()
{
    // The local list keeps the objects alive and leaves mObjects empty, so a reaction that touches
    // mObjects cannot disturb these loops. All objects are detached before the first one is set
    // done.
    GameObjectList objects;
    objects.swap(mObjects);
    for (const GameObjectPtr& object : objects) {
        if (auto* pro = dynamic_cast<GameObjectPro*>(object.get())) {
            pro->SetContainer(nullptr);
        }
        mSelection.RemoveSelectable(object->GetName());
    }
    for (const GameObjectPtr& object : objects) {
        GameEvent_setDone done(object->GetNameCopy(), 0.0f);
        object->OnEvent(done);
    }
}

void Container::RunReaction(GameObjectProperties& reaction)
{
    RunContainerReaction(reaction, GetName());
}

void Container::OnAttachedToManager(Fw::WidgetManager* manager)
{
    mTime = 0;
    Tesk::SGxWidget<Fw::Widget>::OnAttachedToManager(manager);
    if (mOpen) {
        return;
    }
    // Set before the reaction runs, so IsOpen is already true for whatever it triggers; the test
    // above keeps a repeated attach from running it again.
    mOpen = true;
    RunReaction(mRecord->openReaction);
    if (mContainerObject != nullptr) {
        mContainerObject->HoldMouseLeave(true);
    }
}

void Container::OnDetachedFromManager(Fw::WidgetManager* manager)
{
    Tesk::SGxWidget<Fw::Widget>::OnDetachedFromManager(manager);
    if (!mOpen) {
        return;
    }
    mOpen = false;
    if (mContainerObject != nullptr) {
        mContainerObject->HoldMouseLeave(false);
    }
    // The close reaction comes before the save, so what it changes at once is part of the saved
    // state.
    RunReaction(mRecord->closeReaction);
    if (mLocation != nullptr && mLocation->mBoard != nullptr) {
        mLocation->mBoard->SaveGameState(0);
    }
}

void Container::ButtonDepress(int id)
{
    if (id != kCloseButtonId) {
        return;
    }
    if (GameApp* app = GameApp::Instance()) {
        app->GetDialogManager().EndDialogs(false);
    }
    Send(GameEvent_Container { mRecord->name, false, 0.0f });
}

void Container::MouseDown(int x, int y, int button, int clicks)
{
    // The hook takes board coordinates, the selection widget ones. The answer is kept because a
    // press taken by the hook must not reach the objects as a drag or release either.
    mHookTookLastDown = mLocation != nullptr && mLocation->MouseHook(x + mX, y + mY, button, clicks, 5);
    if (!mHookTookLastDown) {
        mSelection.PointAt(static_cast<float>(x), static_cast<float>(y));
        mSelection.MouseDown();
    }
}

void Container::MouseUp(int x, int y, int button, int)
{
    if (mHookTookLastDown) {
        return;
    }
    mLastReleaseX = -1;
    mLastReleaseY = -1;
    mSelection.PointAt(static_cast<float>(x), static_cast<float>(y));
    const bool handled = mSelection.MouseUp(static_cast<float>(x), static_cast<float>(y), button);
    // Sent whether or not an object took the release, with the outcome in the record. Coordinates
    // go back to board pixels: with the widget at x 80, a release at 30 is reported as 110.
    GameEvent_OnMouseUp record { x + mX, y + mY, button, handled };
    mMouseUp.Emit(record);
}

void Container::OnMouseDrag(int x, int y, int, int)
{
    if (!mHookTookLastDown) {
        mSelection.MouseDrag(static_cast<float>(x), static_cast<float>(y));
    }
}

void Container::OnMouseMove(int x, int y)
{
    mSelection.MouseMove(static_cast<float>(x), static_cast<float>(y));
}

void Container::MouseEnter()
{
    mSelection.SetEnabled(true);
}

void Container::MouseLeave()
{
    mSelection.Reset();
}

bool Container::IsOpaqueAt(int x, int y)
{
    const Fw::TRect<int> content(mRecord->x, mRecord->y, mRecord->w, mRecord->h);
    return content.Contains(x + mX, y + mY);
}

void Container::Advance(float units)
{
    mTime += units;
    mSelection.UpdateHover();
    Tesk::SGxWidget<Fw::Widget>::Advance(units);
}

void Container::Draw(Graphics& g)
{
    const Fw::TRect<int> content(mRecord->x - mX, mRecord->y - mY, mRecord->w, mRecord->h);
    {
        // Clipping is set on a copy, so objects are cut at the content's edge while the border,
        // drawn afterwards with g, can extend past it and cover that edge.
        Graphics clipped(g);
        clipped.ClipRect(content);
        DrawNodeTree(clipped, mSceneRoot.get());
    }
    DrawBorder(&g, mFrameImages, content, mHasOffsets ? &mFrameOffsets : nullptr);
}

/*
 * Keeps a strip of item slots in step with a location's working list and handles its drawing,
 * clicks, lock button and sliding. Advance drives it: hover first, then the events that have come
 * due, then the working list, merges and slot animations, and last the decision to slide in or
 * out. Input handlers mostly change the hand, the hover or timers in the shared Impl and the
 * widget, which the next Advance takes into account. Slot indexes shift when a slot is removed, so
 * removal goes through the widget's RemoveSlot, which corrects the hand and the hover.
 */
#include "game/Inventory/BeltPackWidget.h"

#include "game/GAME/GameEvents.h"
#include "game/GAME/HookInterface.h"
#include "game/InLevel/ImageAlphaHitTest.h"
#include "game/InLevel/WidgetResources.h"
#include "game/Inventory/BeltPackItemInfo.h"
#include "game/Inventory/BeltPackRecord.h"
#include "game/Inventory/BeltPackResources.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/scene/SGxVisitor.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/ButtonWidget.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdio>

namespace Tesk {

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// Seconds added to a slide before the pack may hide again (reveal, lock button).
constexpr float kSlideMargin = 0.2f;

// "GUI_BeltpackColor": red, green, blue and alpha as a text of four numbers 0..255; opaque black
// when absent or unreadable.
Tesk::Color CounterColour()
{
    const Velk::AppProps* props = GetAppProps();
    const std::string* text = props != nullptr ? props->Find<std::string>("GUI_BeltpackColor") : nullptr;
    int r = 0, g = 0, b = 0, a = 0;
    char rest = 0;
    // The trailing character must not be found: "10 20 30 255" gives 4 and is accepted, "10 20 30
    // 255 x" gives 5 and falls back to black.
    if (text == nullptr || std::sscanf(text->c_str(), "%d %d %d %d %c", &r, &g, &b, &a, &rest) != 4)
        return Tesk::Color::Black;
    // Out-of-range numbers are pulled in, so 300 becomes 255 and -5 becomes 0.
    const auto channel = [](int v) { return std::clamp(v, 0, 255); };
    return { channel(r), channel(g), channel(b), channel(a) };
}

// Shows a node to the visitor as the child of a temporary link. The link lives on the stack, so it
// takes a reference of its own: a counted pointer made and dropped during the visit must not bring
// the count to zero and delete it.
void VisitThroughLink(SGxVisitor& visitor, const SGxNodePtr& node)
{
    SGxLinkDummy dummy;
    dummy.AddRef();
    dummy.child = node;
    visitor.Visit(static_cast<SGxLink&>(dummy));
}

} // namespace

BeltPackWidget::Impl::Impl(const BeltPackGeometry& geometry)
    : ItemsSlots(geometry)
{
    // Read and cleared by the first Advance, which fills the slots at rest instead of letting each
    // item fly in.
    firstFill = true;
    appearParticles = FindBeltPackParticles("PS_BELTPACKITEMAPPEAR");
    finishParticles = FindBeltPackParticles("PS_BELTPACKITEMFINISH");
    mergedParticles = FindBeltPackParticles("PS_BELTPACKITEMMERGED");
}

void BeltPackWidget::Impl::ForEachChild(SGxVisitor& visitor)
{
    for (ItemSlot& slot : slots) {
        if (slot.total == 0)
            continue;
        for (ItemSlot::Anima* anima = slot.animations.get(); anima != nullptr; anima = anima->next.get()) {
            if (anima->itemNode)
                VisitThroughLink(visitor, anima->itemNode);
        }
    }
    VisitThroughLink(visitor, particleGroup);
}

bool BeltPackWidget::Impl::CheckMerge()
{
    // When the base class reports no merge, the hand and the hover stay as they are.
    if (!ItemsSlots::CheckMerge())
        return false;
    // This empties the hand directly on the slots, without the dropped sound that TakeSlot plays.
    if (IsSlot(takenSlot) && (slots[static_cast<std::size_t>(takenSlot)].flags & ItemSlot::Merging) != 0)
        SetTakenSlot(-1);
    if (IsSlot(hoveredSlot)
        && (slots[static_cast<std::size_t>(hoveredSlot)].flags & ItemSlot::Merging) != 0) {
        // The flag and the index describe the same hover and are cleared together.
        slots[static_cast<std::size_t>(hoveredSlot)].flags &= ~ItemSlot::Hovered;
        hoveredSlot = -1;
    }
    return true;
}

BeltPackWidget::BeltPackWidget(HookInterface* managerHook, int packNumber, const BeltPackGeometry& geometry)
    : mImpl(new Impl(geometry))
    , mManagerHook(managerHook)
    , mPackNumber(packNumber)
    , mNodesGeneration(GetBeltPackNodesGeneration())
{
}

BeltPackWidget::~BeltPackWidget()
{
    if (mLockButton != nullptr) {
        // The button is detached before it is deleted, so the child list does not keep a dangling
        // pointer.
        RemoveChild(mLockButton);
        delete mLockButton;
    }
    if (mParent != nullptr)
        mParent->RemoveChild(this);
    // The pack gives up its slots, and the item nodes they point to, before it releases the
    // generation of nodes it was built with.
    mImpl = nullptr;
    ReleaseBeltPackItemNodes(mNodesGeneration);
}

void BeltPackWidget::CreateLockButton(Fw::ImagePtr lockImage, Fw::ImagePtr unlockImage, Fw::TPoint<int> pos)
{
    mLockImage = std::move(lockImage);
    mUnlockImage = std::move(unlockImage);
    // Pack 2 gets the button id 42; ButtonDepress compares against the same sum.
    mLockButton = new Fw::ButtonWidget(mPackNumber + kLockButtonIdBase, this);
    mLockButton->mNormalImage = mLockImage;
    mLockButton->mOverImage = mLockImage;
    const int w = mLockImage ? mLockImage->GetWidth() : 0;
    const int h = mLockImage ? mLockImage->GetHeight() : 0;
    // Halves are whole numbers: a 31 wide image centred on x 100 starts at 85. Without a lock
    // image the button has no area and cannot be hit.
    mLockButton->SetBounds(pos.mX - w / 2, pos.mY - h / 2, w, h);
    AddChild(mLockButton);
}

void BeltPackWidget::SetAutoHide(bool on)
{
    mAutoHide = on;
    if (mLockButton != nullptr) {
        mLockButton->mNormalImage = on ? mUnlockImage : mLockImage;
        mLockButton->mOverImage = mLockButton->mNormalImage;
    }
}

void BeltPackWidget::SetBackImage(Fw::ImagePtr image, Fw::TPoint<int> offset)
{
    mBackImage = std::move(image);
    mBackOffset = offset;
}

Vector3 BeltPackWidget::GetSlotPosition(int slot) const
{
    if (!mImpl->IsSlot(slot))
        return {};
    return mImpl->GetRestingPlace(mImpl->slots[static_cast<std::size_t>(slot)]);
}

BeltPackItemNodePtr BeltPackWidget::GetSlotNode(int slot) const
{
    return mImpl->IsSlot(slot) ? mImpl->slots[static_cast<std::size_t>(slot)].itemNode : nullptr;
}

BeltPackItemNodePtr BeltPackWidget::GetTakenNode() const
{
    return GetSlotNode(mImpl->takenSlot);
}

BeltPackItemNodePtr BeltPackWidget::GetHoveredNode() const
{
    return GetSlotNode(mImpl->hoveredSlot);
}

// Present 3 and need 1 give "3", present 1 and need 4 give "1/4", and present 1 and need 1 give an
// empty text, for which GetCounters adds no counter.
std::string BeltPackWidget::CounterText(int present, int need)
{
    if (present <= 1 && need <= 1)
        return {};
    std::string text = std::to_string(present);
    if (need > 1)
        text += "/" + std::to_string(need);
    return text;
}

std::vector<BeltPackWidget::Counter> BeltPackWidget::GetCounters() const
{
    std::vector<Counter> counters;
    int counted = 0;
    // Only slots that hold units use up the number of shown places; empty ones are passed over
    // without being counted.
    for (std::size_t s = 0; s < mImpl->slots.size() && counted < mImpl->geometry.maxShowSlots; ++s) {
        const ItemSlot& slot = mImpl->slots[s];
        if (slot.total == 0)
            continue;
        ++counted;
        // A merging slot whose units have all left its place still counts as shown but gets no
        // counter.
        if ((slot.flags & ItemSlot::Merging) != 0 && slot.present == 0)
            continue;
        const std::string text = CounterText(slot.present, GetBeltPackItem(slot.item).count);
        if (!text.empty())
            counters.push_back({ static_cast<int>(s), text });
    }
    return counters;
}

void BeltPackWidget::Advance(float units)
{
    SGxWidget<CMovingWidget>::Advance(units);
    // Units are hundredths of a second, so 2 units make 0.02 seconds; the timers below count in
    // seconds.
    const float t = units * 0.01f;
    Impl& impl = *mImpl;

    const int hoveredBefore = impl.hoveredSlot;
    impl.UpdateHover();
    if (impl.hoveredSlot != hoveredBefore && impl.hoveredSlot != -1 && impl.hoveredSlot != impl.takenSlot)
        PlayBeltPackSound("SOUND_BELTPACK_APPLY_OVER");
    SendVirtualHover();

    for (GameEvent_BeltPack& event : mDelayedEvents)
        event.delay -= t;
    // Applying may queue nothing here (delays are only queued by ReceiveEvent), so a copy of the due
    // events keeps their order while the queue stays untouched.
    std::vector<GameEvent_BeltPack> due;
    for (const GameEvent_BeltPack& event : mDelayedEvents) {
        if (event.delay <= 0)
            due.push_back(event);
    }
    // Due events leave the queue before they are applied, so none is applied a second time on the
    // next Advance.
    std::erase_if(mDelayedEvents, [](const GameEvent_BeltPack& e) { return e.delay <= 0; });
    for (const GameEvent_BeltPack& event : due)
        ApplyEvent(event);

    // The flag is taken and cleared before the list is followed, so only the first pass counts as
    // the first fill.
    const bool firstFill = impl.firstFill;
    impl.firstFill = false;
    FollowWorkingList(ReadBeltPackLocationRecord(mLocationName), firstFill);

    impl.CheckMerge();
    impl.AdvanceSlots(t);

    const bool unitsOutside = std::any_of(impl.slots.begin(), impl.slots.end(),
        [](const ItemSlot& slot) { return slot.total != 0 && slot.present != slot.total; });
    // While a slot has units away from their place, say 2 present of 3, the timer is held at no
    // less than the hiding delay. Once all are back it runs down to 0, so the pack stays shown for
    // that delay afterwards.
    if (unitsOutside)
        mHoldOpen = std::max(mHoldOpen, mHidingDelay);
    else if (mHoldOpen != 0)
        mHoldOpen = std::max(0.0f, mHoldOpen - t);

    bool pointerOver = false;
    // The pointer is turned into pack coordinates by subtracting the pack's current position, so a
    // sliding pack is tested where it is now.
    if (mManager != nullptr)
        pointerOver = IsOpaqueAt(mManager->mPointerX - mX, mManager->mPointerY - mY);
    // The hold timer wins over everything; the forced hide only switches off the pointer and the
    // item in the hand as reasons to stay.
    const bool keepShown = mHoldOpen != 0 || (mForceHide == 0 && (pointerOver || HasTakenItem()));
    // A pack locked while it slid away (a quick second click on its lock) comes back: locked, it
    // stays shown, and neither the pointer nor a new item would bring it back.
    if (mAutoHide)
        StartMove(!keepShown);
    else if (GetState() == ToEnd || GetState() == AtEnd)
        StartMove(false);
    if (mForceHide != 0)
        mForceHide = std::max(0.0f, mForceHide - t);
}

// Walks the list and the slots side by side, since the slots keep the order of this pack's
// entries. For entries A, C and slots A, B, C, slot B is removed and C is then compared with the
// contents that moved into its place.
void BeltPackWidget::FollowWorkingList(const LocationRecord& record, bool firstFill)
{
    const std::vector<BeltPackItemEntry>& list = record.LiveBeltPackItems;
    std::vector<ItemSlot>& slots = mImpl->slots;
    std::size_t s = 0;
    std::size_t e = 0;
    while (e < list.size() && s < slots.size()) {
        const BeltPackItemEntry& entry = list[e];
        if (entry.pack != mPackNumber) {
            ++e;
            continue;
        }
        ItemSlot& slot = slots[s];
        if (entry.item != slot.item) {
            // Neither index moves on, because the same entry must now be tried against the
            // contents that follow.
            RemoveSlot(static_cast<int>(s));
            continue;
        }
        if (slot.total < entry.count) {
            // One appearance is started per pass, so a count that jumps by several units is caught
            // up over several passes.
            mImpl->StartAppear(slot);
        } else if (entry.count < slot.total && slot.present >= 1) {
            // One unit goes per pass, and only while one rests in the slot; with none present the
            // removal waits for a later pass.
            --slot.present;
            --slot.total;
        }
        ++s;
        ++e;
    }
    // The slots left over had no matching entry in the walk; one is dropped only if no entry of
    // any pack names its item.
    for (std::size_t k = s; k < slots.size();) {
        const int item = slots[k].item;
        if (std::none_of(
                list.begin(), list.end(), [item](const BeltPackItemEntry& x) { return x.item == item; }))
            RemoveSlot(static_cast<int>(k));
        else
            ++k;
    }
    // Entries may be added while new slots replay their animation events, so by index.
    for (; e < list.size(); ++e) {
        if (list[e].pack == mPackNumber)
            AppendSlot(list[e], firstFill);
    }
}

// Frees the hand and the hover before the slot goes. TakeSlot reads the item from the slot to play
// its dropped sound and restore its look, so it must run while the slot still holds it. With slot
// 4 in the hand, removing slot 2 makes it 3.
void BeltPackWidget::RemoveSlot(int slot)
{
    SetHoveredSlot(-1);
    Impl& impl = *mImpl;
    if (slot == impl.takenSlot)
        TakeSlot(-1);
    // The unit in the hand belongs to a later slot whose contents move one place down.
    if (impl.takenSlot > slot)
        --impl.takenSlot;
    impl.RemoveSlot(slot);
}

void BeltPackWidget::AppendSlot(const BeltPackItemEntry& entry, bool firstFill)
{
    // An index outside the item table gets no slot, since the table is read with it next.
    if (entry.item < 0 || entry.item >= static_cast<int>(GetBeltPackItems().size()))
        return;
    const BeltPackItemInfo& info = GetBeltPackItem(entry.item);
    ItemSlot& slot = mImpl->AppendSlot(entry.item, info.node);
    // On the first fill the whole stack is there at once, at its resting place. Later only one
    // unit starts to appear here, and FollowWorkingList brings the others.
    if (firstFill) {
        slot.present = entry.count;
        slot.total = entry.count;
        if (slot.itemNode)
            slot.itemNode->position = mImpl->GetRestingPlace(slot);
    } else {
        mImpl->StartAppear(slot);
    }
    // The id and the queue are copied, so the replay does not depend on anything ApplyEvent may
    // change. The replay gives a new slot the animations already remembered for its item in this
    // pack.
    const std::string id = info.id;
    const std::deque<GameEvent_BeltPack> remembered = mAnimationEvents;
    for (const GameEvent_BeltPack& event : remembered) {
        if (event.id == id && event.bp_number == mPackNumber)
            ApplyEvent(event);
    }
}

void BeltPackWidget::Draw(Graphics& g)
{
    Fw::Font* font = FindBeltPackFont();
    if (mBackImage)
        g.DrawImage(mBackImage.get(), mBackOffset.mX, mBackOffset.mY);
    if (Velk::gDeveloperMode.load() && GetDeveloperViewLevel() == 1) {
        g.SetColor(Tesk::Color(0, 0, 255, 255));
        g.DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
    DrawNodeTree(g, nullptr);
    // Without a font only the counters are left out; the background and the items are drawn
    // already.
    if (font == nullptr)
        return;
    g.SetFont(font);
    g.SetColor(CounterColour());
    for (const Counter& counter : GetCounters()) {
        const Vector3 at = mImpl->GetSlotPosition(counter.slot);
        const int width = font->StringWidth(counter.text.c_str(), static_cast<int>(counter.text.size()), 0);
        DrawString(g, counter.text.c_str(), at.x - static_cast<float>(width / 2),
            at.y + static_cast<float>(mImpl->geometry.slotWidth / 2));
    }
}

void BeltPackWidget::SetBounds(int x, int y, int w, int h)
{
    SGxWidget<CMovingWidget>::SetBounds(x, y, w, h);
    // The slots keep their own copy of the bounds, so every change of size or place must reach
    // them too.
    mImpl->SetGeometry(x, y, w, h);
}

void BeltPackWidget::MouseEnter()
{
    if (mManagerHook == nullptr || !mManagerHook->IsHoverBlocked(this))
        mImpl->mouseInside = true;
}

void BeltPackWidget::MouseLeave()
{
    mImpl->mouseInside = false;
}

void BeltPackWidget::OnMouseMove(int x, int y)
{
    mImpl->pointer = { static_cast<float>(x), static_cast<float>(y) };
}

void BeltPackWidget::MouseUp(int x, int y, int button, int clicks)
{
    // The hook takes screen coordinates and goes first; when it answers true, the pack does not
    // act on the click.
    if (mManagerHook != nullptr
        && mManagerHook->MouseHook(x + mX, y + mY, button, clicks, HookInterface::kBeltPacks))
        return;
    Impl& impl = *mImpl;
    // With an item in the hand, a click of any button only puts it back and takes nothing new.
    if (impl.takenSlot != -1) {
        TakeSlot(-1);
        impl.mouseInside = true;
        return;
    }
    if (!impl.IsSlot(impl.hoveredSlot))
        return;
    const ItemSlot& slot = impl.slots[static_cast<std::size_t>(impl.hoveredSlot)];
    if ((slot.flags & ItemSlot::Merging) != 0)
        return;
    const BeltPackItemInfo& info = GetBeltPackItem(slot.item);
    if (button == 0) {
        // An item linked to a level object passes the click on to that object and is not taken
        // into the hand.
        if (!info.link_game_obj.empty()) {
            Tesk::EmitGlobal(
                GameEvent_GenVirtEvent { "Beltpack", info.link_game_obj, GameEvent_GenVirtEvent::click });
            return;
        }
        // The slot is taken before the hover is cleared, because clearing sets hoveredSlot to -1.
        TakeSlot(impl.hoveredSlot);
        SetHoveredSlot(-1);
        return;
    }
    const Velk::AppProps* props = GetAppProps();
    if (Velk::gDeveloperMode.load() && props != nullptr
        && props->Get<bool>("RightClickKillBPObject", false)) {
        GameEvent_BeltPack die;
        die.action = GameEvent_BeltPack::die;
        die.id = info.id;
        die.bp_number = -1;
        ApplyEvent(die);
    }
}

bool BeltPackWidget::IsOpaqueAt(int x, int y)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return false;
    const int screenX = x + mX;
    const int screenY = y + mY;
    // A pack can lie partly off the screen: with mX at -50, x 30 is screen position -20 and does
    // not count as a hit.
    if (screenX < 0 || screenY < 0 || screenX >= kScreenWidth || screenY >= kScreenHeight)
        return false;
    // Without a background there is no mask, so the whole rectangle counts.
    if (!mBackImage)
        return true;
    return ImageAlphaHitTest(mBackImage.get(), { x, y }, 0);
}

void BeltPackWidget::ButtonDepress(int id)
{
    // The lock does not switch while an item is in the hand.
    if (id != mPackNumber + kLockButtonIdBase || HasTakenItem())
        return;
    SetAutoHide(!mAutoHide);
    // The pointer is still over the button just clicked and would keep the pack open, so it is
    // ignored for the slide and a margin: a slide of 0.5 seconds gives 0.7.
    if (mAutoHide)
        mForceHide = GetDuration() + kSlideMargin;
    else if (GetState() == ToEnd)
        // Locked as it slides away: it turns back at once, without a step further away first.
        StartMove(false);
}

void BeltPackWidget::AcceptScene(SGxVisitor& visitor)
{
    int shown = 0;
    for (const ItemSlot& slot : mImpl->slots) {
        // Each slot uses up a place here, also one with nothing present: with a maximum of 8, only
        // slots 0 to 7 are looked at.
        if (shown++ >= mImpl->geometry.maxShowSlots)
            break;
        if (slot.present >= 1)
            VisitThroughLink(visitor, slot.positionNode);
    }
}

} // namespace Tesk

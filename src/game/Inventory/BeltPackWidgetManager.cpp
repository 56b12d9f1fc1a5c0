/*
 * Builds the belt packs of a location from numbered properties and stands between them, the saved
 * record and the location's own hook. Setup first turns the saved contents into the live list,
 * then makes the packs, then replays the saved sub-group changes on the item nodes. While the
 * location is played, events are routed to packs by number and clicks are filtered before the
 * location's hook sees them. Saved entries that match no known item are kept in separate held
 * lists, and SaveState joins them to the live data again. SetupBeltPacks therefore has to run
 * before SaveState.
 */
#include "game/Inventory/BeltPackWidgetManager.h"

#include "game/App/GameErrors.h"
#include "game/Inventory/BeltPackItemInfo.h"
#include "game/Inventory/BeltPackRecord.h"
#include "game/Inventory/BeltPackResources.h"
#include "game/Inventory/GUICommon.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/TextUtils.h"

#include <algorithm>

namespace Tesk {

namespace {

// The property key of a pack: the first pack's as written, pack n's with n after "BP".
std::string PackKey(int number, const char* key)
{
    // Pack numbers start at 0, the keys at 1: number 0 with "Rect" gives "BP_Rect", number 1 gives
    // "BP2_Rect", and no key starts with "BP1_".
    return number == 0 ? std::string("BP_") + key : "BP" + std::to_string(number + 1) + "_" + key;
}

// The fallback also serves when there are no application properties at all.
template <class T> T PackProperty(int number, const char* key, const T& fallback)
{
    const Velk::AppProps* props = GetAppProps();
    return props != nullptr ? props->Get<T>(PackKey(number, key), fallback) : fallback;
}

int OrientationOf(const std::string& text)
{
    if (text == "RToL")
        return BeltPackGeometry::RToL;
    if (text == "TToB")
        return BeltPackGeometry::TToB;
    if (text == "BToT")
        return BeltPackGeometry::BToT;
    // Any other text, including an empty one from a missing property, means left to right.
    return BeltPackGeometry::LToR;
}

// The saved contents become the working list. Entries saved with their item ids follow the ids, so
// a reordered item file restores the right items. An entry whose item the file does not hold now
// (a damaged or shortened file) is held aside, reported, and written back by every save, so that it
// returns once the file is mended. Saves without ids are read by index.
void RestoreWorkingList(LocationRecord& record)
{
    // The three lists are rebuilt from the saved ones, so they must start empty, or a second
    // restore would double their entries.
    record.LiveBeltPackItems.clear();
    record.HeldBeltPackItems.clear();
    record.HeldBeltPackItemIds.clear();
    // Ids are matched to entries by position, so they count only when both lists have the same
    // length; otherwise every entry is read by its index.
    const bool haveIds = record.BeltPackItemIds.size() == record.BeltPackItems.size();
    std::string held;
    for (std::size_t i = 0; i < record.BeltPackItems.size(); ++i) {
        BeltPackItemEntry entry = record.BeltPackItems[i];
        const std::string id = haveIds ? record.BeltPackItemIds[i] : std::string();
        // An id that is not found turns the index into -1, which the range check below sends to
        // the held list. An empty id leaves the saved index in force.
        if (!id.empty())
            entry.item = FindBeltPackItemIndex(id);
        if (entry.item < 0 || entry.item >= static_cast<int>(GetBeltPackItems().size())) {
            // The saved entry is held, not the local copy, whose index may just have been
            // overwritten with -1.
            record.HeldBeltPackItems.push_back(record.BeltPackItems[i]);
            // An entry without an id is held with an empty one. This keeps the two held lists
            // equally long, and the next restore reads that entry by its index again.
            record.HeldBeltPackItemIds.push_back(id);
            held += (held.empty() ? "'" : ", '")
                + (id.empty() ? std::to_string(record.BeltPackItems[i].item) : id) + "'";
            continue;
        }
        // A count outside 1 to kMaxCount is clamped: 0 or -3 becomes 0 and the entry is dropped,
        // while a count above the maximum is cut to it. A dropped entry is not held, so the next
        // save no longer contains it.
        if (entry.count < 1 || entry.count > BeltPackItemEntry::kMaxCount) {
            const std::int32_t mended = std::clamp(entry.count, 0, BeltPackItemEntry::kMaxCount);
            GameErrors::ReportError("Belt pack of location '" + record.Name + "': the saved item '"
                    + GetBeltPackItem(entry.item).id + "' has " + std::to_string(entry.count) + " units; "
                    + (mended == 0 ? "it is dropped" : "it keeps " + std::to_string(mended)),
                false);
            if (mended == 0)
                continue;
            entry.count = mended;
        }
        record.LiveBeltPackItems.push_back(entry);
    }
    // One report names all the held items together, instead of one report for each.
    if (!held.empty())
        GameErrors::ReportError("Belt pack of location '" + record.Name + "': the saved items " + held
                + " are not in the item file: they stay in the saved game, out of the pack, until the file "
                  "holds them again",
            false);
}

} // namespace

BeltPackWidgetManager::BeltPackWidgetManager()
    : Fw::Widget(-1)
{
    Fw::Widget::SetBounds(0, 0, 1024, 768);
    Generator<GameEvent_BeltPack>::Instance().Subscribe(this, 0);
}

BeltPackWidgetManager::~BeltPackWidgetManager()
{
    // Events are cut off first, so that none is routed to the packs while they are being torn
    // down.
    UnsubscribeAll();
    if (mParent != nullptr)
        mParent->RemoveChild(this);
    ReleaseBeltPackItemNodes(mNodesGeneration);
    mPacks.clear();
}

// Reads the pack's properties, with defaults for missing ones, and then sets up the widget. Lock
// images, path, hiding delay and auto-hide are applied only to a pack with a hiding offset other
// than zero.
std::shared_ptr<BeltPackWidget> BeltPackWidgetManager::MakePack(int number)
{
    const Fw::TRect<int> rect = PackProperty(number, "Rect", Fw::TRect<int>());
    const Fw::TPoint<int> hidingOffset = PackProperty(number, "HidingOffset", Fw::TPoint<int>());
    BeltPackGeometry geometry;
    geometry.slotWidth = PackProperty(number, "SlotWidth", 60);
    geometry.slotZOrder = PackProperty(number, "SlotZOrder", -10.0f);
    geometry.maxShowSlots = PackProperty(number, "MaxShowSlots", 8);
    const Fw::TPoint<int> slotsOffset = PackProperty(number, "SlotsOffset", Fw::TPoint<int>());
    geometry.offsetX = slotsOffset.mX;
    geometry.offsetY = slotsOffset.mY;
    geometry.orientation = OrientationOf(PackProperty(number, "Orientation", std::string()));
    const std::string backId = PackProperty(number, "BackImageID", std::string());
    const Fw::TPoint<int> backOffset = PackProperty(number, "BackOffset", Fw::TPoint<int>());
    const bool slides = hidingOffset.mX != 0 || hidingOffset.mY != 0;
    float hidingTime = 0;
    float hidingDelay = 0;
    Fw::ImagePtr lockImage;
    Fw::ImagePtr unlockImage;
    Fw::TPoint<int> lockPos;
    if (slides) {
        hidingTime = PackProperty(number, "HidingTime", 0.0f);
        hidingDelay = PackProperty(number, "HidingDelay", 0.0f);
        lockImage = FindBeltPackImage(PackProperty(number, "BtnLockImageID", std::string()));
        unlockImage = FindBeltPackImage(PackProperty(number, "BtnUnlockImageID", std::string()));
        lockPos = PackProperty(number, "BtnLockPos", Fw::TPoint<int>());
        // One image is enough for the lock button: it then stands for both states. With neither
        // found, no button is created.
        if (!lockImage)
            lockImage = unlockImage;
        if (!unlockImage)
            unlockImage = lockImage;
    }
    const Fw::ImagePtr backImage = FindBeltPackImage(backId);
    const std::vector<int>& autoHideList = GetCurrentProfile().Progress.AutoHideBeltpacks;
    // A profile may hold fewer flags than there are packs; a pack beyond the end of the list
    // starts without auto-hide.
    const bool autoHide = number < static_cast<int>(autoHideList.size())
        && autoHideList[static_cast<std::size_t>(number)] != 0;

    auto pack = std::make_shared<BeltPackWidget>(this, number, geometry);
    pack->SetBounds(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
    // This also loads the pack's waiting events and kept animations from the record, picked by
    // pack number.
    pack->SetLocation(mLocationName);
    if (slides) {
        // The hiding offset is relative to the pack's rectangle: a pack at (100, 700) with offset
        // (0, 60) gets a path ending at (100, 760).
        pack->SetPath(
            { rect.mX, rect.mY }, { rect.mX + hidingOffset.mX, rect.mY + hidingOffset.mY }, hidingTime);
        if (lockImage)
            pack->CreateLockButton(lockImage, unlockImage, lockPos);
        pack->SetHidingDelay(hidingDelay);
        pack->SetAutoHide(autoHide);
    }
    if (backImage)
        pack->SetBackImage(backImage, backOffset);
    return pack;
}

void BeltPackWidgetManager::SetupBeltPacks(HookInterface* locationHook, const std::string& locationName)
{
    mNextHook = locationHook;
    mNodesGeneration = GetBeltPackNodesGeneration();
    // The hook's own location name wins; the argument is used when there is no hook or its name is
    // empty.
    mLocationName = locationHook != nullptr ? locationHook->GetLocationName() : locationName;
    if (mLocationName.empty())
        mLocationName = locationName;
    LocationRecord& record = GetBeltPackLocationRecord(mLocationName);
    RestoreWorkingList(record);

    const Velk::AppProps* props = GetAppProps();
    // Packs are numbered without gaps: the first number without a "Rect" property ends the loop,
    // so a "BP3_Rect" is not reached when "BP2_Rect" is missing.
    for (int number = 0; props != nullptr && props->Find<Fw::TRect<int>>(PackKey(number, "Rect")) != nullptr;
         ++number) {
        std::shared_ptr<BeltPackWidget> pack = MakePack(number);
        // The child link is made from a raw pointer; shared ownership stays in mPacks.
        AddChild(pack.get());
        mPacks.push_back(std::move(pack));
    }
    // Must follow the loop, since each change is checked against the number of packs and handed to
    // its pack.
    RestoreNodeChanges(record);
}

// Applies the saved sub-group changes to the item nodes. A change for an item index out of range
// is held for the next save; one for a pack that does not exist is skipped and not held.
void BeltPackWidgetManager::RestoreNodeChanges(LocationRecord& record)
{
    record.HeldBPINodeChanges.clear();
    for (const BeltPackNodeChange& change : record.BPINodeChanges) {
        if (change.BPItemID < 0 || change.BPItemID >= static_cast<int>(GetBeltPackItems().size())) {
            record.HeldBPINodeChanges.push_back(change);
            continue;
        }
        if (change.BPNumber < 0 || change.BPNumber >= static_cast<int>(mPacks.size()))
            continue;
        const BeltPackItemNodePtr& node = GetBeltPackItem(change.BPItemID).node;
        // The pack records a change only if it altered the node. A group already in the saved
        // state, or a path that is not found, adds no entry.
        if (node && GUICommon::ShowSGxGroup(node.get(), change.SubGroupID, change.Show != 0))
            mPacks[static_cast<std::size_t>(change.BPNumber)]->AddNodeChange(change);
    }
}

void BeltPackWidgetManager::OnEvent(GameEvent_BeltPack& event)
{
    if (mPacks.empty())
        return;
    // The number is written into the sender's event. An item that is not in the live list leaves
    // it at -1, and the range check at the end then drops the event.
    if (event.bp_number == -1) {
        if (event.action == GameEvent_BeltPack::born) {
            event.bp_number = 0;
        } else {
            const int item = FindBeltPackItemIndex(event.id);
            if (item != -1) {
                const std::vector<BeltPackItemEntry>& list
                    = ReadBeltPackLocationRecord(mLocationName).LiveBeltPackItems;
                const auto held = std::find_if(
                    list.begin(), list.end(), [item](const BeltPackItemEntry& e) { return e.item == item; });
                if (held != list.end())
                    event.bp_number = held->pack;
            }
        }
    }
    if (event.bp_number >= 0 && event.bp_number < static_cast<int>(mPacks.size()))
        mPacks[static_cast<std::size_t>(event.bp_number)]->ReceiveEvent(event);
}

// The order matters: the record's lists are refilled or emptied first, then each pack appends its
// own events and changes, and the held entries go last. Clearing any later would lose what the
// packs have written.
void BeltPackWidgetManager::SaveState()
{
    std::vector<int>& autoHide = GetCurrentProfileForWrite().Progress.AutoHideBeltpacks;
    // Copied before the list is cleared, because a pack that cannot slide takes its old flag from
    // here.
    const std::vector<int> savedAutoHide = autoHide;
    autoHide.clear();
    LocationRecord& record = GetBeltPackLocationRecord(mLocationName);
    record.BeltPackItems = record.LiveBeltPackItems;
    record.BeltPackItemIds.clear();
    // Ids are written in the order of the entries; the restore trusts them only if both lists end
    // up with the same length.
    for (const BeltPackItemEntry& entry : record.BeltPackItems)
        record.BeltPackItemIds.push_back(GetBeltPackItem(entry.item).id);
    record.GE_BeltPackItems.clear();
    record.BeltPackAnimas.clear();
    record.BPINodeChanges.clear();
    for (const std::shared_ptr<BeltPackWidget>& pack : mPacks) {
        // A pack that cannot slide has no lock the player could set (its placement is missing
        // from damaged properties): the flag saved for it stays until the properties are mended.
        const std::size_t number = autoHide.size();
        const bool keepSaved = pack->GetState() == CMovingWidget::NoPath && number < savedAutoHide.size();
        autoHide.push_back(keepSaved ? savedAutoHide[number] : (pack->IsAutoHide() ? 1 : 0));
        pack->SaveState();
    }
    // Held entries and their ids are appended in the same order, so each id still stands at the
    // position of its entry.
    record.BeltPackItems.insert(
        record.BeltPackItems.end(), record.HeldBeltPackItems.begin(), record.HeldBeltPackItems.end());
    record.BeltPackItemIds.insert(
        record.BeltPackItemIds.end(), record.HeldBeltPackItemIds.begin(), record.HeldBeltPackItemIds.end());
    record.BPINodeChanges.insert(
        record.BPINodeChanges.end(), record.HeldBPINodeChanges.begin(), record.HeldBPINodeChanges.end());
}

// Packs are asked in order and the first node found wins; null when no pack has one.
BeltPackItemNodePtr BeltPackWidgetManager::GetTakenItem() const
{
    for (const std::shared_ptr<BeltPackWidget>& pack : mPacks) {
        if (BeltPackItemNodePtr node = pack->GetTakenNode())
            return node;
    }
    return nullptr;
}

BeltPackItemNodePtr BeltPackWidgetManager::GetHoveredItem() const
{
    for (const std::shared_ptr<BeltPackWidget>& pack : mPacks) {
        if (BeltPackItemNodePtr node = pack->GetHoveredNode())
            return node;
    }
    return nullptr;
}

std::shared_ptr<BeltPackWidget> BeltPackWidgetManager::FindActivePack() const
{
    for (const std::shared_ptr<BeltPackWidget>& pack : mPacks) {
        if (pack->HasHoveredItem() || pack->HasTakenItem())
            return pack;
    }
    return nullptr;
}

void BeltPackWidgetManager::DropCarriedItems()
{
    for (const std::shared_ptr<BeltPackWidget>& pack : mPacks) {
        // Slot -1 stands for no slot: taking it puts the carried unit back.
        if (pack->HasTakenItem())
            pack->TakeSlot(-1);
    }
}

void BeltPackWidgetManager::AddSceneGroupsTo(SGxVecGroup& group) const
{
    for (const std::shared_ptr<BeltPackWidget>& pack : mPacks)
        group.AddChild(SGxNodePtr(&pack->GetImpl()));
}

bool BeltPackWidgetManager::SetDisabled(bool disabled)
{
    bool changed = false;
    // The call stands before the "or" so that every pack is switched, even after one has already
    // reported a change.
    for (const std::shared_ptr<BeltPackWidget>& pack : mPacks)
        changed = pack->SetDisabled(disabled) || changed;
    return changed;
}

bool BeltPackWidgetManager::IsOpaqueAt(int x, int y)
{
    return std::any_of(mPacks.begin(), mPacks.end(), [x, y](const std::shared_ptr<BeltPackWidget>& pack) {
        // A pack expects coordinates from its own corner: x 110 over a pack at 100 becomes 10.
        const Fw::TRect<int> rect = pack->GetRect();
        return pack->IsOpaqueAt(x - rect.mX, y - rect.mY);
    });
}

// Returns true when the asking pack must ignore the click. The popup check comes before the
// put-back, so a click ignored there leaves a carried unit in the hand.
bool BeltPackWidgetManager::MouseHook(int x, int y, int button, int clicks, int)
{
    const auto carrying = std::find_if(mPacks.begin(), mPacks.end(),
        [](const std::shared_ptr<BeltPackWidget>& pack) { return pack->HasTakenItem(); });
    // The third pack belongs to the popup levels: while one is open its clicks are ignored.
    if (mPacks.size() >= 3 && mPacks[2]->Contains(x, y) && mNextHook != nullptr
        && mNextHook->HasOpenPopupLevel())
        return true;
    // A click anywhere but in the carrying pack puts the carried unit back, and does nothing else.
    if (carrying != mPacks.end() && !(*carrying)->Contains(x, y)) {
        (*carrying)->TakeSlot(-1);
        return true;
    }
    // Without a location hook the click is taken here.
    return mNextHook == nullptr || mNextHook->MouseHook(x, y, button, clicks, kBeltPacks);
}

// While a unit is carried, hovering is blocked for every asker. Otherwise the location decides,
// and it is given this manager as the asker, not the original widget.
bool BeltPackWidgetManager::IsHoverBlocked(const Fw::Widget*) const
{
    const bool carrying = std::any_of(mPacks.begin(), mPacks.end(),
        [](const std::shared_ptr<BeltPackWidget>& pack) { return pack->HasTakenItem(); });
    if (carrying)
        return true;
    return mNextHook != nullptr && mNextHook->IsHoverBlocked(this);
}

} // namespace Tesk

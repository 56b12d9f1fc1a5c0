// Taking a unit of a belt pack into the hand and putting it back, the hover of the pack's slots,
// and the sounds of the items.

#include "game/App/GameApp.h"
#include "game/App/ScreenNotes.h"
#include "game/GAME/GameEvents.h"
#include "game/Inventory/BeltPackItemInfo.h"
#include "game/Inventory/BeltPackResources.h"
#include "game/Inventory/BeltPackWidget.h"
#include "game/Inventory/GUICommon.h"
#include "velk/framework/resources/ResourceManager.h"
#include "velk/framework/sound/SoundManager.h"

namespace Tesk {

namespace {

// Gives -1 for no slot, so that the callers can compare items before and after a change, not slot
// indexes.
int SlotItem(const ItemsSlots& slots, int slot)
{
    return slots.IsSlot(slot) ? slots.slots[static_cast<std::size_t>(slot)].item : -1;
}

// The item node shows its "Selected" look while in the hand and its "Normal" look otherwise; the
// "animas/Selected" animation plays forwards on taking and backwards on putting back.
void ShowSelected(const BeltPackItemNodePtr& node, bool selected)
{
    if (!node)
        return;
    GUICommon::ShowSGxGroup(node.get(), "Selected", selected);
    GUICommon::ShowSGxGroup(node.get(), "Normal", !selected);
    PlayNodeAnima(node.get(), "animas/Selected", selected ? 1.0f : -1.0f);
}

} // namespace

// Plays the sound and changes the look only when the item in the hand really changes, so emptying
// an empty hand is silent.
void BeltPackWidget::TakeSlot(int slot)
{
    Impl& impl = *mImpl;
    const int before = SlotItem(impl, impl.takenSlot);
    impl.SetTakenSlot(slot);
    // The result is read back and not assumed to be the requested slot. If the hand ends up empty
    // although a slot was asked for, neither branch below runs.
    const int now = SlotItem(impl, impl.takenSlot);
    if (now == before)
        return;
    if (now != -1) {
        const BeltPackItemInfo& info = GetBeltPackItem(now);
        PlayItemSound("SOUND_BELTPACK_APPLY_TAKEN", info.sound_taken);
        ShowSelected(info.node, true);
        NoteScreen("Belt pack: \"" + info.id + "\" taken into the hand");
    } else if (slot == -1) {
        const BeltPackItemInfo& info = GetBeltPackItem(before);
        PlayItemSound("SOUND_BELTPACK_APPLY_DROPPED", info.sound_dropped);
        ShowSelected(info.node, false);
        NoteScreen("Belt pack: the hand lets go of \"" + info.id + "\"");
    }
}

void BeltPackWidget::SetHoveredSlot(int slot)
{
    Impl& impl = *mImpl;
    // These items are read before the hover moves, so the sound can be decided by comparing them
    // with the new one.
    const int taken = SlotItem(impl, impl.takenSlot);
    const int hoveredBefore = SlotItem(impl, impl.hoveredSlot);
    const int target = impl.IsSlot(slot) ? slot : -1;
    if (target != impl.hoveredSlot) {
        // The flag of the old slot is cleared and that of the new one set together with the index,
        // so at most one slot is marked by this change.
        if (impl.IsSlot(impl.hoveredSlot))
            impl.slots[static_cast<std::size_t>(impl.hoveredSlot)].flags &= ~ItemSlot::Hovered;
        if (target != -1)
            impl.slots[static_cast<std::size_t>(target)].flags |= ItemSlot::Hovered;
        impl.hoveredSlot = target;
    }
    const int hovered = SlotItem(impl, impl.hoveredSlot);
    if (hovered != -1 && hovered != hoveredBefore && hovered != taken)
        PlayBeltPackSound("SOUND_BELTPACK_APPLY_OVER");
}

// Compares the hovered item with the one last told, so a slot whose index shifts under the same
// item sends nothing. Going from linked item 3 to linked item 5 sends a leave for 3 and then an
// enter for 5.
void BeltPackWidget::SendVirtualHover()
{
    const int hovered = SlotItem(*mImpl, mImpl->hoveredSlot);
    if (hovered == mEnteredItem)
        return;
    // The leave of the item the pointer was over goes before the enter of the new one.
    if (mEnteredItem >= 0 && mEnteredItem < static_cast<int>(GetBeltPackItems().size())) {
        const std::string& linked = GetBeltPackItem(mEnteredItem).link_game_obj;
        if (!linked.empty())
            EmitGlobal(GameEvent_GenVirtEvent { "Beltpack", linked, GameEvent_GenVirtEvent::leave });
    }
    // Items without a linked object are remembered too; otherwise leaving a linked item for one of
    // them would send the leave again on each Advance.
    mEnteredItem = hovered;
    if (hovered != -1) {
        const std::string& linked = GetBeltPackItem(hovered).link_game_obj;
        if (!linked.empty())
            EmitGlobal(GameEvent_GenVirtEvent { "Beltpack", linked, GameEvent_GenVirtEvent::enter });
    }
}

void BeltPackWidget::PlayItemSound(const std::string& resourceId, const std::string& fileName)
{
    // This comes first, so the silent name also keeps the fallback resource from playing.
    if (fileName == "NO")
        return;
    GameApp* app = GameApp::Instance();
    if (app == nullptr)
        return;
    Fw::SoundSourcePtr sound;
    if (!fileName.empty()) {
        if (Fw::SoundManager* sounds = Fw::SoundManager::Instance())
            sound = sounds->GetSound("./sounds/" + fileName);
    }
    // Reached with no sound yet, either because the file name is empty or because the file gave
    // none.
    if (!sound && !resourceId.empty()) {
        if (Fw::ResourceManager* resources = app->GetResourceManager())
            sound = resources->GetSound(resourceId);
    }
    if (sound)
        app->PlaySound(sound.get(), 0.0f, false, true, true);
}

} // namespace Tesk

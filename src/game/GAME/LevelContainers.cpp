// A level's container popups: building them, placing objects in them, opening and closing them,
// and removing the ones that were asked to go.

#include "game/GAME/Level_Board.h"

#include "game/GAME/ContainerPopup.h"
#include "game/GAME/Level_Cursor.h"
#include "game/GAME/LocationBoard.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Hints/Hint.h"
#include "game/Hints/Tupac.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/WidgetResources.h"
#include "game/Misc/GameHelpers.h"
#include "game/Profile/LevelRecord.h"
#include "game/Profile/ProfileManager.h"

#include <algorithm>

namespace {

// A name is listed once.
void AddDestroyedContainer(std::vector<std::string>& destroyed, const std::string& name)
{
    if (std::find(destroyed.begin(), destroyed.end(), name) == destroyed.end()) {
        destroyed.push_back(name);
    }
}

} // namespace

// Makes a popup for each configured container whose name is not in the record's DestroyConts list,
// so a container removed by UpdateContainers does not come back when the level is built again.
// Without a profile manager the list stays empty and all of them are built.
void Level_Board::BuildContainers()
{
    std::vector<std::string> destroyed;
    if (GetProfileManager() != nullptr) {
        destroyed = GetRecordForWrite().DestroyConts;
    }
    // Null as soon as one link from location to board to cursor is missing; the containers are
    // then built without being attached to a hand.
    Selected_Obj* hand
        = mLocation != nullptr && mLocation->mBoard != nullptr && mLocation->mBoard->mCursor != nullptr
        ? &mLocation->mBoard->mCursor->GetSelectedObj()
        : nullptr;
    for (ContainerInfo& info : mSettings.containers) {
        if (std::find(destroyed.begin(), destroyed.end(), info.name) != destroyed.end()) {
            // IsContainerObjectName searches the settings for qualified names, so the object names
            // of a skipped container have to be qualified here, or its objects would no longer be
            // recognised.
            for (std::string& objectName : info.objectNames) {
                QualifyName(objectName, mName);
            }
            continue;
        }
        auto& container = mContainers.emplace_back(std::make_unique<Container>(info, mName, mLocation));
        if (hand != nullptr) {
            container->GetSelectionManager().AttachToHand(hand);
        }
        container->GetSelectionManager().SetName(info.name);
        container->mMouseUp.Subscribe(this, 0);
        // Offers the new container to the objects already in mObjects, so an object added after
        // this loop is not asked.
        for (const GameObjectPtr& object : mObjects) {
            if (GameObjectPro* pro = AsPro(*object)) {
                pro->ClaimContainerOpener(*container);
            }
        }
    }
}

// Moves the object into the first container that lists its name. False means that no built
// container lists it, and the object is left untouched. An object that is not a GameObjectPro is
// still attached and kept, but never becomes selectable.
bool Level_Board::PlaceInContainer(GameObject& object)
{
    const auto found = std::find_if(mContainers.begin(), mContainers.end(),
        [&](const std::unique_ptr<Container>& c) { return c->HasObject(object.GetName()); });
    if (found == mContainers.end()) {
        return false;
    }
    Container& container = **found;
    GameObjectPro* pro = AsPro(object);
    if (pro != nullptr) {
        container.GetSelectionManager().AddSelectable(pro);
        pro->SetContainer(&container);
    }
    object.AttachToGroup(container.GetNode());
    container.mCheckPending = true;
    container.mObjects.emplace_back(&object);
    return true;
}

bool Level_Board::AttachNodeToContainer(const std::string& name, const Tesk::SGxNodePtr& node)
{
    const std::string qualified = QualifiedName(name);
    for (const std::unique_ptr<Container>& container : mContainers) {
        if (container->HasObject(qualified)) {
            container->GetNode()->AddChild(node);
            return true;
        }
    }
    return false;
}

// Asks the settings rather than mContainers, so the answer stays true for the objects of a
// destroyed container. For such an object PlaceInContainer returns false.
bool Level_Board::IsContainerObjectName(const std::string& name) const
{
    const std::string qualified = QualifiedName(name);
    return std::any_of(mSettings.containers.begin(), mSettings.containers.end(), [&](const ContainerInfo& c) {
        return std::find(c.objectNames.begin(), c.objectNames.end(), qualified) != c.objectNames.end();
    });
}

// The name is compared as given, without qualifying it. The container stays owned by mContainers,
// so the pointer must not be kept past the UpdateContainers call that erases it.
Container* Level_Board::FindContainer(const std::string& name) const
{
    const auto found = std::find_if(mContainers.begin(), mContainers.end(),
        [&](const std::unique_ptr<Container>& c) { return c->HasName(name); });
    return found != mContainers.end() ? found->get() : nullptr;
}

// A request that changes nothing returns early, with no sound and with a running hint or tip left
// alone. Opening is refused if the popup has any parent, closing if its parent is not this level.
// Only a real change reaches the end, where hint and tip are stopped.
void Level_Board::ShowContainer(Container& container, bool open)
{
    if (open) {
        if (container.mParent != nullptr) {
            return;
        }
        AddChild(&container);
        PlayWidgetSound(FindWidgetSound("SOUND_CONTAINER_OPEN").get());
    } else {
        if (!IsParentOf(&container)) {
            return;
        }
        RemoveChild(&container);
        MouseEnter();
        PlayWidgetSound(FindWidgetSound("SOUND_CONTAINER_CLOSE").get());
    }
    if (mHint) {
        mHint->Stop();
    }
    if (mTupac) {
        mTupac->Stop();
    }
}

void Level_Board::SetContainerOpen(const std::string& name, bool open)
{
    if (Container* container = FindContainer(name)) {
        ShowContainer(*container, open);
    }
}

void Level_Board::CloseAllContainers(bool immediate)
{
    for (std::size_t i = 0; i < mContainers.size(); ++i) {
        Container& container = *mContainers[i];
        // A popup whose Close reaction is running as it leaves the screen (a save from there
        // ends up here) is taken out by its level once it has left: not while the screen walks
        // its level's children.
        const bool leaving = container.mManager != nullptr && !container.IsOpen();
        if (!IsParentOf(&container) || leaving) {
            continue;
        }
        // The immediate way goes round ShowContainer: no closing sound, no MouseEnter, and hint
        // and tip keep running.
        if (immediate) {
            RemoveChild(&container);
        } else {
            ShowContainer(container, false);
        }
    }
}

// An unknown name is dropped before anything is queued. A delay of 0 or less acts at once; a delay
// of 5, say, puts a copy of the event in mPendingContainers.
void Level_Board::OnEvent(GameEvent_Container& event)
{
    if (FindContainer(event.name) == nullptr) {
        return;
    }
    if (event.delay <= 0) {
        SetContainerOpen(event.name, event.open);
    } else {
        mPendingContainers.push_back(event);
    }
}

// Erases containers that asked to be destroyed, but not while they are open: those go on getting
// CheckAllDone until a later call finds them closed. The index advances only for a container that
// stays, because erasing moves the next one into the same place.
void Level_Board::UpdateContainers()
{
    for (std::size_t i = 0; i < mContainers.size();) {
        Container& container = *mContainers[i];
        if (!container.mDestroyRequested || container.IsOpen()) {
            container.CheckAllDone();
            ++i;
            continue;
        }
        if (GetProfileManager() != nullptr) {
            // This entry is what makes BuildContainers skip the container next time.
            AddDestroyedContainer(GetRecordForWrite().DestroyConts, container.GetName());
        }
        container.FinishObjects();
        // Drops the animations listed by this container that have no parent and are not owned by
        // an object. It has to come before the erase below, which destroys the container that the
        // lambda refers to.
        mAnimas.remove_if([this, &container](const BoardAnimaPtr& anima) {
            return anima->GetParent() == nullptr && !anima->mOwnedByObject
                && container.HasObject(QualifiedName(anima->GetInfo().name));
        });
        mContainers.erase(mContainers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

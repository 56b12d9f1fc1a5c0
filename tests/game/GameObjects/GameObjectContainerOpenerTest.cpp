/*
 * Checks which object a popup container remembers as its opener. ClaimContainerOpener searches the
 * container actions of the object's mouse click for one that opens this container and, if it finds
 * one, stores the object in mContainerObject. Actions that close it, name another container or
 * belong to a state do not count.
 */
#include "game/GameObjects/GameObjectPro.h"

#include "support/GameObjectFixtures.h"
#include "support/TestContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ProPtr = boost::intrusive_ptr<GameObjectPro>;

GameEvent_Container Action(const std::string& name, bool open)
{
    return { name, open, 0.0f };
}

TEST(GameObjectContainerOpenerTest, OnlyAClickThatOpensThePopupClaimsIt)
{
    struct Case {
        const char* what;
        std::vector<GameEvent_Container> click; // the SetContainer actions of its MouseClick
        std::vector<GameEvent_Container> state; // those of its first state
        bool claims;
    };
    const Case cases[] = {
        { "click opens it", { Action("study.shelf", true) }, {}, true },
        { "opens another first, then it", { Action("study.box", true), Action("study.shelf", true) }, {},
            true },
        { "click closes it", { Action("study.shelf", false) }, {}, false },
        { "click opens another", { Action("study.box", true) }, {}, false },
        { "only a state opens it", {}, { Action("study.shelf", true) }, false },
        { "no actions", {}, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProPtr door = TestSupport::MakeObject<GameObjectPro>("study.shelf_door", { "closed" });
        door->GetInfo().mouseClick.mContainers = c.click;
        door->GetInfo().states[0]->mContainers = c.state;
        // A new container for each case starts without an opener, so a null pointer afterwards
        // means that nothing was claimed.
        TestSupport::TestContainer shelf("study.shelf");
        door->ClaimContainerOpener(shelf);
        EXPECT_EQ(shelf.mContainerObject, c.claims ? door.get() : nullptr);
    }
}

TEST(GameObjectContainerOpenerTest, AnObjectThatDoesNotOpenThePopupLeavesItsOpener)
{
    const ProPtr door = TestSupport::MakeObject<GameObjectPro>("study.shelf_door", { "closed" });
    door->GetInfo().mouseClick.mContainers = { Action("study.shelf", true) };
    const ProPtr lamp = TestSupport::MakeObject<GameObjectPro>("study.lamp", { "lit" });
    TestSupport::TestContainer shelf("study.shelf");
    door->ClaimContainerOpener(shelf);
    // The lamp is asked last and finds no match, which must leave the pointer at the door instead
    // of clearing it.
    lamp->ClaimContainerOpener(shelf);
    EXPECT_EQ(shelf.mContainerObject, door.get());
}

} // namespace

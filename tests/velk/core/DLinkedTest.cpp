/*
 * Exercises a circular list whose elements carry their own links, with a bare DLinkedBase serving
 * as the head. A node in no list points at itself, and so does the head of an empty list.
 * Inserting a node takes it out of the ring it was in, and destroying an element unlinks it. The
 * checks walk a ring from its head until they come round to it again, and compare the order found.
 */
#include "velk/core/DLinked.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using Tesk::DLinked;
using Tesk::DLinkedBase;

// The base puts the links inside the object, and its FromNode leads from a link back to the Item.
struct Item : DLinked<Item> {
    explicit Item(char name)
        : name(name)
    {
    }
    char name;
};

// The names of a list front to back; "broken" when the prev links do not mirror the next links.
std::string Read(DLinkedBase& head)
{
    std::string forward;
    // The head has no Item around it, so the walk has to stop before converting it.
    for (DLinkedBase* node = head.next; node != &head; node = node->next)
        forward += DLinked<Item>::FromNode(node)->name;
    std::string backward;
    for (DLinkedBase* node = head.prev; node != &head; node = node->prev)
        backward.insert(backward.begin(), DLinked<Item>::FromNode(node)->name);
    return forward == backward ? forward : "broken";
}

// Lists one = a b c, two = x y, three empty; z belongs to no list.
struct Lists {
    Lists()
    {
        // The node before the head is the last of the ring, so inserting there appends and gives
        // a, b, c.
        for (Item* item : { &a, &b, &c })
            one.InsertBefore(*item);
        for (Item* item : { &x, &y })
            two.InsertBefore(*item);
    }

    // The heads are declared before the items, so the items are destroyed first and unlink
    // themselves while the heads still exist.
    DLinkedBase one, two, three;
    Item a { 'a' }, b { 'b' }, c { 'c' }, x { 'x' }, y { 'y' }, z { 'z' };
};

// The strings are the contents expected after operation has run on newly built Lists.
struct RingCase {
    const char* name;
    std::function<void(Lists&)> operation;
    std::string one, two, three;
};

TEST(DLinkedTest, RingOperations)
{
    const RingCase cases[] = {
        { "InsertBefore on a head appends and takes from the other list",
            [](Lists& l) { l.one.InsertBefore(l.x); }, "abcx", "y", "" },
        { "InsertAfter on a head puts at the front", [](Lists& l) { l.one.InsertAfter(l.y); }, "yabc", "x",
            "" },
        { "InsertBefore an element", [](Lists& l) { l.b.InsertBefore(l.z); }, "azbc", "xy", "" },
        { "InsertAfter moves within one list", [](Lists& l) { l.a.InsertAfter(l.c); }, "acb", "xy", "" },
        { "Unlink joins the neighbours", [](Lists& l) { l.b.Unlink(); }, "ac", "xy", "" },
        { "Unlink of a node in no ring", [](Lists& l) { l.z.Unlink(); }, "abc", "xy", "" },
        { "Unlink twice", [](Lists& l) { l.a.Unlink(), l.a.Unlink(); }, "bc", "xy", "" },
        { "Swap with an empty head", [](Lists& l) { l.one.Swap(l.three); }, "", "xy", "abc" },
        { "Swap of an empty head", [](Lists& l) { l.three.Swap(l.two); }, "abc", "", "xy" },
        { "Swap of two lists", [](Lists& l) { l.one.Swap(l.two); }, "xy", "abc", "" },
        { "SpliceBefore a head, then unlinking the chain head",
            [](Lists& l) {
                // The whole ring of two goes in, its head included, giving a b c, the head of two,
                // x y. That head has to be unlinked before Read converts the nodes, since it is no
                // Item.
                l.one.SpliceBefore(l.two);
                l.two.Unlink();
            },
            "abcxy", "", "" },
        { "SpliceBefore an element with a lone node", [](Lists& l) { l.b.SpliceBefore(l.z); }, "azbc", "xy",
            "" },
        { "SpliceBefore an empty head",
            [](Lists& l) {
                // An empty head is a ring of one node, so the splice adds just that head and
                // Unlink takes it out again.
                l.one.SpliceBefore(l.three);
                l.three.Unlink();
            },
            "abc", "xy", "" },
    };
    for (const RingCase& ringCase : cases) {
        SCOPED_TRACE(ringCase.name);
        Lists lists;
        ringCase.operation(lists);
        EXPECT_EQ(Read(lists.one), ringCase.one);
        EXPECT_EQ(Read(lists.two), ringCase.two);
        EXPECT_EQ(Read(lists.three), ringCase.three);
        const std::string listed = ringCase.one + ringCase.two + ringCase.three;
        // An item named in none of the expected strings must point at itself, or a stale link
        // would still lead into a ring it has left. After b is unlinked, for example, this checks
        // b and z.
        for (Item* item : { &lists.a, &lists.b, &lists.c, &lists.x, &lists.y, &lists.z }) {
            if (listed.find(item->name) == std::string::npos) {
                EXPECT_EQ(item->next, item) << item->name;
                EXPECT_EQ(item->prev, item) << item->name;
            }
        }
    }
}

TEST(DLinkedTest, ConstructedLinkedBeforeOrAfter)
{
    DLinkedBase head;
    // Traced from the head, the ring grows from second, to first second, to first middle second.
    DLinkedBase second(DLinkedBase::Where::Before, head);
    DLinkedBase first(DLinkedBase::Where::After, head);
    DLinkedBase middle(DLinkedBase::Where::Before, second);
    const DLinkedBase* const forward[] = { &first, &middle, &second, &head };
    const DLinkedBase* node = &head;
    for (const DLinkedBase* expected : forward) {
        EXPECT_EQ(node->next, expected);
        EXPECT_EQ(node->next->prev, node);
        node = node->next;
    }
}

TEST(DLinkedTest, DestroyedElementLeavesItsList)
{
    Lists lists;
    {
        // Goes out of scope while still linked between b and c, so its destructor has to join
        // those two again.
        Item temporary('t');
        lists.b.InsertAfter(temporary);
        EXPECT_EQ(Read(lists.one), "abtc");
    }
    EXPECT_EQ(Read(lists.one), "abc");
    // Copying must not copy the links: the new item starts alone and the ring of a stays as it
    // was.
    auto copy = std::make_unique<Item>(lists.a);
    EXPECT_EQ(copy->next, copy.get());
    EXPECT_EQ(Read(lists.one), "abc");
}

// One object in two lists at once through its two bases.
struct Twice : DLinked<Twice, 0>, DLinked<Twice, 1> {
    explicit Twice(char name)
        : name(name)
    {
    }
    char name;
};

// second tells which base the nodes of this ring belong to. The two bases lie at different offsets
// in Twice, so converting through the wrong one would give a wrong address.
std::string ReadTwice(DLinkedBase& head, bool second)
{
    std::string names;
    for (DLinkedBase* node = head.next; node != &head; node = node->next)
        names += second ? DLinked<Twice, 1>::FromNode(node)->name : DLinked<Twice, 0>::FromNode(node)->name;
    return names;
}

TEST(DLinkedTest, TwoBasesSitInTwoListsAtOnce)
{
    Twice p('p'), q('q');
    DLinkedBase control, queue;
    // NodeOf names the base to use; passing p itself would be ambiguous, as it contains two
    // DLinkedBase parts.
    control.InsertBefore(DLinked<Twice, 0>::NodeOf(p));
    control.InsertBefore(DLinked<Twice, 0>::NodeOf(q));
    queue.InsertBefore(DLinked<Twice, 1>::NodeOf(q));
    queue.InsertBefore(DLinked<Twice, 1>::NodeOf(p));
    EXPECT_EQ(ReadTwice(control, false), "pq");
    EXPECT_EQ(ReadTwice(queue, true), "qp");
    // Undoes only the links of the second base, so q leaves queue but keeps its place in control.
    DLinked<Twice, 1>::NodeOf(q).Unlink();
    EXPECT_EQ(ReadTwice(control, false), "pq");
    EXPECT_EQ(ReadTwice(queue, true), "p");
}

} // namespace

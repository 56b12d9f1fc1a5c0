/*
 * Walks small scene trees with visitors and checks what they meet, change or leave alone. A
 * visitor handed to Accept reaches children through their links, and small subclasses record
 * leaves, null links or take nodes out on the way. LeafLister turns a walk into a list of names,
 * so the order of a visit can be compared directly. The rest covers the child count of a group, a
 * limit on the links entered, a search by type, and values that Animate takes from a track.
 */
#include "velk/_tesk/scene/SGxNode.h"

#include "velk/_tesk/scene/SGxPrimitive.h"
#include "velk/_tesk/scene/SGxVisitor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Tesk;

// Names the leaves it meets (the texts of text leaves), in order.
class LeafLister : public SGxSimpleVisitor {
public:
    using SGxSimpleVisitor::Visit;
    // A leaf that isn't a text is recorded as "?", so an unexpected node shows up in the list
    // instead of going unnoticed.
    void Visit(SGxNode& node) override
    {
        auto* text = dynamic_cast<SGxText*>(&node);
        names.push_back(text ? text->text : "?");
    }
    std::vector<std::string> names;
};

// The new node converts to an SGxNodePtr on return, which takes the first reference, so the caller
// need not delete it.
SGxNodePtr Leaf(const std::string& name)
{
    return new SGxText(name);
}

TEST(SGxNodeTest, GroupVisitsChildrenInOrderThroughLinks)
{
    SGxVecGroupPtr group(new SGxVecGroup);
    group->AddChild(Leaf("a"));
    group->AddChild(new SGxPosition(new SGxColor(Leaf("b")), 1, 2, 3));
    group->AddChild(new SGxLink(nullptr)); // a link without child is accepted and skipped
    group->AddChild(Leaf("c"));
    LeafLister lister;
    group->Accept(lister);
    EXPECT_EQ(lister.names, (std::vector<std::string> { "a", "b", "c" }));
}

TEST(SGxNodeTest, VisitorRemovesTheChildItNullsAfterThePass)
{
    // Nulls the child of the link through which "b" was reached.
    class Remover : public SGxSimpleVisitor {
    public:
        using SGxSimpleVisitor::Visit;
        // The early return skips the base call, which would otherwise go on into the link that has
        // just been emptied.
        void VisitLink(SGxLink& link) override
        {
            auto* text = dynamic_cast<SGxText*>(link.child.get());
            if (text && text->text == "b") {
                link.child = nullptr;
                return;
            }
            SGxSimpleVisitor::VisitLink(link);
        }
    };
    SGxVecGroupPtr group(new SGxVecGroup);
    SGxNodePtr b = Leaf("b");
    // The same node goes in twice, so two links are nulled in one pass and the count falls from 4
    // to 2.
    for (const SGxNodePtr& child : { Leaf("a"), b, Leaf("c"), b }) {
        group->AddChild(child);
    }
    Remover remover;
    group->Accept(remover);
    EXPECT_EQ(group->GetChildCount(), 2);
    // The local b still holds the node, so its address is valid for the lookup although the group
    // has let it go.
    EXPECT_FALSE(group->Contains(b.get()));
    LeafLister lister;
    group->Accept(lister);
    EXPECT_EQ(lister.names, (std::vector<std::string> { "a", "c" }));
}

TEST(SGxNodeTest, ChildRemovedFromTheGroupDuringItsVisitKeepsItsSiblings)
{
    // Leaf "u" takes itself (or "a" takes "u") out of the group while the group is walked, as game
    // code does from an update; the walk goes on with the siblings that follow.
    struct Case {
        const char* remover;
        const char* removed;
        std::vector<std::string> walked;
    };
    // When "u" removes "a", a sibling that was already visited goes away and "b" must still be met
    // once. When "a" removes "u", the walk goes from "a" straight to "b", which gives { "a", "b"
    // }.
    const Case cases[] = {
        { "u", "u", { "a", "u", "b" } }, { "u", "a", { "a", "u", "b" } },
        { "a", "u", { "a", "b" } }, // taken out before its turn: not visited
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.remover) + " removes " + c.removed);
        SGxVecGroupPtr group(new SGxVecGroup);
        for (const char* name : { "a", "u", "b" }) {
            group->AddChild(Leaf(name));
        }
        class Remover : public LeafLister {
        public:
            using LeafLister::Visit;
            void Visit(SGxNode& node) override
            {
                // The base call comes first because it adds the current leaf's name, which the
                // next line reads with names.back().
                LeafLister::Visit(node);
                if (names.back() != remover) {
                    return;
                }
                for (const SGxNodePtr& child : group->GetChildren()) {
                    if (static_cast<SGxText&>(*child).text == removed) {
                        // The loop has to end right after the removal, since its iterator and the
                        // child reference may no longer be valid once the group has changed.
                        group->RemoveChild(child.get());
                        return;
                    }
                }
            }
            // Not owned. It must be set before Accept, as Visit uses it without a null check.
            SGxVecGroup* group = nullptr;
            std::string remover, removed;
        } walk;
        walk.group = group.get();
        walk.remover = c.remover;
        walk.removed = c.removed;
        group->Accept(walk);
        EXPECT_EQ(walk.names, c.walked);
        std::vector<std::string> left;
        for (const SGxNodePtr& child : group->GetChildren()) {
            left.push_back(static_cast<SGxText&>(*child).text);
        }
        std::vector<std::string> expected { "a", "u", "b" };
        // The removed name must be one of the three leaves: if find returned end(), the erase
        // would be undefined.
        expected.erase(std::find(expected.begin(), expected.end(), c.removed));
        EXPECT_EQ(left, expected);
    }
}

TEST(SGxNodeTest, GroupEditing)
{
    SGxVecGroupPtr group(new SGxVecGroup);
    SGxNodePtr a = Leaf("a");
    group->AddChild(a);
    group->AddChild(Leaf("b"));
    group->AddChild(a);
    // One reference is the local a, the other two belong to the links. RemoveChild drops both
    // links in one call and returns their number, which leaves the local reference alone; a second
    // call finds nothing and returns 0.
    EXPECT_EQ(a->RefCount(), 3);
    EXPECT_EQ(group->RemoveChild(a.get()), 2);
    EXPECT_EQ(a->RefCount(), 1);
    EXPECT_EQ(group->RemoveChild(a.get()), 0);
    group->Clear();
    EXPECT_EQ(group->GetChildCount(), 0);
}

TEST(SGxNodeTest, LimitedVisitorCountsSiblingLinks)
{
    SGxVecGroupPtr group(new SGxVecGroup);
    for (int i = 0; i < 20; ++i) {
        group->AddChild(Leaf(std::to_string(i)));
    }
    struct Limited : SGxLimitedVisitor {
        using SGxLimitedVisitor::SGxLimitedVisitor;
        using SGxLimitedVisitor::Visit;
        void Visit(SGxNode&) override { ++leaves; }
        int leaves = 0;
    };
    Limited fifteen(15);
    group->Accept(fifteen);
    // Each leaf sits behind its own link from the group, so a limit of 15 is used up after 15 of
    // the 20 siblings.
    EXPECT_EQ(fifteen.leaves, 15);

    Limited none(0);
    SGxNodePtr link(new SGxPosition(Leaf("x")));
    link->Accept(none); // the start node is visited, no link is entered
    EXPECT_EQ(none.leaves, 0);
    // Accept on the leaf itself passes through no link, so the limit of 0 doesn't keep it from
    // being counted.
    SGxNodePtr leaf = Leaf("y");
    leaf->Accept(none);
    EXPECT_EQ(none.leaves, 1);
}

TEST(SGxNodeTest, FindVisitorTakesTheFirstOfItsKind)
{
    // Raw pointers are kept only for comparison; the tree owns both nodes once group holds outer.
    // Going down from the group, outer is met before inner, which lies two links below it.
    SGxColor* inner = new SGxColor(Leaf("deep"));
    SGxColor* outer = new SGxColor(new SGxPosition(inner));
    SGxVecGroupPtr group(new SGxVecGroup);
    group->AddChild(Leaf("a"));
    group->AddChild(outer);
    SGxFindVisitor<SGxColor> finder(15);
    group->Accept(finder);
    EXPECT_EQ(finder.found, outer);
    // The whole tree has only five links, so counting down from 15 could not reach 0. The match
    // itself sets the limit to 0, which ends the walk.
    EXPECT_EQ(finder.limit, 0);
}

TEST(SGxNodeTest, AnimateWritesTheAnimatorsValue)
{
    class Constant : public AnimaOf<float> {
    public:
        void GetValue(float& value) override { value = 0.25f; }
        bool Serialize(VFS::IOArchive&) override { return true; }
    };
    AnimaControlPtr control(new AnimaControl(0, 10, ClampMode::Const, ClampMode::Const));
    boost::intrusive_ptr<Constant> track(new Constant);
    track->SetControl(control.get());
    boost::intrusive_ptr<SGxVisibility> visibility(new SGxVisibility(Leaf("a")));
    visibility->Animate(0.1f); // no animator yet
    EXPECT_FLOAT_EQ(visibility->visibility, 1);
    visibility->animator = new AbstractAnimator;
    visibility->animator->Add(*track);
    control->Play();
    visibility->Animate(0.1f);
    EXPECT_FLOAT_EQ(visibility->visibility, 0.25f);

    boost::intrusive_ptr<SGx2dScreenOri> ori(new SGx2dScreenOri(Leaf("b")));
    ori->animator = new AbstractAnimator;
    ori->animator->Add(*track);
    // The track is shared with the visibility node and has already run for it, so it is queued
    // again before the second node is animated.
    control->QueueBoundAnimas();
    ori->Animate(0.1f);
    // The node keeps the cosine and sine of the animated angle, which is taken in radians.
    EXPECT_FLOAT_EQ(ori->c, std::cos(0.25f));
    EXPECT_FLOAT_EQ(ori->s, std::sin(0.25f));
}

} // namespace

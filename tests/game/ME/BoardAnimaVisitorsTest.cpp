/*
 * Tests two scene visitors on trees built by hand. GetPosVisitor adds up the translations on the
 * way to a given sprite, turning each by the orientations above it, and searches groups;
 * SwapNodeVisitor replaces a node held by a link and does not search groups. Both report node
 * kinds they do not handle to the log, so the tests count log lines as well as checking results.
 * Each walk uses a new visitor, because the outcome is kept in its fields.
 */
#include "game/ME/BoardAnimaVisitors.h"

#include "support/ScopedLog.h"
#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace Tesk;
using TestSupport::ScopedLog;

std::size_t CountOf(const std::string& text, const std::string& word)
{
    std::size_t count = 0;
    // The search resumes one character after the last match, so overlapping matches count too.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++count;
    }
    return count;
}

Vector3 Walk(const SGxNodePtr& root, const SGxSprite* target, bool& found)
{
    GetPosVisitor visitor(target);
    root->Accept(visitor);
    // The flag is returned apart from the position because a failed walk also yields a vector, all
    // zero, which could be a real place.
    found = visitor.found;
    return visitor.result;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(GetPosVisitorTest, TranslationsTurnWithTheOrientationsAboveThem)
{
    const SGxSpritePtr sprite(new SGxSprite);
    sprite->position = { 1.0f, 2.0f, 0.25f };
    const float quarter = std::acos(-1.0f) / 2.0f;
    // position (10, 20, 1) → turn 90° → colour → position (5, 3, 2) → visibility → turn 90° → scale 4
    // → sprite (1, 2): the second position turns by 90°, the sprite by 180°; the scale is ignored.
    const SGxNodePtr scale(new SGx2dScreenScale(sprite, 4.0f, 4.0f));
    // The tree is built from the sprite upwards, since each constructor takes its child.
    const SGxNodePtr turn2(new SGx2dScreenOri(scale, std::cos(quarter), std::sin(quarter)));
    // A visibility of 0 must not stop the walk: a hidden sprite still has a position.
    const SGxNodePtr visibility(new SGxVisibility(turn2, 0.0f));
    const SGxNodePtr inner(new SGxPosition(visibility, 5.0f, 3.0f, 2.0f));
    const SGxNodePtr colour(new SGxColor(inner));
    const SGxNodePtr turn1(new SGx2dScreenOri(colour, std::cos(quarter), std::sin(quarter)));
    const SGxNodePtr root(new SGxPosition(turn1, 10.0f, 20.0f, 1.0f));
    bool found = false;
    // The offset 5, 3 turned by 90° is -3, 5, which leads from 10, 20 to 7, 25. The sprite's 1, 2
    // turned by 180° is -1, -2, which gives 6, 23. The z values simply add up to 3.25.
    ExpectNear(Walk(root, sprite.get(), found), { 6.0f, 23.0f, 3.25f }, "through the chain");
    EXPECT_TRUE(found);
}

TEST(GetPosVisitorTest, GroupsAreWalkedUntilTheSpriteIsFound)
{
    const SGxSpritePtr first(new SGxSprite);
    const SGxSpritePtr second(new SGxSprite);
    const SGxSpritePtr elsewhere(new SGxSprite);
    const SGxVecGroupPtr group(new SGxVecGroup);
    group->AddChild(new SGxPosition(first, 1.0f, 0.0f, 0.0f));
    group->AddChild(new SGxPosition(second, 0.0f, 2.0f, 0.0f));
    // Met only when the walk goes on past the sprite it looks for.
    group->AddChild(new SGxName(new SGxPosition, "after"));
    const SGxNodePtr root(new SGxPosition(group, 100.0f, 100.0f, 0.0f));
    ScopedLog log("GetPosVisitorTest");
    bool found = false;
    // The x offset of 1 from the first branch must be dropped before the second is entered,
    // otherwise this would be 101, 102.
    ExpectNear(Walk(root, second.get(), found), { 100.0f, 102.0f, 0.0f }, "second");
    EXPECT_TRUE(found);
    ExpectNear(Walk(root, first.get(), found), { 101.0f, 100.0f, 0.0f }, "first");
    Debug::FlushLog();
    // Checked before the failing walks below, because those go through the whole group and reach
    // the name node.
    EXPECT_EQ(log.Content().find("visitUnknown"), std::string::npos);

    ExpectNear(Walk(root, elsewhere.get(), found), {}, "a sprite that is not there");
    EXPECT_FALSE(found);
    ExpectNear(Walk(root, nullptr, found), {}, "no sprite");
    EXPECT_FALSE(found);
}

// A node of another kind is reported once per walk and not entered.
TEST(GetPosVisitorTest, UnknownNodeKindsAreReportedAndNotEntered)
{
    ScopedLog log("GetPosVisitorTest");
    const SGxSpritePtr sprite(new SGxSprite);
    const SGxVecGroupPtr group(new SGxVecGroup);
    // Three unknown nodes in one walk, but only one report is expected. The last one hides the
    // sprite itself, which shows that unknown nodes are not searched.
    group->AddChild(new SGxName(new SGxPosition, "one"));
    group->AddChild(new SGxClip(new SGxPosition));
    group->AddChild(new SGxName(sprite, "hidden"));
    bool found = false;
    ExpectNear(Walk(new SGxPosition(group, 5.0f, 5.0f, 0.0f), sprite.get(), found), {}, "behind a name");
    EXPECT_FALSE(found);
    Debug::FlushLog();
    EXPECT_EQ(CountOf(log.Content(), "GetPosVisitor::visitUnknown"), 1u) << log.Content();
}

TEST(SwapNodeVisitorTest, EveryLinkHoldingTheNodeTakesTheReplacement)
{
    const SGxSpritePtr sprite(new SGxSprite);
    // The group already holds the sprite before the swap. If the walk entered the group after
    // putting it in place, it would meet the sprite again inside its own replacement.
    const SGxVecGroupPtr group(new SGxVecGroup);
    group->AddChild(sprite);
    const boost::intrusive_ptr<SGxPosition> inner(new SGxPosition(sprite));
    const boost::intrusive_ptr<SGxVisibility> visibility(new SGxVisibility(inner));
    const boost::intrusive_ptr<SGx2dScreenScale> scale(new SGx2dScreenScale(visibility));
    const boost::intrusive_ptr<SGx2dScreenOri> ori(new SGx2dScreenOri(scale));
    const boost::intrusive_ptr<SGxColor> colour(new SGxColor(ori));
    const SGxPositionPtr root(new SGxPosition(colour));
    ScopedLog log("SwapNodeVisitorTest");
    SwapNodeVisitor swap(sprite.get(), group);
    root->Accept(swap);
    EXPECT_EQ(swap.count, 1);
    EXPECT_EQ(inner->child, group);
    // Links further up hold other nodes and must keep them; only the one directly above the sprite
    // changes.
    EXPECT_EQ(colour->child, ori);

    // Run again, the walk stops at the group it put there: nothing to report, nothing changed.
    SwapNodeVisitor again(sprite.get(), group);
    // The group met here is the replacement itself, so it ends the walk without a report.
    root->Accept(again);
    EXPECT_EQ(again.count, 0);
    Debug::FlushLog();
    EXPECT_EQ(log.Content().find("visitUnknown"), std::string::npos);

    // Directly under each kind of link it knows.
    for (const SGxLinkPtr& link : { SGxLinkPtr(new SGxColor(sprite)), SGxLinkPtr(new SGxVisibility(sprite)),
             SGxLinkPtr(new SGx2dScreenOri(sprite)), SGxLinkPtr(new SGx2dScreenScale(sprite)),
             SGxLinkPtr(new SGxPosition(sprite)) }) {
        // A link is visited as the root here, so the swap must also work when the very first node
        // holds the target.
        SwapNodeVisitor one(sprite.get(), group);
        link->Accept(one);
        EXPECT_EQ(one.count, 1);
        EXPECT_EQ(link->child, group);
    }
}

TEST(SwapNodeVisitorTest, GroupsAndOtherKindsAreReportedAndNotEntered)
{
    ScopedLog log("SwapNodeVisitorTest");
    const SGxSpritePtr sprite(new SGxSprite);
    const SGxVecGroupPtr inside(new SGxVecGroup);
    const boost::intrusive_ptr<SGxPosition> deep(new SGxPosition(sprite));
    inside->AddChild(deep);
    const SGxPositionPtr underGroup(new SGxPosition(inside));
    // The replacement is a new group, so the one in the tree is an unknown node and gets reported
    // rather than accepted as the end of the walk.
    SwapNodeVisitor swap(sprite.get(), new SGxVecGroup);
    underGroup->Accept(swap);
    EXPECT_EQ(swap.count, 0);
    EXPECT_EQ(deep->child, sprite);

    const boost::intrusive_ptr<SGxPosition> named(new SGxPosition(sprite));
    const SGxPositionPtr underName(new SGxPosition(new SGxName(named, "n")));
    SwapNodeVisitor other(sprite.get(), new SGxVecGroup);
    underName->Accept(other);
    EXPECT_EQ(other.count, 0);
    EXPECT_EQ(named->child, sprite);
    Debug::FlushLog();
    // One report from each of the two walks, the first for the group and the second for the name
    // node.
    EXPECT_EQ(CountOf(log.Content(), "SwapNodeVisitor::visitUnknown"), 2u) << log.Content();
}

} // namespace

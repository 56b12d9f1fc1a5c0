/*
 * Walks a board anima's branch in two ways: one visitor adds up positions and turns on the way
 * down to a sprite, the other replaces a child in a chain of links. The position walk keeps its
 * running translation and turn in members, and each node restores them after its child, so
 * siblings in a group start from the same state.
 */
#include "game/ME/BoardAnimaVisitors.h"

#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/scene/SGxSprite.h"

GetPosVisitor::GetPosVisitor(const Tesk::SGxSprite* target)
    : mTarget(target)
{
}

void GetPosVisitor::VisitChild(Tesk::SGxLink& link)
{
    if (!found && link.child) {
        link.child->Accept(*this);
    }
}

// The offset is turned by the angle gathered above before it is added: under a quarter turn (cos
// 0, sin 1), a position of (10, 0) moves the translation by (0, 10).
void GetPosVisitor::Visit(Tesk::SGxPosition& node)
{
    const Vector3 saved = mTranslation;
    const Vector3& p = node.position;
    mTranslation.x += p.x * mCos - p.y * mSin;
    mTranslation.y += p.x * mSin + p.y * mCos;
    mTranslation.z += p.z;
    VisitChild(node);
    mTranslation = saved;
}

void GetPosVisitor::Visit(Tesk::SGx2dScreenOri& node)
{
    const float savedCos = mCos;
    const float savedSin = mSin;
    // Angle-sum formulas: a quarter turn below a quarter turn gives cos -1, sin 0, a half turn.
    mCos = node.c * savedCos - node.s * savedSin;
    mSin = node.c * savedSin + node.s * savedCos;
    VisitChild(node);
    mCos = savedCos;
    mSin = savedSin;
}

void GetPosVisitor::Visit(Tesk::SGxGroup& node)
{
    if (!found) {
        node.ForEachChild(*this);
    }
}

void GetPosVisitor::Visit(Tesk::SGxSprite& node)
{
    if (found || &node != mTarget) {
        return;
    }
    const Vector3& s = node.position;
    result = { mTranslation.x + s.x * mCos - s.y * mSin, mTranslation.y + s.x * mSin + s.y * mCos,
        mTranslation.z + s.z };
    found = true;
}

void GetPosVisitor::ReportUnknown()
{
    Tesk::ReportContentAssert("!\"visitUnknown\"", &mReported, __FILE__, __LINE__,
        "GetPosVisitor::visitUnknown: a node of a kind a board anima is not built of");
}

SwapNodeVisitor::SwapNodeVisitor(const Tesk::SGxNode* replaced, Tesk::SGxNodePtr replacement)
    : mReplaced(replaced)
    , mReplacement(std::move(replacement))
{
}

void SwapNodeVisitor::Swap(Tesk::SGxLink& link)
{
    if (link.child == mReplaced) {
        link.child = mReplacement;
        ++count;
    } else if (link.child && link.child != mReplacement) {
        // A link that already holds the replacement is not followed; if that is a group, entering
        // it would report an unknown node.
        link.child->Accept(*this);
    }
}

void SwapNodeVisitor::ReportUnknown()
{
    Tesk::ReportContentAssert("!\"visitUnknown\"", &mReported, __FILE__, __LINE__,
        "SwapNodeVisitor::visitUnknown: a node of a kind a board anima is not built of");
}

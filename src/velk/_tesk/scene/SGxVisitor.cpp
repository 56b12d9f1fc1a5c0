/*
 * Funnels leaf nodes into the one SGxNode overload and follows links down to their children, so a
 * derived visitor can treat all leaves in a single override.
 */
#include "velk/_tesk/scene/SGxVisitor.h"

#include "velk/_tesk/particles/SGxPSys.h"
#include "velk/_tesk/scene/SGxPrimitive.h"
#include "velk/_tesk/scene/SGxSound.h"
#include "velk/_tesk/scene/SGxSprite.h"

namespace Tesk {

void SGxSimpleVisitor::Visit(SGxSound& node)
{
    // The cast picks the SGxNode overload; without it the call would resolve to this method again
    // and recurse without end.
    Visit(static_cast<SGxNode&>(node));
}

void SGxSimpleVisitor::Visit(SGxPSys& node)
{
    Visit(static_cast<SGxNode&>(node));
}

void SGxSimpleVisitor::Visit(SGxText& node)
{
    Visit(static_cast<SGxNode&>(node));
}

void SGxSimpleVisitor::Visit(SGxPrim2d& node)
{
    Visit(static_cast<SGxNode&>(node));
}

void SGxSimpleVisitor::Visit(SGxSprite& node)
{
    Visit(static_cast<SGxNode&>(node));
}

void SGxSimpleVisitor::Visit(SGxUserNode& node)
{
    Visit(static_cast<SGxNode&>(node));
}

void SGxSimpleVisitor::VisitLink(SGxLink& link)
{
    // Held while visited: a visitor may take the child out of its link.
    if (const SGxNodePtr child = link.child) {
        child->Accept(*this);
    }
}

void SGxLimitedVisitor::VisitLink(SGxLink& link)
{
    ++depth;
    // Taken after the increment, so this link stays counted while those below it are given back.
    // With limit 2 from depth 0, a link enters at 1, one nested in it at 2, and the next sibling
    // again at 2; a third sibling would be 3 and is skipped.
    const int kept = depth;
    if (link.child && depth <= limit) {
        const SGxNodePtr child = link.child;
        child->Accept(*this);
    }
    depth = kept;
}

} // namespace Tesk

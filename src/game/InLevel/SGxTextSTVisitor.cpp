/*
 * Uses the present text of each visited node as its table key; links reach the base visitor only
 * with a table.
 */
#include "game/InLevel/SGxTextSTVisitor.h"

#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/scene/SGxPrimitive.h"

void SGxTextSTVisitor::VisitText(Tesk::SGxText& node)
{
    if (mTable != nullptr) {
        node.text = mTable->Get(node.text);
    }
}

void SGxTextSTVisitor::VisitLink(Tesk::SGxLink& link)
{
    if (mTable != nullptr) {
        Tesk::SGxSimpleVisitor::VisitLink(link);
    }
}

#pragma once

#include "velk/_tesk/scene/SGxVisitor.h"

class StringTable;

// Replaces the text of every text node of a tree by the table's text for it, so that a scene file
// can name its texts by string-table keys. Without a table it changes nothing.
class SGxTextSTVisitor : public Tesk::SGxSimpleVisitor {
public:
    explicit SGxTextSTVisitor(const StringTable* table)
        : mTable(table)
    {
    }
    using Tesk::SGxSimpleVisitor::Visit;

    void Visit(Tesk::SGxText& node) override { VisitText(node); }
    void VisitText(Tesk::SGxText& node);
    void VisitLink(Tesk::SGxLink& link) override;

private:
    const StringTable* mTable;
};

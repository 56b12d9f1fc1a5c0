#pragma once

#include "velk/_tesk/scene/SGxNode.h"

namespace Tesk {

class SGxSound;
class SGxPSys;
class SGxText;
class SGxPrim2d;
class SGxSprite;

// One operation per node kind; every operation of the base does nothing. Derived visitors that
// override some Visit overloads bring the others in with `using SGxVisitor::Visit;`.
class SGxVisitor {
public:
    virtual ~SGxVisitor() = default;

    virtual void Visit(SGxNode&) { }
    virtual void Visit(SGxSound&) { }
    virtual void Visit(SGxPSys&) { }
    virtual void Visit(SGxText&) { }
    virtual void Visit(SGxUserNode&) { }
    virtual void Visit(SGxPrim2d&) { }
    virtual void Visit(SGxSprite&) { }
    virtual void Visit(SGxUserProps&) { }
    virtual void Visit(SGxProps&) { }
    virtual void Visit(SGxAnimaControl&) { }
    virtual void Visit(SGxName&) { }
    virtual void Visit(SGxClip&) { }
    virtual void Visit(SGx2dScreenScale&) { }
    virtual void Visit(SGx2dScreenOri&) { }
    virtual void Visit(SGxPosition&) { }
    virtual void Visit(SGxFont&) { }
    virtual void Visit(SGxColor&) { }
    virtual void Visit(SGxVisibility&) { }
    virtual void Visit(SGxGroup&) { }
    virtual void Visit(SGxLink&) { }
};

// Walks the whole tree: leaves go to the generic leaf operation, links to VisitLink (which enters
// the child), groups hand every child over.
class SGxSimpleVisitor : public SGxVisitor {
public:
    using SGxVisitor::Visit;

    void Visit(SGxSound& node) override;
    void Visit(SGxPSys& node) override;
    void Visit(SGxText& node) override;
    void Visit(SGxUserNode& node) override;
    void Visit(SGxPrim2d& node) override;
    void Visit(SGxSprite& node) override;
    void Visit(SGxUserProps& node) override { VisitLink(node); }
    void Visit(SGxProps& node) override { VisitLink(node); }
    void Visit(SGxAnimaControl& node) override { VisitLink(node); }
    void Visit(SGxName& node) override { VisitLink(node); }
    void Visit(SGxClip& node) override { VisitLink(node); }
    void Visit(SGx2dScreenScale& node) override { VisitLink(node); }
    void Visit(SGx2dScreenOri& node) override { VisitLink(node); }
    void Visit(SGxPosition& node) override { VisitLink(node); }
    void Visit(SGxFont& node) override { VisitLink(node); }
    void Visit(SGxColor& node) override { VisitLink(node); }
    void Visit(SGxVisibility& node) override { VisitLink(node); }
    void Visit(SGxGroup& node) override { node.ForEachChild(*this); }
    void Visit(SGxLink& node) override { VisitLink(node); }

    virtual void VisitLink(SGxLink& link);
};

// A walk that enters at most `limit` links. Every link met adds one to the depth, and only the
// links entered below it are given back, so successive children of one group (each reached through
// the group's link) count one after another: with limit 15 at most 15 children of a group entered
// at depth 0 are reached.
class SGxLimitedVisitor : public SGxSimpleVisitor {
public:
    explicit SGxLimitedVisitor(int depthLimit)
        : limit(depthLimit)
    {
    }

    void VisitLink(SGxLink& link) override;

    int limit;
    int depth = 0;
};

// Finds the first node of kind T, depth first with children in order; finding it stops every
// further descent.
template <class T> class SGxFindVisitor : public SGxLimitedVisitor {
public:
    using SGxLimitedVisitor::SGxLimitedVisitor;
    using SGxLimitedVisitor::Visit;

    void Visit(T& node) override
    {
        if (!found) {
            found = &node;
        }
        limit = 0;
    }

    T* found = nullptr;
};

template <class T> T* SGxNode::Find(const std::string& path, int depthLimit)
{
    std::string rest = path;
    SGxNode* node = FindByPath(rest, depthLimit);
    if (!node) {
        return nullptr;
    }
    SGxFindVisitor<T> finder(depthLimit);
    node->Accept(finder);
    return finder.found;
}

} // namespace Tesk

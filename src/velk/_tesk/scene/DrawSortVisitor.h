#pragma once

#include "velk/_tesk/scene/SGxContext.h"
#include "velk/_tesk/scene/SGxVisitor.h"

#include <vector>

namespace Velk {
class RenderInterface;
}

namespace Tesk {

// Carries the drawing context down the links of a tree: position, scale and orientation compose
// the transform, colour and visibility multiply the colour (a subtree whose alpha reaches 0 is
// skipped), font and clip replace the context's. Whatever a link changes is restored after its
// child, so siblings see their parent's context.
class SGxContextVisitor : public SGxVisitor {
public:
    using SGxVisitor::Visit;

    void Visit(SGxUserProps& node) override { VisitChild(node); }
    void Visit(SGxProps& node) override;
    void Visit(SGxAnimaControl& node) override { VisitChild(node); }
    void Visit(SGxName& node) override { VisitChild(node); }
    void Visit(SGxClip& node) override;
    void Visit(SGx2dScreenScale& node) override;
    void Visit(SGx2dScreenOri& node) override;
    void Visit(SGxPosition& node) override;
    void Visit(SGxFont& node) override;
    void Visit(SGxColor& node) override;
    void Visit(SGxVisibility& node) override;
    void Visit(SGxGroup& node) override;
    void Visit(SGxLink& node) override { VisitChild(node); }

    // The default context and no parent link.
    virtual void Reset();
    // Visits the link's child (when there is one) with the link as the current parent link.
    virtual void VisitChild(SGxLink& link);

    SGxContext context;
    // The link through which the node being visited was reached; null directly below a group's
    // walk start.
    SGxLink* parentLink = nullptr;
};

// The collecting pass of a draw: advances the animated links and leaves by `elapsed` and records
// every drawable leaf with a copy of its context; Sort orders the records by depth (larger depth
// first) and Render draws them in that order.
//
// Built on the stack for one draw, or kept and reused: Begin, accept on a tree, Sort, Render,
// Reset. The record list is reserved for kExpectedRecords and grows beyond it.
class DrawSortVisitor : public SGxContextVisitor {
public:
    static constexpr int kExpectedRecords = 512;

    struct Record {
        SGxNodePtr node;
        SGxContext context;
    };

    DrawSortVisitor();
    DrawSortVisitor(const DrawSortVisitor&) = delete;
    DrawSortVisitor& operator=(const DrawSortVisitor&) = delete;

    using SGxContextVisitor::Visit;

    void Visit(SGxSound& node) override;
    // Updates a particle system that is still active and records it while it has particles; one
    // that ends is taken out of the tree through the link it was reached by.
    void Visit(SGxPSys& node) override;
    void Visit(SGxText& node) override;
    void Visit(SGxUserNode& node) override;
    void Visit(SGxPrim2d& node) override;
    void Visit(SGxSprite& node) override;
    void Visit(SGx2dScreenScale& node) override;
    void Visit(SGx2dScreenOri& node) override;
    void Visit(SGxPosition& node) override;
    void Visit(SGxColor& node) override;
    void Visit(SGxVisibility& node) override;

    // Reset, then collect with this elapsed time (seconds) from this start context.
    void Begin(float elapsedSeconds, const SGxContext& start);
    // Orders the records by descending depth (equal depths as the partition and insertion passes
    // leave them) and sets elapsed to 0.
    void Sort();
    // Draws the records in order, each inside its clip rectangle when it has one.
    virtual void Render(Velk::RenderInterface& renderer);
    // Also releases the records.
    void Reset() override;
    // Draws a whole tree at once, with no time passing, clipped to (0, 0, width, height): for
    // pictures rendered into a target outside the frame's widget tree.
    static void DrawTree(SGxNode& root, int width, int height, Velk::RenderInterface& renderer);

    const std::vector<Record>& GetRecords() const { return records; }

    float elapsed = 0;

private:
    void AddRecord(SGxNode& node);

    std::vector<Record> records;
};

// Draws one record: the leaf renders itself with the record's context.
class NodeSendToRenderVisitor : public SGxVisitor {
public:
    NodeSendToRenderVisitor(Velk::RenderInterface& renderer, const SGxContext& start)
        : ri(renderer)
        , context(start)
    {
    }
    NodeSendToRenderVisitor(const NodeSendToRenderVisitor&) = delete;
    NodeSendToRenderVisitor& operator=(const NodeSendToRenderVisitor&) = delete;

    using SGxVisitor::Visit;

    void Visit(SGxPSys& node) override;
    void Visit(SGxText& node) override;
    void Visit(SGxUserNode& node) override;
    void Visit(SGxPrim2d& node) override;
    void Visit(SGxSprite& node) override;
    void Visit(SGxLink& node) override;

    Velk::RenderInterface& ri;
    SGxContext context;
};

} // namespace Tesk

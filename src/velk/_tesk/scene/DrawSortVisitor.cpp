/*
 * Draws a scene tree in two passes. The first walks down the links with one shared context, which
 * each link changes for its child and then puts back, and stores a copy of it with each leaf to be
 * drawn. The records are then ordered by depth, and a second visitor replays them to the renderer.
 * The first pass also advances animations, sounds and particles, so walking a tree changes it.
 * Begin has to come before the walk and Sort between the walk and Render.
 */
#include "velk/_tesk/scene/DrawSortVisitor.h"

#include "velk/_tesk/particles/SGxPSys.h"
#include "velk/_tesk/scene/SGxPrimitive.h"
#include "velk/_tesk/scene/SGxSound.h"
#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/framework/render/RenderInterface.h"

#include <algorithm>
#include <utility>

namespace Tesk {

namespace {

// Multiplies the linear part on the right by [[a, b], [c, d]].
void MultiplyLinear(Transform2D& t, float a, float b, float c, float d)
{
    // All four products are taken before any is stored, because each reads entries that the
    // assignments below overwrite.
    const float m00 = t.m00 * a + t.m01 * c;
    const float m01 = t.m00 * b + t.m01 * d;
    const float m10 = t.m10 * a + t.m11 * c;
    const float m11 = t.m10 * b + t.m11 * d;
    t.m00 = m00;
    t.m01 = m01;
    t.m10 = m10;
    t.m11 = m11;
}

// Channels of colours from content may lie far outside 0..255: products are taken in 64 bits and
// faded alphas clamped before they become integers.
int ClampChannel(long long value)
{
    return static_cast<int>(std::clamp(value, 0LL, 255LL));
}

int ClampChannel(float value)
{
    // Fractions are cut off, so 127.5 becomes 127, and a NaN fails the comparison and gives 0.
    return value > 0 ? static_cast<int>(std::min(value, 255.0f)) : 0;
}

using Record = DrawSortVisitor::Record;

float DepthOf(const Record& record)
{
    return record.context.Depth();
}

// Parts of this many records or fewer are left to the insertion pass.
constexpr std::ptrdiff_t kSmallPart = 15;

// Descending partition passes over [first, last); the order of equal depths is the one these swaps
// leave.
void PartitionPass(std::vector<Record>& r, std::ptrdiff_t first, std::ptrdiff_t last)
{
    while (last - first > kSmallPart) {
        const std::ptrdiff_t count = last - first;
        // The middle record becomes the pivot and waits at the front, so a list that is already in
        // order still splits evenly. For 16 records it is the one at offset 8.
        std::swap(r[first + (count + 1) / 2], r[first]);
        const float pivot = DepthOf(r[first]);
        std::ptrdiff_t i = first + 1;
        std::ptrdiff_t j = last - 1;
        for (;;) {
            // Both scans stop at depths equal to the pivot, which are then swapped. That keeps the
            // split balanced when many records share a depth, but also means that equal depths do
            // not keep their tree order.
            while (i < last && DepthOf(r[i]) > pivot) {
                ++i;
            }
            while (j > first && DepthOf(r[j]) < pivot) {
                --j;
            }
            if (j < i) {
                break;
            }
            std::swap(r[i], r[j]);
            ++i;
            --j;
        }
        // Puts the pivot in its final place: nothing before j is nearer the end of the order than
        // it, and nothing after j belongs before it.
        std::swap(r[first], r[j]);
        // Recursing into the smaller part and looping on the larger keeps the recursion depth
        // logarithmic, even for bad splits.
        if (last - i < j - first) {
            PartitionPass(r, i, last);
            last = j;
        } else {
            PartitionPass(r, first, j);
            first = i;
        }
    }
}

// Finishes the parts the partition passes left unsorted. These hold at most 15 records and are in
// order among themselves, so a record moves at most 14 places. The strict comparison leaves equal
// depths as they are.
void InsertionPass(std::vector<Record>& r)
{
    for (std::size_t k = 1; k < r.size(); ++k) {
        for (std::size_t m = k; m > 0 && DepthOf(r[m - 1]) < DepthOf(r[m]); --m) {
            std::swap(r[m - 1], r[m]);
        }
    }
}

} // namespace

void SGxContextVisitor::Reset()
{
    context = SGxContext {};
    parentLink = nullptr;
}

void SGxContextVisitor::VisitChild(SGxLink& link)
{
    if (!link.child) {
        return;
    }
    SGxLink* const outer = parentLink;
    parentLink = &link;
    // Held while visited: a visitor may take the child out of its link.
    const SGxNodePtr child = link.child;
    child->Accept(*this);
    parentLink = outer;
}

void SGxContextVisitor::Visit(SGxGroup& node)
{
    SGxLink* const outer = parentLink;
    // Cleared so that a particle system ending directly inside the group cannot empty the link
    // that holds the whole group.
    parentLink = nullptr;
    node.ForEachChild(*this);
    parentLink = outer;
}

void SGxContextVisitor::Visit(SGxPosition& node)
{
    if (!node.child) {
        return;
    }
    const Transform2D saved = context.transform;
    context.MoveTo(node.position);
    VisitChild(node);
    context.transform = saved;
}

void SGxContextVisitor::Visit(SGx2dScreenScale& node)
{
    if (!node.child) {
        return;
    }
    const Transform2D saved = context.transform;
    context.transform.kind |= Transform2D::KindScale;
    // Only the linear part is multiplied; the translation reached so far stays, so the child
    // scales about its own origin.
    MultiplyLinear(context.transform, node.scale.x, 0, 0, node.scale.y);
    VisitChild(node);
    context.transform = saved;
}

void SGxContextVisitor::Visit(SGx2dScreenOri& node)
{
    if (!node.child) {
        return;
    }
    const Transform2D saved = context.transform;
    context.transform.kind |= Transform2D::KindLinear;
    MultiplyLinear(context.transform, node.c, -node.s, node.s, node.c);
    VisitChild(node);
    context.transform = saved;
}

void SGxContextVisitor::Visit(SGxProps& node)
{
    if (!node.child) {
        return;
    }
    const SGxContext saved = context;
    // Scales the translation gathered so far and leaves the linear part alone: with fx 0.5, a tx
    // of 100 becomes 50.
    if (node.flags & SGxProps::FlagScalePosition) {
        context.transform.tx *= node.fx;
        context.transform.ty *= node.fy;
        context.transform.tz *= node.fz;
    }
    VisitChild(node);
    context = saved;
}

void SGxContextVisitor::Visit(SGxFont& node)
{
    if (!node.child) {
        return;
    }
    Fw::Font* const saved = context.font;
    // A link without a font lets the inherited one through.
    if (node.font) {
        context.font = node.font.get();
    }
    VisitChild(node);
    context.font = saved;
}

void SGxContextVisitor::Visit(SGxColor& node)
{
    // A skipped subtree is not walked at all, so its animations, sounds and particles stand still
    // as well.
    if (!node.child || node.color.a <= 0) {
        return;
    }
    const Color saved = context.color;
    for (int i = 0; i < 4; ++i) {
        // The shift divides by 256, so a channel of 256 keeps the parent's value, while 255 over
        // 255 gives 254 and 128 over 255 gives 127.
        context.color[i] = ClampChannel((static_cast<long long>(saved[i]) * node.color[i]) >> 8);
    }
    if (context.color.a > 0) {
        VisitChild(node);
    }
    context.color = saved;
}

void SGxContextVisitor::Visit(SGxVisibility& node)
{
    if (!node.child || node.visibility <= 0) {
        return;
    }
    const int savedAlpha = context.color.a;
    // A visibility of 0.5 turns alpha 255 into 127. A tiny one, such as 0.003, gives 0 and skips
    // the child although the visibility itself is above 0.
    context.color.a = ClampChannel(node.visibility * static_cast<float>(savedAlpha));
    if (context.color.a > 0) {
        VisitChild(node);
    }
    context.color.a = savedAlpha;
}

void SGxContextVisitor::Visit(SGxClip& node)
{
    if (!node.child) {
        return;
    }
    const std::shared_ptr<const SGxContext::Polygon> savedPolygon = context.clipPolygon;
    const Fw::TRect<int> savedRect = context.clipRect;
    if (!node.clipPolygon.empty()) {
        // Points on the screen, shared by every record collected below this link.
        auto points = std::make_shared<SGxContext::Polygon>(node.clipPolygon);
        for (TVector2<float>& p : *points) {
            context.transform.TransformPoint(p.x, p.y);
        }
        context.clipPolygon = std::move(points);
    }
    // Taken as it stands, without the transform the polygon points go through and without
    // intersecting the outer rectangle.
    context.clipRect = node.clipRect;
    VisitChild(node);
    context.clipPolygon = savedPolygon;
    context.clipRect = savedRect;
}

DrawSortVisitor::DrawSortVisitor()
{
    records.reserve(kExpectedRecords);
}

void DrawSortVisitor::Visit(SGxSound& node)
{
    node.Update(elapsed);
}

void DrawSortVisitor::Visit(SGxPSys& node)
{
    if (node.IsFinished()) {
        return;
    }
    // Held to the end of the visit: an ended system is released from its link below.
    const SGxNodePtr kept(&node);
    const Transform2D saved = context.transform;
    context.MoveTo(node.GetPosition());
    // Update gets the context already moved to the system's position. A system that is alive but
    // has no particles yet stays in the tree without a record.
    if (node.Update(elapsed, context)) {
        if (node.GetParticleCount() > 0) {
            AddRecord(node);
        }
    } else if (parentLink) {
        parentLink->child = nullptr;
    }
    context.transform = saved;
}

void DrawSortVisitor::Visit(SGxText& node)
{
    AddRecord(node);
}

void DrawSortVisitor::Visit(SGxPrim2d& node)
{
    AddRecord(node);
}

void DrawSortVisitor::Visit(SGxUserNode& node)
{
    // A node that is not drawable is not updated either, so no time passes for it.
    if (!node.IsDrawable()) {
        return;
    }
    node.Update(elapsed);
    const Transform2D saved = context.transform;
    context.MoveTo(node.GetPosition());
    AddRecord(node);
    context.transform = saved;
}

void DrawSortVisitor::Visit(SGxSprite& node)
{
    node.UpdateParams(elapsed);
    const Transform2D saved = context.transform;
    context.MoveTo(node.GetPosition());
    AddRecord(node);
    context.transform = saved;
}

void DrawSortVisitor::Visit(SGx2dScreenScale& node)
{
    if (node.child) {
        node.Animate(elapsed);
    }
    SGxContextVisitor::Visit(node);
}

void DrawSortVisitor::Visit(SGx2dScreenOri& node)
{
    if (node.child) {
        node.Animate(elapsed);
    }
    SGxContextVisitor::Visit(node);
}

void DrawSortVisitor::Visit(SGxPosition& node)
{
    if (node.child) {
        node.Animate(elapsed);
    }
    SGxContextVisitor::Visit(node);
}

void DrawSortVisitor::Visit(SGxColor& node)
{
    if (node.child) {
        node.Animate(elapsed);
    }
    SGxContextVisitor::Visit(node);
}

// Animate runs before the base visit tests the visibility, so a link at 0 still advances and can
// fade in again while everything below it waits.
void DrawSortVisitor::Visit(SGxVisibility& node)
{
    if (node.child) {
        node.Animate(elapsed);
    }
    SGxContextVisitor::Visit(node);
}

void DrawSortVisitor::Begin(float elapsedSeconds, const SGxContext& start)
{
    // Reset comes first because it puts back the default context and would otherwise wipe out
    // start.
    Reset();
    elapsed = elapsedSeconds;
    context = start;
}

void DrawSortVisitor::Sort()
{
    PartitionPass(records, 0, static_cast<std::ptrdiff_t>(records.size()));
    InsertionPass(records);
    elapsed = 0;
}

void DrawSortVisitor::Render(Velk::RenderInterface& renderer)
{
    NodeSendToRenderVisitor sender(renderer, SGxContext {});
    for (const Record& record : records) {
        // The sender starts with an empty context; each record replaces it completely, so nothing
        // carries over from the one before.
        sender.context = record.context;
        if (!record.context.HasClipRect()) {
            record.node->Accept(sender);
        } else {
            renderer.PushClip(record.context.clipRect, 0, 0);
            record.node->Accept(sender);
            renderer.PopClip();
        }
    }
}

void DrawSortVisitor::Reset()
{
    SGxContextVisitor::Reset();
    records.clear();
}

void DrawSortVisitor::AddRecord(SGxNode& node)
{
    // The context is copied because the walk goes on changing it, and the counted pointer keeps
    // the leaf alive until Reset even if the tree drops it before Render.
    records.push_back(Record { SGxNodePtr(&node), context });
}

void NodeSendToRenderVisitor::Visit(SGxPSys& node)
{
    node.Render(ri, context);
}

void NodeSendToRenderVisitor::Visit(SGxText& node)
{
    node.Render(ri, context);
}

void NodeSendToRenderVisitor::Visit(SGxUserNode& node)
{
    node.Render(ri, context);
}

void NodeSendToRenderVisitor::Visit(SGxPrim2d& node)
{
    node.Render(ri, context);
}

void NodeSendToRenderVisitor::Visit(SGxSprite& node)
{
    node.Render(ri, context);
}

// A link changes nothing here: its child draws with the record's context as it was collected.
void NodeSendToRenderVisitor::Visit(SGxLink& node)
{
    if (const SGxNodePtr child = node.child) {
        child->Accept(*this);
    }
}

void DrawSortVisitor::DrawTree(SGxNode& root, int width, int height, Velk::RenderInterface& renderer)
{
    SGxContext start;
    start.clipRect = { 0, 0, width, height };
    DrawSortVisitor visitor;
    // With 0 elapsed the walk still calls Update and Animate, and a particle system that reports
    // its end is still taken out of its link.
    visitor.Begin(0, start);
    root.Accept(visitor);
    visitor.Sort();
    visitor.Render(renderer);
    visitor.Reset();
}

} // namespace Tesk

#include "velk/_tesk/scene/SGxNode.h"

#include "velk/_tesk/scene/SGxVisitor.h"

#include <algorithm>
#include <cmath>

namespace Tesk {

void SGxNode::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

SGxNode* SGxNode::FindByPath(const std::string& path)
{
    std::string rest = path;
    int depthLimit = kDefaultDepthLimit;
    return FindByPath(rest, depthLimit);
}

void SGxLink::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGxUserProps::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGxProps::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGxAnimaControl::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGxName::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGxClip::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGx2dScreenScale::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGx2dScreenScale::Animate(float dt)
{
    if (animator) {
        animator->Update(dt, &scale);
    }
}

void SGx2dScreenOri::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGx2dScreenOri::Animate(float dt)
{
    float angle = std::atan2(s, c);
    if (animator && animator->Update(dt, &angle)) {
        c = std::cos(angle);
        s = std::sin(angle);
    }
}

void SGxPosition::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGxPosition::Animate(float dt)
{
    if (animator) {
        animator->Update(dt, &position);
    }
}

void SGxFont::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGxColor::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGxColor::Animate(float dt)
{
    if (animator) {
        animator->Update(dt, &color);
    }
}

void SGxVisibility::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGxVisibility::Animate(float dt)
{
    if (animator) {
        animator->Update(dt, &visibility);
    }
}

void SGxGroup::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGxVecGroup::ForEachChild(SGxVisitor& visitor)
{
    if (children.empty()) {
        return;
    }
    // The dummy lives on the stack; its extra reference keeps counting from ever freeing it.
    SGxLinkDummy dummy;
    dummy.AddRef();
    bool nulled = false;
    // By index, so that a visitor adding or removing children of this group does not invalidate
    // the walk. After each visit the visited child is looked up again, since the visit may have
    // shifted it: its slot takes what the visitor left in the link, and the walk goes on after it.
    // A child taken out of the group during its visit stays out, and its next sibling, now in its
    // slot, is visited next.
    for (std::size_t i = 0; i < children.size();) {
        const SGxNodePtr visited = children[i];
        dummy.child = visited;
        visitor.Visit(static_cast<SGxLink&>(dummy));
        std::size_t slot = i;
        if (slot >= children.size() || children[slot] != visited) {
            slot = static_cast<std::size_t>(
                std::find(children.begin(), children.end(), visited) - children.begin());
            if (slot == children.size()) {
                continue;
            }
        }
        nulled = nulled || !dummy.child;
        children[slot] = std::move(dummy.child);
        i = slot + 1;
    }
    dummy.child = nullptr;
    if (nulled) {
        children.erase(std::remove(children.begin(), children.end(), nullptr), children.end());
    }
    dummy.DropRef();
}

void SGxVecGroup::AddChild(SGxNodePtr node)
{
    children.push_back(std::move(node));
}

int SGxVecGroup::RemoveChild(const SGxNode* node)
{
    const auto before = children.size();
    children.erase(std::remove_if(children.begin(), children.end(),
                       [node](const SGxNodePtr& child) { return child.get() == node; }),
        children.end());
    return static_cast<int>(before - children.size());
}

void SGxVecGroup::Clear()
{
    children.clear();
}

bool SGxVecGroup::Contains(const SGxNode* node) const
{
    return std::any_of(
        children.begin(), children.end(), [node](const SGxNodePtr& child) { return child.get() == node; });
}

void SGxUserNode::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

} // namespace Tesk

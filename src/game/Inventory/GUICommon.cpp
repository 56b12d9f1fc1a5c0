#include "game/Inventory/GUICommon.h"

#include "velk/_tesk/anima/AnimaControl.h"
#include "velk/_tesk/particles/SGxPSys.h"
#include "velk/_tesk/scene/SGxVisitor.h"

namespace {

// Deletes the live particles of every particle system of a tree; the systems go on emitting.
class ParticleClearer final : public Tesk::SGxSimpleVisitor {
public:
    using Tesk::SGxSimpleVisitor::Visit;

    void Visit(Tesk::SGxPSys& system) override
    {
        while (!system.particles.IsEmpty())
            delete Tesk::DLinked<Tesk::particle>::FromNode(system.particles.next);
        system.particleCount = 0;
    }
};

} // namespace

namespace GUICommon {

bool ShowSGxGroup(Tesk::SGxNode* node, const std::string& path, bool show)
{
    if (node == nullptr)
        return false;
    bool changed = false;
    if (auto* visibility = node->Find<Tesk::SGxVisibility>(path)) {
        const float wanted = show ? 1.0f : 0.0f;
        if (visibility->visibility != wanted) {
            visibility->visibility = wanted;
            changed = true;
        }
    }
    ParticleClearer clearer;
    node->Accept(clearer);
    return changed;
}

} // namespace GUICommon

void PlayNodeAnima(Tesk::SGxNode* node, const std::string& path, float rate)
{
    if (node == nullptr)
        return;
    auto* link = node->Find<Tesk::SGxAnimaControl>(path);
    if (link == nullptr || !link->control)
        return;
    if (rate == 0) {
        link->control->Stop();
        return;
    }
    link->control->playRate = rate;
    link->control->Play();
}

#include "velk/_tesk/anima/Anima.h"

namespace Tesk {

namespace {

using ControlHook = DLinked<AbstractAnima, 0>;
using QueueHook = DLinked<AbstractAnima, 1>;

} // namespace

AbstractAnima::AbstractAnima() = default;

AbstractAnima::~AbstractAnima() = default;

void AbstractAnima::SetControl(AnimaControl* newControl)
{
    if (newControl == control) {
        return;
    }
    // The new binding's reference is taken before the old one is dropped, so that an anima held
    // only by its old control survives the move.
    if (newControl) {
        AddRef();
        newControl->animas.InsertBefore(ControlHook::NodeOf(*this));
    } else {
        ControlHook::NodeOf(*this).Unlink();
    }
    const bool wasBound = control != nullptr;
    control = newControl;
    if (wasBound) {
        Release();
    }
}

void AbstractAnima::SetDirty()
{
    lastPlaying = 1;
    if (animator) {
        animator->queue.InsertBefore(QueueHook::NodeOf(*this));
    }
}

void AbstractAnima::TickControl(float dt)
{
    if (control) {
        control->Tick(dt);
    }
}

bool AbstractAnima::SerializeRangeAndKeys(VFS::IOArchive& archive)
{
    return range.Serialize(archive) && Serialize(archive);
}

AbstractAnimator::~AbstractAnimator()
{
    while (!queue.IsEmpty()) {
        AbstractAnima* anima = QueueHook::FromNode(queue.next);
        anima->animator = nullptr;
        QueueHook::NodeOf(*anima).Unlink();
    }
}

void AbstractAnimator::Add(AbstractAnima& anima)
{
    anima.animator = this;
    queue.InsertBefore(QueueHook::NodeOf(anima));
}

bool AbstractAnimator::Update(float dt, void* value)
{
    if (queue.IsEmpty()) {
        return false;
    }
    // First the animas to evaluate are taken out of the queue, then their controls advance: an
    // event handler run by a control may requeue or unbind animas, which must not disturb the walk.
    DLinkedBase taken;
    for (DLinkedBase* node = queue.next; node != &queue;) {
        DLinkedBase* next = node->next;
        AbstractAnima* anima = QueueHook::FromNode(node);
        AnimaControl* control = anima->control;
        if (control && (control->playing || anima->lastPlaying == 1)) {
            taken.InsertBefore(*node);
            anima->lastPlaying = control->playing ? 1 : 0;
        }
        node = next;
    }
    if (taken.IsEmpty()) {
        return false;
    }
    DLinkedBase ticked;
    while (!taken.IsEmpty()) {
        AbstractAnimaPtr anima(QueueHook::FromNode(taken.next));
        ticked.InsertBefore(QueueHook::NodeOf(*anima));
        anima->TickControl(dt);
    }
    if (!ticked.IsEmpty()) {
        QueueHook::FromNode(ticked.prev)->GetValueUntyped(value);
        queue.SpliceBefore(ticked);
        ticked.Unlink();
    }
    return true;
}

} // namespace Tesk

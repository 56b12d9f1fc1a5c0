// The wrappers of program objects that scripts hold: remembered by weak reference, cut loose when
// their object is destroyed.
#include "sqwrap/Host.h"
#include "sqwrap/StackCvs.h"

namespace Sqwrap {
namespace {

// The release hook of a cut-loose wrapper: it marks the instance and frees nothing.
SQInteger ReleaseDestroyed(SQUserPointer, SQInteger)
{
    return 0;
}

// True when the weak reference still leads to an instance (pushed; otherwise nothing is pushed).
bool PushLiving(const Object& weak)
{
    const HSQUIRRELVM vm = weak.GetVm();
    const SQInteger top = sq_gettop(vm);
    weak.Push();
    const bool living = SQ_SUCCEEDED(sq_getweakrefval(vm, -1)) && sq_gettype(vm, -1) == OT_INSTANCE;
    if (living) {
        sq_remove(vm, -2);
        return true;
    }
    sq_settop(vm, top);
    return false;
}

} // namespace

void Host::NoteWrapper(const void* object)
{
    if (mVm == nullptr || object == nullptr)
        return;
    sq_weakref(mVm, -1);
    Object weak = Object::FromTop(mVm);
    std::lock_guard hold(mWrappersLock);
    mWrappers.emplace(object, std::move(weak));
    if (mWrappers.size() < mPruneAt)
        return;
    for (auto entry = mWrappers.begin(); entry != mWrappers.end();) {
        if (PushLiving(entry->second)) {
            sq_poptop(mVm);
            ++entry;
        } else {
            entry = mWrappers.erase(entry);
        }
    }
    mPruneAt = 2 * mWrappers.size() + 64;
}

void Host::ForgetObject(const void* object)
{
    std::lock_guard hold(mWrappersLock);
    const auto [first, last] = mWrappers.equal_range(object);
    for (auto entry = first; entry != last; ++entry) {
        if (!PushLiving(entry->second))
            continue;
        sq_setinstanceup(mVm, -1, nullptr);
        sq_setreleasehook(mVm, -1, &ReleaseDestroyed);
        sq_poptop(mVm);
    }
    mWrappers.erase(first, last);
}

bool Detail::WrapsDestroyedObject(HSQUIRRELVM vm, SQInteger index)
{
    return sq_gettype(vm, index) == OT_INSTANCE && sq_getreleasehook(vm, index) == &ReleaseDestroyed;
}

void ForgetWrappedObject(const void* object)
{
    if (Host* host = Host::Instance())
        host->ForgetObject(object);
}

} // namespace Sqwrap

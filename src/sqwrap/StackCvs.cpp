/*
 * Moves strings and bound class instances between the script stack and native code; the Cvt
 * templates call in here. A native class is known by its tag, which FindClass turns into the
 * host's ClassRec, while a script instance carries a number from which the same record is found.
 * GetInstance compares the two and climbs the base chain, and PushInstance goes the other way and
 * settles who owns the object.
 */
#include "sqwrap/StackCvs.h"

#include "sqwrap/ClassRec.h"
#include "sqwrap/Host.h"
#include "velk/core/Debug.h"

namespace Sqwrap {

bool Cvt<std::string>::Get(HSQUIRRELVM vm, SQInteger index, std::string& out)
{
    if (SQ_FAILED(sq_tostring(vm, index)))
        return false;
    // sq_tostring pushed a new string that owns these characters, so they are copied before the
    // pop. Taking the length from sq_getsize keeps text with embedded zeros whole.
    const SQChar* text = nullptr;
    sq_getstring(vm, -1, &text);
    out.assign(text, static_cast<std::size_t>(sq_getsize(vm, -1)));
    sq_poptop(vm);
    return true;
}

namespace Detail {

void ReportUnboundClass()
{
    static bool site = false;
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "A script value was converted to a native class that is not bound\n";
    Debug::AssertFailed("!\"RTNEVER\"", &site);
}

bool GetInstance(HSQUIRRELVM vm, SQInteger index, TypeTag* tag, void** out)
{
    Host* host = Host::FromVm(vm);
    const ClassRec* wanted = FindClass(host, tag);
    if (wanted == nullptr) {
        ReportUnboundClass();
        return false;
    }
    // Instances (and classes) of a bound class carry its tag; everything else fails here.
    SQUserPointer typeTag = nullptr;
    if (SQ_FAILED(sq_gettypetag(vm, index, &typeTag)) || typeTag == nullptr) {
        // A null carries no type tag and so lands here; it converts to a null pointer, while any
        // other untagged value is refused.
        if (sq_gettype(vm, index) != OT_NULL)
            return false;
        if (out != nullptr)
            *out = nullptr;
        return true;
    }
    const std::intptr_t classIndex = reinterpret_cast<std::intptr_t>(typeTag) - kTypeTagBase;
    if (classIndex == wanted->index) {
        // The common case: an instance of exactly the class asked for.
        if (out != nullptr)
            return SQ_SUCCEEDED(sq_getinstanceup(vm, index, out, nullptr));
        // A bound class carries the same tag as its instances, so a bare check must look at the
        // value's type as well.
        return sq_gettype(vm, index) == OT_INSTANCE;
    }
    const ClassRec* record = host->ClassAt(classIndex);
    if (record == nullptr || sq_gettype(vm, index) != OT_INSTANCE)
        return false;
    void* object = nullptr;
    if (out != nullptr)
        sq_getinstanceup(vm, index, &object, nullptr);
    // Each step adjusts the pointer for one level: with C derived from B and B from A, asking a C
    // for A runs C's upcast, then B's. A chain that ends before the wanted class is a mismatch,
    // and out is then left untouched.
    for (; record != wanted; record = record->base) {
        if (record->base == nullptr)
            return false;
        if (out != nullptr && object != nullptr)
            object = record->upcast(object);
    }
    if (out != nullptr)
        *out = object;
    return true;
}

bool PushInstance(HSQUIRRELVM vm, TypeTag* tag, void* object, SQRELEASEHOOK release)
{
    if (object == nullptr) {
        sq_pushnull(vm);
        return true;
    }
    const ClassRec* record = FindClass(Host::FromVm(vm), tag);
    if (record == nullptr) {
        ReportUnboundClass();
        return false;
    }
    record->cls.Push();
    sq_createinstance(vm, -1);
    // Drops the class from under the new instance, so that exactly one value is left on the stack.
    // The false return above comes before any push, which lets the callers push a null instead.
    sq_remove(vm, -2);
    sq_setinstanceup(vm, -1, object);
    if (release != nullptr)
        sq_setreleasehook(vm, -1, release);
    else if (Host* host = Host::FromVm(vm))
        host->NoteWrapper(object);
    return true;
}

} // namespace Detail

} // namespace Sqwrap

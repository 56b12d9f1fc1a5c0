/*
 * Keeps script values alive from C++ and reads, stores and calls them through the machine's stack.
 * Object pairs a handle with the machine it was referenced in; with no machine there is nothing to
 * release. Values come in through FromTop and go back through Push, and the table and binding
 * methods balance the stack around these two. Function adds an environment, and its Invoke runs
 * under the host's guard when there is a host.
 */
#include "sqwrap/Object.h"

#include "sqwrap/Host.h"
#include "sqwrap/Invoker.h"
#include "velk/core/Debug.h"

#include <cstring>

namespace Sqwrap {

Object::Object()
{
    sq_resetobject(&mObject);
}

Object::Object(const Object& other)
    : mObject(other.mObject)
    , mVm(other.mVm)
{
    if (mVm != nullptr)
        sq_addref(mVm, &mObject);
}

Object& Object::operator=(const Object& other)
{
    if (this == &other)
        return *this;
    // The copy holds its own reference while the old value is released, since that release may
    // destroy the very object that other lives in. Its destructor drops the extra reference,
    // leaving this object with one.
    Object copy(other);
    Reset();
    mObject = copy.mObject;
    mVm = copy.mVm;
    if (mVm != nullptr)
        sq_addref(mVm, &mObject);
    return *this;
}

Object::~Object()
{
    Reset();
}

void Object::Reset()
{
    if (mVm != nullptr)
        sq_release(mVm, &mObject);
    sq_resetobject(&mObject);
    mVm = nullptr;
}

void Object::Forget()
{
    sq_resetobject(&mObject);
    mVm = nullptr;
}

Object Object::FromTop(HSQUIRRELVM vm)
{
    Object result;
    sq_getstackobj(vm, -1, &result.mObject);
    // Referenced before the pop, because the stack slot may be the last thing keeping the value
    // alive.
    sq_addref(vm, &result.mObject);
    result.mVm = vm;
    sq_poptop(vm);
    return result;
}

Object Object::NewTable(HSQUIRRELVM vm, const char* rootName)
{
    sq_newtable(vm);
    Object table = FromTop(vm);
    if (rootName != nullptr) {
        sq_pushroottable(vm);
        sq_pushstring(vm, rootName, -1);
        table.Push();
        sq_newslot(vm, -3, SQFalse);
        sq_poptop(vm);
    }
    return table;
}

void Object::Push() const
{
    sq_pushobject(mVm, mObject);
}

Object Object::GetSlot(const char* key) const
{
    if (mVm == nullptr)
        return Object();
    Push();
    sq_pushstring(mVm, key, -1);
    // sq_get removes the key either way but pushes a value only on success. The null fills that
    // place, so FromTop does not take the table itself.
    if (SQ_FAILED(sq_get(mVm, -2)))
        sq_pushnull(mVm);
    Object value = FromTop(mVm);
    sq_poptop(mVm);
    return value;
}

void Object::SetSlotFromTop(const char* key, bool isStatic) const
{
    Push();
    sq_pushstring(mVm, key, -1);
    // The stack holds value, table, key, so -3 copies the value. sq_newslot takes the key and the
    // copy, and the last pop removes the table and the original value.
    sq_push(mVm, -3);
    sq_newslot(mVm, -3, isStatic ? SQTrue : SQFalse);
    sq_pop(mVm, 2);
}

void Object::StoreIn(const Object& table, const char* key) const
{
    Push();
    table.SetSlotFromTop(key);
}

void Object::BindFunction(const char* name, Invoker* invoker) const
{
    Push();
    sq_pushstring(mVm, name, -1);
    sq_pushuserpointer(mVm, invoker);
    sq_newclosure(mVm, &DispatchCall, 1);
    sq_newslot(mVm, -3, SQFalse);
    sq_poptop(mVm);
    Host::FromVm(mVm)->RegisterInvoker(invoker);
}

void* Object::BindRawFunction(const char* name, SQFUNCTION function, const void* data, unsigned size) const
{
    Push();
    sq_pushstring(mVm, name, -1);
    void* copied = nullptr;
    SQUnsignedInteger freeVariables = 0;
    if (size > 0 && data == nullptr) {
        static bool site = false;
        Debug::AssertFailed("theFun", &site);
    } else if (size > 0 && size <= sizeof(void*)) {
        // Zeroed first, so data shorter than a pointer leaves no byte of the word undefined.
        void* word = nullptr;
        std::memcpy(&word, data, size);
        sq_pushuserpointer(mVm, word);
        freeVariables = 1;
    } else if (size > sizeof(void*)) {
        copied = sq_newuserdata(mVm, size);
        std::memcpy(copied, data, size);
        freeVariables = 1;
    }
    sq_newclosure(mVm, function, freeVariables);
    sq_newslot(mVm, -3, SQFalse);
    sq_poptop(mVm);
    return copied;
}

Function::Function(const Object& function, const Object& environment)
    : mFunction(function)
    , mEnvironment(environment)
{
}

Function::Function(const SlotRef& slot)
{
    if (slot.table.IsNull() || slot.key == nullptr)
        return;
    Object value = slot.table.GetSlot(slot.key);
    if (value.IsNull())
        return;
    mFunction = value;
    mEnvironment = slot.table;
}

Object Function::Invoke(int argumentCount, const std::function<void(HSQUIRRELVM)>& pushArguments) const
{
    const HSQUIRRELVM vm = mFunction.GetVm();
    const auto call = [&] {
        const SQInteger top = sq_gettop(vm);
        mFunction.Push();
        if (mEnvironment.IsNull())
            sq_pushnull(vm);
        else
            mEnvironment.Push();
        pushArguments(vm);
        // The environment counts as a parameter, so two arguments give a count of 3. A failed call
        // leaves no result, and the null pushed below keeps FromTop from taking the function
        // instead.
        if (SQ_FAILED(sq_call(vm, argumentCount + 1, SQTrue, SQTrue))) {
            if (Host* host = Host::FromVm(vm))
                host->NoteFailedCall();
            sq_pushnull(vm);
        }
        Object result = Object::FromTop(vm);
        sq_settop(vm, top);
        return result;
    };
    Host* host = Host::FromVm(vm);
    if (host == nullptr)
        return call();
    if (host->IsBlocked(mFunction))
        return Object();
    Object result = host->GuardedCall(call);
    // After an overrun the function is blocked, and later calls answer null without running it.
    if (host->TakeOverrun())
        host->Block(mFunction);
    return result;
}

bool ToBool(const Object& value)
{
    if (value.IsNull())
        return false;
    value.Push();
    SQBool result = SQFalse;
    sq_tobool(value.GetVm(), -1, &result);
    sq_poptop(value.GetVm());
    return result != SQFalse;
}

} // namespace Sqwrap

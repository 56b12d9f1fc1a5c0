#pragma once

#include <squirrel.h>

#include <functional>

namespace Sqwrap {

class Invoker;

// A strong reference to one script object. Copies add a reference; reassigning or destroying
// releases it. A null reference has no machine.
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object& other);
    ~Object();

    // Takes the value at the top of the stack and pops it.
    static Object FromTop(HSQUIRRELVM vm);
    // A new table; with a name it is also stored in the root table under that name.
    static Object NewTable(HSQUIRRELVM vm, const char* rootName = nullptr);

    bool IsNull() const { return mVm == nullptr || sq_isnull(mObject); }
    HSQUIRRELVM GetVm() const { return mVm; }
    const HSQOBJECT& Handle() const { return mObject; }

    void Push() const;
    // Becomes null without releasing the reference: for an object whose machine is closed.
    void Forget();
    // The slot key of this table, instance or class; a null reference when it is missing.
    Object GetSlot(const char* key) const;
    // Stores the value at the top of the stack in slot key (a new slot when missing) and pops it.
    void SetSlotFromTop(const char* key, bool isStatic = false) const;
    // Stores this object in slot key of table.
    void StoreIn(const Object& table, const char* key) const;

    // Binds a native callable under name: a closure of DispatchCall with the invoker as its free
    // variable. The host keeps the invoker until it closes.
    void BindFunction(const char* name, Invoker* invoker) const;
    // Binds a plain native function with up to one free variable: nothing (size 0), the first word
    // of data as a user pointer (size up to a pointer's), or a copy of size bytes of data in a
    // userdata, whose address is answered.
    void* BindRawFunction(const char* name, SQFUNCTION function, const void* data, unsigned size) const;

private:
    void Reset();

    HSQOBJECT mObject;
    HSQUIRRELVM mVm = nullptr;
};

// A slot of a table, named by the last component of a dotted name (Host::GetRootSlot). The value
// is read only when a Function is made from it.
struct SlotRef {
    Object table;
    const char* key = nullptr; // points into the dotted name given to GetRootSlot
};

// A script function with the environment ('this') it is called with.
class Function {
public:
    Function() = default;
    Function(const Object& function, const Object& environment);
    // The slot's current value, with the slot's table as environment; null when the slot is
    // missing.
    explicit Function(const SlotRef& slot);

    bool IsNull() const { return mFunction.IsNull(); }
    const Object& GetFunction() const { return mFunction; }
    const Object& GetEnvironment() const { return mEnvironment; }

    // Calls the function with the arguments (pushed with the stack converters); errors go to the
    // machine's error handler. A null result when the call failed or the function is null; the
    // stack is left as it was.
    template <class... Args> Object operator()(const Args&... args) const;

private:
    // Pushes function and environment, then the arguments through pushArguments; calls with
    // argumentCount arguments and takes the result (through the host's guarded call).
    Object Invoke(int argumentCount, const std::function<void(HSQUIRRELVM)>& pushArguments) const;

    Object mFunction;
    Object mEnvironment;
};

// The truth value of a script object: null, false and zero are false.
bool ToBool(const Object& value);

} // namespace Sqwrap

/*
 * Manages lists of overloaded callables and routes script calls to them. DispatchCall takes the
 * invoker from the closure's free variable, and an overloaded one goes on to SelectOverload.
 */
#include "sqwrap/Invoker.h"

namespace Sqwrap {

FunOverloadPolicy::~FunOverloadPolicy()
{
    while (!mInvokers.empty()) {
        mInvokers.back()->Release();
        mInvokers.pop_back();
    }
}

void FunOverloadPolicy::Add(Invoker* invoker)
{
    invoker->AddRef();
    mInvokers.push_back(invoker);
}

SQInteger FunOverloadPolicy::Call(HSQUIRRELVM vm)
{
    return SelectOverload(*this, vm);
}

SQInteger ArgumentsDoNotFit(HSQUIRRELVM vm)
{
    return sq_throwerror(vm, "wrong number or type of arguments");
}

SQInteger SelectOverload(FunOverloadPolicy& overloads, HSQUIRRELVM vm)
{
    for (Invoker* invoker : overloads.mInvokers) {
        // List order decides between overloads that both fit. Once a check passes, that invoker's
        // result is final, even a failure.
        if (invoker->Check(vm))
            return invoker->Call(vm);
    }
    return ArgumentsDoNotFit(vm);
}

SQInteger DispatchCall(HSQUIRRELVM vm)
{
    SQUserPointer pointer = nullptr;
    sq_getuserpointer(vm, -1, &pointer);
    auto* invoker = static_cast<Invoker*>(pointer);
    return invoker != nullptr ? invoker->Call(vm) : ArgumentsDoNotFit(vm);
}

} // namespace Sqwrap

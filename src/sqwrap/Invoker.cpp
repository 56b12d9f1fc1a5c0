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

SQInteger SelectOverload(FunOverloadPolicy& overloads, HSQUIRRELVM vm)
{
    for (Invoker* invoker : overloads.mInvokers) {
        if (invoker->Check(vm))
            return invoker->Call(vm);
    }
    return -1;
}

SQInteger DispatchCall(HSQUIRRELVM vm)
{
    SQUserPointer pointer = nullptr;
    sq_getuserpointer(vm, -1, &pointer);
    auto* invoker = static_cast<Invoker*>(pointer);
    return invoker != nullptr ? invoker->Call(vm) : -1;
}

} // namespace Sqwrap

#pragma once

#include "sqwrap/StackCvs.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Sqwrap {

// A native callable bound into the machine.
class Invoker {
public:
    // Both answer the new count; Release deletes a counted invoker at 0 or below. Invokers
    // without a count (embedded in another object) answer 0 and are never deleted.
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    // Whether the values on the stack suit the call.
    virtual bool Check(HSQUIRRELVM vm) = 0;
    // Performs the call; the number of values returned (0 or 1), or -1 for a failed call. The
    // arguments are checked while they are taken: a call whose values do not suit fails here too.
    virtual SQInteger Call(HSQUIRRELVM vm) = 0;
    virtual ~Invoker() = default;
};

// Count policies.
struct RefCountPolicy {
    static constexpr bool kCounted = true;
    int AddRef() { return ++count; }
    int Release() { return --count; }
    int count = 0;
};
struct RefDummyPolicy {
    static constexpr bool kCounted = false;
    int AddRef() { return 0; }
    int Release() { return 0; }
};

// Fails the current native call with the error "wrong number or type of arguments"; answers -1.
SQInteger ArgumentsDoNotFit(HSQUIRRELVM vm);

namespace Detail {

// How one parameter of type A is taken from the stack: the value held while the call runs and how
// it is passed. Bound classes by reference must not be null.
template <class A> struct Param {
    using Held = std::decay_t<A>;
    static bool Get(HSQUIRRELVM vm, SQInteger index, Held& out) { return Cvt<Held>::Get(vm, index, out); }
    static bool Check(HSQUIRRELVM vm, SQInteger index) { return Cvt<Held>::Check(vm, index); }
    static Held& Pass(Held& held) { return held; }
};
template <class T>
requires(std::is_class_v<T> && !std::is_const_v<T>) struct Param<T&> {
    using Held = T*;
    static bool Get(HSQUIRRELVM vm, SQInteger index, Held& out)
    {
        return Cvt<T*>::Get(vm, index, out) && out != nullptr;
    }
    static bool Check(HSQUIRRELVM vm, SQInteger index)
    {
        return sq_gettype(vm, index) != OT_NULL && Cvt<T*>::Check(vm, index);
    }
    static T& Pass(Held held) { return *held; }
};

// The parameters of one callable.
template <class... Args> struct Params {
    using Held = std::tuple<typename Param<Args>::Held...>;
    using Indexes = std::index_sequence_for<Args...>;

    static bool CheckAll(HSQUIRRELVM vm, SQInteger first) { return CheckAll(vm, first, Indexes()); }
    // Takes every argument from first on; false when one does not convert.
    static bool GetAll(HSQUIRRELVM vm, SQInteger first, Held& held)
    {
        return GetAll(vm, first, held, Indexes());
    }
    // Calls f with the held arguments and pushes its result; the count of values returned.
    template <class R, class F> static SQInteger Apply(HSQUIRRELVM vm, F& f, Held& held)
    {
        return Apply<R>(vm, f, held, Indexes());
    }

private:
    template <std::size_t... I>
    static bool CheckAll(
        [[maybe_unused]] HSQUIRRELVM vm, [[maybe_unused]] SQInteger first, std::index_sequence<I...>)
    {
        return (Param<Args>::Check(vm, first + static_cast<SQInteger>(I)) && ...);
    }
    template <std::size_t... I>
    static bool GetAll([[maybe_unused]] HSQUIRRELVM vm, [[maybe_unused]] SQInteger first,
        [[maybe_unused]] Held& held, std::index_sequence<I...>)
    {
        return (Param<Args>::Get(vm, first + static_cast<SQInteger>(I), std::get<I>(held)) && ...);
    }
    template <class R, class F, std::size_t... I>
    static SQInteger Apply(
        [[maybe_unused]] HSQUIRRELVM vm, F& f, [[maybe_unused]] Held& held, std::index_sequence<I...>)
    {
        if constexpr (std::is_void_v<R>) {
            f(Param<Args>::Pass(std::get<I>(held))...);
            return 0;
        } else {
            Cvt<std::decay_t<R>>::Push(vm, f(Param<Args>::Pass(std::get<I>(held))...));
            return 1;
        }
    }
};

} // namespace Detail

// Check policies. The stack must hold the values from index first on, one per type, followed by
// the closure's free variable when freeVariable is 1; every value must convert to its type.
template <int first, int freeVariable, class... Types> struct CheckPolicy {
    static bool CountFits(HSQUIRRELVM vm)
    {
        return sq_gettop(vm) == first - 1 + static_cast<SQInteger>(sizeof...(Types)) + freeVariable;
    }
    static bool Check(HSQUIRRELVM vm)
    {
        return CountFits(vm) && Detail::Params<Types...>::CheckAll(vm, first);
    }
};
struct NoCheckPolicy {
    static bool CountFits(HSQUIRRELVM) { return true; }
    static bool Check(HSQUIRRELVM) { return true; }
};

// Call policy of a free function whose arguments start at index first (2 when index 1 is the
// call's 'this', 1 when the object is the first parameter). An object whose program object was
// destroyed fails the call.
template <int first, class R, class... Args> struct FunPolicy {
    using Function = R (*)(Args...);
    using Check = CheckPolicy<first, 1, Args...>;

    explicit FunPolicy(Function f)
        : function(f)
    {
    }
    SQInteger Call(HSQUIRRELVM vm)
    {
        if (first == 1 && Detail::WrapsDestroyedObject(vm, 1))
            return sq_throwerror(vm, "the object of the instance was destroyed");
        typename Detail::Params<Args...>::Held held {};
        if (!Detail::Params<Args...>::GetAll(vm, first, held))
            return ArgumentsDoNotFit(vm);
        return Detail::Params<Args...>::template Apply<R>(vm, function, held);
    }

    Function function;
};

// Call policy of a member function of C; the object is the instance at index 1. A call on an
// instance that wraps no object fails.
template <class R, class C, class M, class... Args> struct MemFunPolicy {
    using Check = CheckPolicy<1, 1, C*, Args...>;

    explicit MemFunPolicy(M f)
        : function(f)
    {
    }
    SQInteger Call(HSQUIRRELVM vm)
    {
        C* object = nullptr;
        if (!Cvt<C*>::Get(vm, 1, object))
            return ArgumentsDoNotFit(vm);
        if (object == nullptr)
            return sq_throwerror(vm, "the instance wraps no object");
        typename Detail::Params<Args...>::Held held {};
        if (!Detail::Params<Args...>::GetAll(vm, 2, held))
            return ArgumentsDoNotFit(vm);
        auto bound
            = [&](auto&&... args) -> R { return (object->*function)(std::forward<decltype(args)>(args)...); };
        return Detail::Params<Args...>::template Apply<R>(vm, bound, held);
    }

    M function;
};

// Call policy of an overloaded name: the first listed invoker whose check passes is called.
class FunOverloadPolicy {
public:
    FunOverloadPolicy() = default;
    FunOverloadPolicy(const FunOverloadPolicy&) = delete;
    FunOverloadPolicy& operator=(const FunOverloadPolicy&) = delete;
    // Releases the listed invokers, last first.
    ~FunOverloadPolicy();

    // Lists invoker, taking one reference.
    void Add(Invoker* invoker);
    bool IsEmpty() const { return mInvokers.empty(); }
    SQInteger Call(HSQUIRRELVM vm);

private:
    friend SQInteger SelectOverload(FunOverloadPolicy& overloads, HSQUIRRELVM vm);

    std::vector<Invoker*> mInvokers;
};

// Calls the first invoker of the list whose check passes; fails the call (-1) when none does.
SQInteger SelectOverload(FunOverloadPolicy& overloads, HSQUIRRELVM vm);

// The one implementation of Invoker: a count policy, a call policy and a check policy.
template <class CallPolicy, class CheckPolicyT, class CountPolicy> class TInvoker final : public Invoker {
public:
    template <class... A>
    explicit TInvoker(A&&... args)
        : mCall(std::forward<A>(args)...)
    {
    }

    int AddRef() override { return mCount.AddRef(); }
    int Release() override
    {
        const int count = mCount.Release();
        if constexpr (CountPolicy::kCounted) {
            if (count <= 0)
                delete this;
        }
        return count;
    }
    bool Check(HSQUIRRELVM vm) override { return CheckPolicyT::Check(vm); }
    SQInteger Call(HSQUIRRELVM vm) override
    {
        return CheckPolicyT::CountFits(vm) ? mCall.Call(vm) : ArgumentsDoNotFit(vm);
    }

    CallPolicy& GetCallPolicy() { return mCall; }

private:
    CountPolicy mCount;
    CallPolicy mCall;
};

// The native closure of every bound function: its free variable (at the top of the stack) is the
// invoker, called at once (it checks the arguments as it takes them). A call whose arguments do
// not suit fails with "wrong number or type of arguments".
SQInteger DispatchCall(HSQUIRRELVM vm);

// A counted invoker of a free function (arguments from index 2: index 1 is 'this').
template <class R, class... Args> Invoker* MakeFunction(R (*f)(Args...))
{
    using Policy = FunPolicy<2, R, Args...>;
    return new TInvoker<Policy, typename Policy::Check, RefCountPolicy>(f);
}
// A counted invoker of a free function whose first parameter is the object (index 1).
template <class R, class... Args> Invoker* MakeObjectFunction(R (*f)(Args...))
{
    using Policy = FunPolicy<1, R, Args...>;
    return new TInvoker<Policy, typename Policy::Check, RefCountPolicy>(f);
}
// A counted invoker of a constructor: f takes the script's arguments, then the storage (void*) to
// build the object in. Called from Construct, without a free variable.
template <class... Args> Invoker* MakeConstructor(void (*f)(Args...))
{
    using Policy = FunPolicy<2, void, Args...>;
    return new TInvoker<Policy, CheckPolicy<2, 0, Args...>, RefCountPolicy>(f);
}
// A counted invoker of a member function.
template <class R, class C, class... Args> Invoker* MakeMethod(R (C::*f)(Args...))
{
    using Policy = MemFunPolicy<R, C, R (C::*)(Args...), Args...>;
    return new TInvoker<Policy, typename Policy::Check, RefCountPolicy>(f);
}
template <class R, class C, class... Args> Invoker* MakeMethod(R (C::*f)(Args...) const)
{
    using Policy = MemFunPolicy<R, C, R (C::*)(Args...) const, Args...>;
    return new TInvoker<Policy, typename Policy::Check, RefCountPolicy>(f);
}

} // namespace Sqwrap

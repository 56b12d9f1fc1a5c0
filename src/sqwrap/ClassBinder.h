#pragma once

#include "sqwrap/ClassRec.h"
#include "sqwrap/Host.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

namespace Sqwrap {

// The body of every class's "constructor": the new instance is at index 1, the script's arguments
// follow. The first listed constructor whose check passes builds the object in storage; when none
// is listed or none passes, defaultConstruct does. The instance then owns storage and frees it
// through release. A null storage (classes that wrap only objects of the program) gives an instance
// that wraps no object.
SQInteger Construct(
    HSQUIRRELVM vm, TypeTag* tag, void* storage, void (*defaultConstruct)(void*), SQRELEASEHOOK release);

// Collects invokers under one name of a class or table; Commit binds them as one overloaded
// function.
class OverloadSet {
public:
    OverloadSet(const Object& target, const char* name);
    // Commits what was added and not yet committed.
    ~OverloadSet();
    OverloadSet(const OverloadSet&) = delete;
    OverloadSet& operator=(const OverloadSet&) = delete;

    OverloadSet& Add(Invoker* invoker);
    void Commit();

private:
    Object mTarget;
    const char* mName;
    TInvoker<FunOverloadPolicy, NoCheckPolicy, RefCountPolicy>* mOverloads = nullptr;
};

// Member variables of a native class, read and written at a byte offset.
template <class M> SQInteger GetMember(HSQUIRRELVM vm, void* object, const void* data)
{
    std::int32_t offset = 0;
    std::memcpy(&offset, data, sizeof offset);
    if (object == nullptr)
        return sq_throwerror(vm, "the instance wraps no object");
    Cvt<M>::Push(vm, *reinterpret_cast<M*>(static_cast<char*>(object) + offset));
    return 1;
}
template <class M> bool SetMember(HSQUIRRELVM vm, void* object, const void* data, SQInteger index)
{
    std::int32_t offset = 0;
    std::memcpy(&offset, data, sizeof offset);
    M value {};
    if (object == nullptr || !Cvt<M>::Get(vm, index, value))
        return false;
    *reinterpret_cast<M*>(static_cast<char*>(object) + offset) = value;
    return true;
}

namespace Detail {
// Creates or finds the class record of tag in the host, with the base class of baseTag (null: no
// base); new classes get their type tag, "constructor" and "weakref".
ClassRec& BeginClass(Host& host, TypeTag* tag, TypeTag* baseTag, SQFUNCTION constructor);
} // namespace Detail

// Whether the instances that scripts construct own a native T of their own (built by the class's
// constructors, freed with the instance): value classes do; a class that cannot be copied opts in
// by specialising this, and a copyable class that scripts must only ever see wrapped opts out.
template <class T>
struct OwnedByScript
    : std::bool_constant<std::is_copy_constructible_v<T> && std::is_default_constructible_v<T>> {
};

// Binds native class T as script class name of a table. Classes owned by script instances
// (OwnedByScript) get storage of their own in every instance that a script constructs; other
// classes are only ever wrapped.
template <class T, class Base = void> class ClassBinder {
public:
    ClassBinder(Host& host, const Object& table, const char* name)
        : mTable(table)
        , mName(name)
        , mRecord(Detail::BeginClass(host, TagOf<T>(), BaseTag(), &ConstructorClosure))
    {
        if constexpr (!std::is_void_v<Base>)
            mRecord.upcast
                = [](void* object) -> void* { return static_cast<Base*>(static_cast<T*>(object)); };
        else
            mRecord.upcast = [](void*) -> void* { return nullptr; };
    }

    ClassRec& Record() { return mRecord; }
    const Object& Class() const { return mRecord.cls; }

    // A constructor: f (script arguments..., void* storage) builds a T in storage.
    template <class... Args> ClassBinder& Constructor(void (*f)(Args...))
    {
        mRecord.constructors.GetCallPolicy().Add(MakeConstructor(f));
        return *this;
    }
    // A method from a member function or from a free function whose first parameter is the
    // object; several under one name form an overload set in the order given.
    template <class F> ClassBinder& Method(const char* name, F f)
    {
        mRecord.cls.BindFunction(name, MakeInvoker(f));
        return *this;
    }
    template <class... F> ClassBinder& Overloads(const char* name, F... fs)
    {
        OverloadSet set(mRecord.cls, name);
        (set.Add(MakeInvoker(fs)), ...);
        return *this;
    }
    // A member variable of T or of a base class of T, at its offset in T; readOnly leaves it
    // without setter.
    template <class M, class C> ClassBinder& Member(const char* name, M C::*member, bool readOnly = false)
    {
        static_assert(std::is_base_of_v<C, T>);
        alignas(T) static const unsigned char layout[sizeof(T)] = {};
        const T* probe = reinterpret_cast<const T*>(layout);
        const std::int32_t offset = static_cast<std::int32_t>(
            reinterpret_cast<const char*>(&(probe->*member)) - reinterpret_cast<const char*>(probe));
        mRecord.BindMember(name, &offset, sizeof offset, &GetMember<M>, readOnly ? nullptr : &SetMember<M>);
        return *this;
    }
    // Stores the class in the table under its name.
    void Finish() { mRecord.cls.StoreIn(mTable, mName); }

private:
    static TypeTag* BaseTag()
    {
        if constexpr (std::is_void_v<Base>)
            return nullptr;
        else
            return TagOf<Base>();
    }
    template <class R, class C, class... Args> static Invoker* MakeInvoker(R (C::*f)(Args...))
    {
        return MakeMethod(f);
    }
    template <class R, class C, class... Args> static Invoker* MakeInvoker(R (C::*f)(Args...) const)
    {
        return MakeMethod(f);
    }
    template <class R, class... Args> static Invoker* MakeInvoker(R (*f)(Args...))
    {
        return MakeObjectFunction(f);
    }

    static SQInteger ConstructorClosure(HSQUIRRELVM vm)
    {
        if constexpr (OwnedByScript<T>::value) {
            void* storage = ::operator new(sizeof(T));
            return Construct(
                vm, TagOf<T>(), storage, [](void* at) { new (at) T(); }, &ReleaseValue);
        } else {
            return Construct(vm, TagOf<T>(), nullptr, nullptr, nullptr);
        }
    }
    static SQInteger ReleaseValue(SQUserPointer object, SQInteger)
    {
        static_cast<T*>(object)->~T();
        ::operator delete(object);
        return 0;
    }

    Object mTable;
    const char* mName;
    ClassRec& mRecord;
};

} // namespace Sqwrap

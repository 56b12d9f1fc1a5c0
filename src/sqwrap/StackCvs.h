#pragma once

#include "sqwrap/Object.h"

#include <squirrel.h>

#include <cstdint>
#include <string>
#include <type_traits>

// Conversions between the script stack and native values. Cvt<T> has, for each native type T:
//   static bool Get(HSQUIRRELVM, SQInteger index, T& out)  -- false when the value does not convert
//   static bool Check(HSQUIRRELVM, SQInteger index)        -- Get without storing
//   static void Push(HSQUIRRELVM, const T& value)
// Types without a specialisation here are classes bound with ClassBinder: T* moves a pointer (null
// allowed, never owned by the script), T a copy owned by the script instance.

namespace Sqwrap {

struct ClassRec;
using TypeTag = ClassRec*;

namespace Detail {

// Reports a conversion of a class that was never bound (the assertion RTNEVER).
void ReportUnboundClass();
// The object pointer of the instance at index as a pointer to the class of tag, walking the base
// chain with the upcasts; false when the value is no instance of that class or a derived one.
// A null value gives a null pointer. With out null it only checks.
bool GetInstance(HSQUIRRELVM vm, SQInteger index, TypeTag* tag, void** out);
// Pushes an instance of the class of tag around object (null pushes null); with release, the
// instance owns the object and frees it through release, without it the host remembers the
// instance as a wrapper of object (Host::NoteWrapper). False when the class is not bound.
bool PushInstance(HSQUIRRELVM vm, TypeTag* tag, void* object, SQRELEASEHOOK release);
// True for the instance at index when the program object it wrapped has been destroyed since
// (Host::ForgetObject).
bool WrapsDestroyedObject(HSQUIRRELVM vm, SQInteger index);

} // namespace Detail

// The tag of a native type: the address of its list head of class records (one per host).
template <class T> TypeTag* TagOf()
{
    static TypeTag head = nullptr;
    return &head;
}

template <class T> struct Cvt;

template <> struct Cvt<bool> {
    static bool Get(HSQUIRRELVM vm, SQInteger index, bool& out)
    {
        SQBool value = SQFalse;
        sq_tobool(vm, index, &value);
        out = value != SQFalse;
        return true;
    }
    static bool Check(HSQUIRRELVM, SQInteger) { return true; }
    static void Push(HSQUIRRELVM vm, bool value) { sq_pushbool(vm, value ? SQTrue : SQFalse); }
};

// Integers of every width: integers, and floats truncated toward zero.
template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct Cvt<I> {
    static bool Get(HSQUIRRELVM vm, SQInteger index, I& out)
    {
        SQInteger value = 0;
        if (SQ_FAILED(sq_getinteger(vm, index, &value)))
            return false;
        out = static_cast<I>(value);
        return true;
    }
    static bool Check(HSQUIRRELVM vm, SQInteger index)
    {
        const SQObjectType type = sq_gettype(vm, index);
        return type == OT_INTEGER || type == OT_FLOAT;
    }
    static void Push(HSQUIRRELVM vm, I value) { sq_pushinteger(vm, static_cast<SQInteger>(value)); }
};

// Floats and doubles: floats, and integers converted.
template <class F>
requires std::is_floating_point_v<F>
struct Cvt<F> {
    static bool Get(HSQUIRRELVM vm, SQInteger index, F& out)
    {
        SQFloat value = 0;
        if (SQ_FAILED(sq_getfloat(vm, index, &value)))
            return false;
        out = static_cast<F>(value);
        return true;
    }
    static bool Check(HSQUIRRELVM vm, SQInteger index) { return Cvt<int>::Check(vm, index); }
    static void Push(HSQUIRRELVM vm, F value) { sq_pushfloat(vm, static_cast<SQFloat>(value)); }
};

// Strings only; valid while the value stays on the stack.
template <> struct Cvt<const char*> {
    static bool Get(HSQUIRRELVM vm, SQInteger index, const char*& out)
    {
        return SQ_SUCCEEDED(sq_getstring(vm, index, &out));
    }
    static bool Check(HSQUIRRELVM vm, SQInteger index) { return sq_gettype(vm, index) == OT_STRING; }
    static void Push(HSQUIRRELVM vm, const char* value)
    {
        if (value == nullptr)
            sq_pushnull(vm);
        else
            sq_pushstring(vm, value, -1);
    }
};

// Every value, as its text.
template <> struct Cvt<std::string> {
    static bool Get(HSQUIRRELVM vm, SQInteger index, std::string& out);
    static bool Check(HSQUIRRELVM, SQInteger) { return true; }
    static void Push(HSQUIRRELVM vm, const std::string& value)
    {
        sq_pushstring(vm, value.data(), static_cast<SQInteger>(value.size()));
    }
};

// User pointers only.
template <> struct Cvt<void*> {
    static bool Get(HSQUIRRELVM vm, SQInteger index, void*& out)
    {
        return SQ_SUCCEEDED(sq_getuserpointer(vm, index, &out));
    }
    static bool Check(HSQUIRRELVM vm, SQInteger index) { return sq_gettype(vm, index) == OT_USERPOINTER; }
    static void Push(HSQUIRRELVM vm, void* value) { sq_pushuserpointer(vm, value); }
};

// Script objects as they are.
template <> struct Cvt<Object> {
    static bool Get(HSQUIRRELVM vm, SQInteger index, Object& out)
    {
        sq_push(vm, index);
        out = Object::FromTop(vm);
        return true;
    }
    static bool Check(HSQUIRRELVM, SQInteger) { return true; }
    static void Push(HSQUIRRELVM vm, const Object& value)
    {
        if (value.IsNull())
            sq_pushnull(vm);
        else
            value.Push();
    }
};

// A bound class by pointer: the script never owns it.
template <class T>
requires std::is_class_v<T>
struct Cvt<T*> {
    static bool Get(HSQUIRRELVM vm, SQInteger index, T*& out)
    {
        void* object = nullptr;
        if (!Detail::GetInstance(vm, index, TagOf<T>(), &object))
            return false;
        out = static_cast<T*>(object);
        return true;
    }
    static bool Check(HSQUIRRELVM vm, SQInteger index)
    {
        return Detail::GetInstance(vm, index, TagOf<T>(), nullptr);
    }
    static void Push(HSQUIRRELVM vm, T* value)
    {
        if (!Detail::PushInstance(vm, TagOf<T>(), value, nullptr))
            sq_pushnull(vm);
    }
};

// A bound class by value: a copy goes in and out; null gives the class's default value.
template <class T>
requires std::is_class_v<T>
struct Cvt<T> {
    static bool Get(HSQUIRRELVM vm, SQInteger index, T& out)
    {
        T* object = nullptr;
        if (!Cvt<T*>::Get(vm, index, object))
            return false;
        out = object != nullptr ? *object : T();
        return true;
    }
    static bool Check(HSQUIRRELVM vm, SQInteger index) { return Cvt<T*>::Check(vm, index); }
    static void Push(HSQUIRRELVM vm, const T& value)
    {
        T* copy = new T(value);
        if (!Detail::PushInstance(vm, TagOf<T>(), copy, &Release)) {
            delete copy;
            sq_pushnull(vm);
        }
    }
    static SQInteger Release(SQUserPointer object, SQInteger)
    {
        delete static_cast<T*>(object);
        return 0;
    }
};

template <class... Args> Object Function::operator()(const Args&... args) const
{
    if (mFunction.IsNull())
        return Object();
    return Invoke(static_cast<int>(sizeof...(Args)),
        [&]([[maybe_unused]] HSQUIRRELVM vm) { (Cvt<std::decay_t<Args>>::Push(vm, args), ...); });
}

} // namespace Sqwrap

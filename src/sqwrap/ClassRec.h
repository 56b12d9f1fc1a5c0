#pragma once

#include "sqwrap/Invoker.h"
#include "sqwrap/Object.h"

#include <cstdint>

namespace Sqwrap {

class Host;
struct ClassRec;

// The script type tag of the class with host index i is kTypeTagBase + i.
constexpr std::intptr_t kTypeTagBase = 4660;

// Reads or writes one member variable of a native object. data is the descriptor's data (the
// member's byte offset in the object).
using MemberGetter = SQInteger (*)(HSQUIRRELVM vm, void* object, const void* data);
using MemberSetter = bool (*)(HSQUIRRELVM vm, void* object, const void* data, SQInteger index);
// From a pointer to an object of a class to its base-class part.
using Upcast = void* (*)(void* object);

// One native type bound as a script class in one host.
struct ClassRec {
    ClassRec(Host& owner, TypeTag* tag, ClassRec* baseRecord, int classIndex);
    // Unlinks the record from its type's list and releases its script objects.
    ~ClassRec();
    ClassRec(const ClassRec&) = delete;
    ClassRec& operator=(const ClassRec&) = delete;

    // Adds a member variable: name reads through getter and writes through setter (null: read
    // only). The first member gives the class its "_get" and "_set" metamethods.
    void BindMember(
        const char* name, const void* data, unsigned size, MemberGetter getter, MemberSetter setter);

    Object cls;
    ClassRec* next = nullptr; // the type's record in another host
    TypeTag* typeTag;
    Object memberTable;
    ClassRec* base;
    int index;
    Upcast upcast = nullptr;
    TInvoker<FunOverloadPolicy, NoCheckPolicy, RefDummyPolicy> constructors;
    Host& host;
};

// The record of the type in this host, moved to the head of the type's list; null when the type is
// not bound there.
ClassRec* FindClass(Host* host, TypeTag* tag);

} // namespace Sqwrap

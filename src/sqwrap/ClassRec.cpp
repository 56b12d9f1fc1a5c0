/*
 * Binds native types to script classes and serves what scripts do with them. BeginClass makes one
 * record per type and host, BindMember fills a member table that the _get and _set closures share,
 * and Construct later finds the same record to pick a constructor for a new instance. The records
 * of one type in different hosts form a linked list whose head is the type tag itself, so
 * creating, finding and destroying a record all rewrite that list. OverloadSet gathers several
 * invokers under one name and binds them together on Commit.
 */
#include "sqwrap/ClassRec.h"

#include "sqwrap/ClassBinder.h"
#include "sqwrap/Host.h"

#include <cstring>

namespace Sqwrap {
namespace {

// A member variable's descriptor, stored as a userdata in the class's member table; the data
// follows it.
struct MemberDesc {
    MemberGetter getter;
    MemberSetter setter; // null: read only
    unsigned dataOffset;
};

const void* DescData(const MemberDesc* desc)
{
    return reinterpret_cast<const char*>(desc) + sizeof(MemberDesc) + desc->dataOffset;
}

// Looks key (index 2) up in the member table (the free variable, at the top); pushes the value.
bool FindMember(HSQUIRRELVM vm)
{
    // The key goes above the table, which is then at -2. On success the value replaces the key, so
    // callers find it at -1, while the call's own arguments keep their indexes from 1.
    sq_push(vm, 2);
    if (SQ_SUCCEEDED(sq_rawget(vm, -2)))
        return true;
    return false;
}

// _get (this, key): a member variable through its getter; other values of the table as they are.
SQInteger GetMetamethod(HSQUIRRELVM vm)
{
    if (!FindMember(vm))
        return sq_throwerror(vm, "Member Variable not found");
    if (sq_gettype(vm, -1) != OT_USERDATA)
        return 1;
    SQUserPointer data = nullptr;
    sq_getuserdata(vm, -1, &data, nullptr);
    const auto* desc = static_cast<const MemberDesc*>(data);
    SQUserPointer object = nullptr;
    sq_getinstanceup(vm, 1, &object, nullptr);
    return desc->getter(vm, object, DescData(desc));
}

// _set (this, key, value): a member variable through its setter. A value that does not convert
// leaves the member unchanged; an instance whose object was destroyed fails.
SQInteger SetMetamethod(HSQUIRRELVM vm)
{
    if (!FindMember(vm))
        return sq_throwerror(vm, "Member Variable not found");
    SQUserPointer data = nullptr;
    // A table value that is no userdata has no descriptor, hence no setter, and is reported like a
    // member bound without one.
    if (SQ_FAILED(sq_getuserdata(vm, -1, &data, nullptr)))
        return sq_throwerror(vm, "Member Variable is readonly");
    const auto* desc = static_cast<const MemberDesc*>(data);
    if (desc->setter == nullptr)
        return sq_throwerror(vm, "Member Variable is readonly");
    if (Detail::WrapsDestroyedObject(vm, 1))
        return sq_throwerror(vm, "the object of the instance was destroyed");
    SQUserPointer object = nullptr;
    sq_getinstanceup(vm, 1, &object, nullptr);
    desc->setter(vm, object, DescData(desc), 3);
    return 0;
}

SQInteger WeakRef(HSQUIRRELVM vm)
{
    sq_weakref(vm, 1);
    return 1;
}

} // namespace

ClassRec::ClassRec(Host& owner, TypeTag* tag, ClassRec* baseRecord, int classIndex)
    : next(*tag)
    , typeTag(tag)
    , base(baseRecord)
    , index(classIndex)
    , host(owner)
{
    *tag = this;
}

ClassRec::~ClassRec()
{
    // Walks the links rather than the records, so removing the head rewrites the type tag without
    // a special case.
    for (ClassRec** link = typeTag; *link != nullptr; link = &(*link)->next) {
        if (*link == this) {
            *link = next;
            break;
        }
    }
}

void ClassRec::BindMember(
    const char* name, const void* data, unsigned size, MemberGetter getter, MemberSetter setter)
{
    const HSQUIRRELVM vm = host.GetVm();
    if (vm == nullptr)
        return;
    // Both closures hold this one table as their free variable, so members bound later are found
    // without binding the metamethods again.
    if (memberTable.IsNull()) {
        memberTable = Object::NewTable(vm);
        for (auto [slot, function] : { std::pair { "_get", &GetMetamethod }, { "_set", &SetMetamethod } }) {
            cls.Push();
            sq_pushstring(vm, slot, -1);
            memberTable.Push();
            sq_newclosure(vm, function, 1);
            sq_newslot(vm, -3, SQFalse);
            sq_poptop(vm);
        }
    }
    auto* desc = static_cast<MemberDesc*>(sq_newuserdata(vm, sizeof(MemberDesc) + size));
    desc->getter = getter;
    desc->setter = setter;
    desc->dataOffset = 0;
    // The data is copied in right behind the header, where DescData looks for it with dataOffset
    // 0; the caller's buffer is not needed afterwards.
    std::memcpy(desc + 1, data, size);
    memberTable.SetSlotFromTop(name);
}

ClassRec* FindClass(Host* host, TypeTag* tag)
{
    for (ClassRec** link = tag; *link != nullptr; link = &(*link)->next) {
        ClassRec* record = *link;
        if (&record->host != host)
            continue;
        // With records A, B, C and a match on C, B is linked to C's successor, C to A, and the tag
        // to C: the order becomes C, A, B.
        if (link != tag) {
            *link = record->next;
            record->next = *tag;
            *tag = record;
        }
        return record;
    }
    return nullptr;
}

namespace Detail {

ClassRec& BeginClass(Host& host, TypeTag* tag, TypeTag* baseTag, SQFUNCTION constructor)
{
    if (ClassRec* existing = FindClass(&host, tag))
        return *existing;
    ClassRec* base = baseTag != nullptr ? FindClass(&host, baseTag) : nullptr;
    ClassRec* record = host.CreateClass(tag, base);
    const HSQUIRRELVM vm = host.GetVm();
    record->cls.Push();
    // The record's index is recoverable from the tag: index 3 gives 4663.
    sq_settypetag(vm, -1, reinterpret_cast<SQUserPointer>(kTypeTagBase + record->index));
    sq_poptop(vm);
    record->cls.BindRawFunction("constructor", constructor, nullptr, 0);
    record->cls.BindRawFunction("weakref", &WeakRef, nullptr, 0);
    return *record;
}

} // namespace Detail

SQInteger Construct(
    HSQUIRRELVM vm, TypeTag* tag, void* storage, void (*defaultConstruct)(void*), SQRELEASEHOOK release)
{
    ClassRec* record = FindClass(Host::FromVm(vm), tag);
    if (storage == nullptr)
        return 0;
    bool built = false;
    if (record != nullptr && !record->constructors.GetCallPolicy().IsEmpty()) {
        const SQInteger top = sq_gettop(vm);
        // The storage is passed as the last constructor argument. For a script call with one int
        // the stack holds instance, int and storage, the three values that CheckPolicy<2, 0, int,
        // void*> counts (2 - 1 + 2 + 0).
        sq_pushuserpointer(vm, storage);
        built = SelectOverload(record->constructors.GetCallPolicy(), vm) != -1;
        sq_settop(vm, top);
    }
    // Also taken when no constructor is listed or the overload call answers -1, so such a script
    // call still gets a default-built object.
    if (!built)
        defaultConstruct(storage);
    sq_setinstanceup(vm, 1, storage);
    sq_setreleasehook(vm, 1, release);
    return 0;
}

OverloadSet::OverloadSet(const Object& target, const char* name)
    : mTarget(target)
    , mName(name)
{
}

OverloadSet::~OverloadSet()
{
    Commit();
}

OverloadSet& OverloadSet::Add(Invoker* invoker)
{
    if (mOverloads == nullptr)
        mOverloads = new TInvoker<FunOverloadPolicy, NoCheckPolicy, RefCountPolicy>();
    mOverloads->GetCallPolicy().Add(invoker);
    return *this;
}

void OverloadSet::Commit()
{
    if (mOverloads == nullptr)
        return;
    mTarget.BindFunction(mName, mOverloads);
    // Cleared so that the destructor does not bind the same set a second time after an explicit
    // Commit.
    mOverloads = nullptr;
}

} // namespace Sqwrap

#pragma once

#include "velk/_tesk/resources/ResMap.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace VFS {

class IOArchive;

// One resource of a file's resource list: an id, a path and the kind's own attributes; the kind
// loads its object on the first lookup of its id and keeps it.
class BaseRes {
public:
    enum : std::uint8_t {
        FlagLocal = 0x1, // the "local" attribute, kept with the record
        FlagLoaded = 0x2, // the record has attempted its load (a failed load is not retried)
    };

    virtual ~BaseRes() = default;

    // The attributes "id", "path" and the flag "local"; kinds add their own after these.
    virtual bool Serialize(IOArchive& archive);
    // Creates or finds the object; sets FlagLoaded first.
    virtual bool Load(ResLoadContext& context) = 0;
    bool IsLoaded() const { return (flags & FlagLoaded) != 0; }
    // The object boxed as the kind's pointer type (null when not loaded).
    virtual boost::any GetValue() = 0;

    std::string id; // empty: reachable only through a "!ref:" path
    std::string path; // relative to the list's folder, or "!ref:" + id
    std::uint8_t flags = 0;
};

using BaseResPtr = boost::shared_ptr<BaseRes>;

// Makes the records of one kind, chosen by the element name of the list entry. Factories form a
// program-wide list: construction pushes a factory at the head, destruction puts the head back to
// the factory's successor (factories end in the reverse order of their construction). Built-in
// factories register on the first use of the list; others register from start-up code before
// loading threads run.
class ResFactory : private boost::noncopyable {
public:
    explicit ResFactory(const char* kindName);
    virtual ~ResFactory();

    // A new record of this kind with its defaults.
    virtual BaseResPtr Create() = 0;

    // The record made by the first factory whose name equals kind without ASCII case; empty when
    // no factory has that name.
    static BaseResPtr CreateByName(const char* kind);

    const char* const name;
    ResFactory* const next;
};

// A file's own resource list: reads the records of one section and answers lookups by id, loading
// a record's object on the first lookup. The parent map is asked first, so resources defined
// further out (up to the application's resource manager) win over the list's own.
//
// Threads: a list belongs to the loader that reads it and is used by one thread at a time.
class ResSection : public ResMap {
public:
    explicit ResSection(ResMap* parentMap);

    // Reads the children of the section name: one record per child, made by the factory of the
    // child's element name. False when the section is missing, when a child's kind has no factory
    // or when a record refuses its attributes; records read before that stay.
    bool Load(IOArchive& archive, const char* name);

    // The parent's object of id when it has one; otherwise the object of the first own record
    // whose id equals id exactly, loaded on the first lookup; empty when neither has it.
    boost::any Get(const char* id) override;

    const std::vector<BaseResPtr>& GetResources() const { return resources; }

    std::string baseDir; // of the archive the section was read from
    ResMap* parent; // not owned; may be null

private:
    std::vector<BaseResPtr> resources; // in file order
};

} // namespace VFS

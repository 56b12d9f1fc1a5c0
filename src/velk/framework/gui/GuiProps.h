#pragma once

#include "velk/_tesk/properties/AnyProperties.h"
#include "velk/core/GCRefable.h"

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <string_view>

namespace VFS {
class IOArchive;
struct ResLoadContext;
} // namespace VFS

namespace Tesk::Gui {

class Props;
using PropsPtr = boost::intrusive_ptr<Props>;

// A set of named GUI properties read from XML: flags (an unsigned), colours (Tesk::Color), texts
// and paths (std::string) and nested resources (VFS::BaseResPtr), looked up by key without regard
// to case, along the chain of base sets. Keys ending in "path" hold paths relative to the file that
// declared them until the set is resolved, then absolute ones.
//
// Threads: read and resolved by one loader; afterwards only read.
class Props : public GCRefable {
public:
    ~Props() override;

    // Looks the base set up, loads the nested resources and makes the path keys absolute; only
    // the first call does anything. A base that is itself being resolved (a cycle of references)
    // is refused and logged.
    virtual bool Resolve(VFS::ResLoadContext& context);
    // Reads the attribute "props" and the property elements of the current element.
    virtual bool Serialize(VFS::IOArchive& archive);
    // Stores the property of the current element; false for an element of no known kind whose name
    // does not start with '_' (such elements are logged with the file and skipped).
    virtual bool ReadProp(VFS::IOArchive& archive);

    // Every child element of the current element through ReadProp.
    void ReadProps(VFS::IOArchive& archive);

    // The value of key in this set, else along the base chain; null when no set has it.
    const boost::any* Find(std::string_view key) const;
    // The value of key when it holds exactly a T, else null.
    template <class T> const T* FindAs(std::string_view key) const
    {
        const boost::any* value = Find(key);
        return value != nullptr ? boost::any_cast<T>(value) : nullptr;
    }

    int resolveCount = 0;
    std::string baseName; // attribute "props"
    PropsPtr base;
    AnyProperties properties;
    std::string sourceName; // the file the set was read from, for messages

protected:
    // The set of id in the context's map: a property set or a prototype boxed as a counted
    // pointer, refused (and logged) while it is being resolved itself; null otherwise.
    PropsPtr FindBase(VFS::ResLoadContext& context, const std::string& id, const char* what) const;

    bool mResolving = false; // true while Resolve runs: a base found in this state closes a cycle
};

} // namespace Tesk::Gui

#pragma once

#include "velk/core/DLinked.h"

#include <boost/any.hpp>

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

namespace VFS {
class IOArchive;
}

namespace Tesk {

// A small ordered bag of named values of any type. Names are unique under ASCII-case-insensitive
// comparison ('/' and '\' differ); entries keep the order in which their names first came.
// Lookups are typed and never convert: a value stored as an int is not found by a request for a
// float. Lookups are linear; bags hold tens of entries.
//
// Threads: nothing here locks. A bag filled at start-up (the application properties) may be read
// from any thread afterwards as long as nobody changes it.
class AnyProperties {
public:
    // One name and its value, owned by the bag. An empty value stands for a name made by GetOrAdd
    // that was given nothing yet.
    struct Entry : DLinked<Entry> {
        explicit Entry(std::string entryName)
            : name(std::move(entryName))
        {
        }

        std::string name;
        boost::any value;
    };

    // Walks the entries in bag order. E is Entry or const Entry.
    template <class E> class EntryIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = E*;
        using reference = E&;

        EntryIterator() = default;
        explicit EntryIterator(const DLinkedBase* node)
            : mNode(node)
        {
        }

        E& operator*() const { return *Entry::FromNode(const_cast<DLinkedBase*>(mNode)); }
        E* operator->() const { return &**this; }
        EntryIterator& operator++()
        {
            mNode = mNode->next;
            return *this;
        }
        EntryIterator operator++(int)
        {
            EntryIterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const EntryIterator&) const = default;

    private:
        const DLinkedBase* mNode = nullptr;
    };

    using iterator = EntryIterator<Entry>;
    using const_iterator = EntryIterator<const Entry>;

    AnyProperties() = default;
    // Copies every entry with a copy of its value.
    AnyProperties(const AnyProperties& other);
    AnyProperties& operator=(const AnyProperties& other);
    ~AnyProperties();

    iterator begin() { return iterator(mEntries.next); }
    iterator end() { return iterator(&mEntries); }
    const_iterator begin() const { return const_iterator(mEntries.next); }
    const_iterator end() const { return const_iterator(&mEntries); }
    bool IsEmpty() const { return mEntries.IsEmpty(); }

    // The entry of that name, or end() when there is none.
    iterator Find(std::string_view name);
    const_iterator Find(std::string_view name) const;

    // The value slot of the entry of that name; a new entry with an empty value is appended when
    // the name is absent.
    boost::any& GetOrAdd(std::string_view name);

    // Stores value under name; the old value and its type are dropped. A new name goes to the back.
    template <class T> void Set(std::string_view name, T value)
    {
        static_assert(!std::is_same_v<T, char*>, "store text as std::string");
        GetOrAdd(name) = std::move(value);
    }
    // A null text stores the empty text.
    void Set(std::string_view name, const char* text)
    {
        GetOrAdd(name) = std::string(text != nullptr ? text : "");
    }

    // Appends a copy of every entry of other whose name this bag lacks, in other's order; entries
    // already here keep their values.
    void Merge(const AnyProperties& other);

    // Removes every entry.
    void Clear();

    // The value of that name when it holds exactly a T, else null.
    template <class T> const T* Find(std::string_view name) const
    {
        const const_iterator found = Find(name);
        return found == end() ? nullptr : boost::any_cast<T>(&found->value);
    }
    template <class T> T* Find(std::string_view name)
    {
        const iterator found = Find(name);
        return found == end() ? nullptr : boost::any_cast<T>(&found->value);
    }

    // The value of that name when it holds exactly a T, else defaultValue. T is always given:
    // Get<float>("Speed", 1) finds a float, where a deduced type would look for an int.
    template <class T> T Get(std::string_view name, const std::type_identity_t<T>& defaultValue) const
    {
        const T* value = Find<T>(name);
        return value != nullptr ? *value : defaultValue;
    }

private:
    // Head of the ring of entries, front first.
    DLinkedBase mEntries;
};

} // namespace Tesk

namespace AnyProps {

// Reads every child element of the archive's current section into props, in document order. The
// element's name is the property's name; its value comes from the first of these attributes that
// is present: "float", "int", "point" (two ints), "rect" (four ints: x, y, width, height), "bool"
// (empty text is true), "text" (the whole text); without any of them the element's own text is
// stored as text. A name seen before takes the new value and type in its old position.
// A typed value that does not parse whole is not stored (the property keeps what it had); the log
// names the file, the element and the text.
void ReadTyped(Tesk::AnyProperties& props, VFS::IOArchive& archive);

} // namespace AnyProps

#include "velk/_tesk/properties/AnyProperties.h"

#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/archive/ValueText.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/core/Geometry.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Tesk {

namespace {

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

AnyProperties::AnyProperties(const AnyProperties& other)
{
    Merge(other);
}

AnyProperties& AnyProperties::operator=(const AnyProperties& other)
{
    if (this != &other) {
        Clear();
        Merge(other);
    }
    return *this;
}

AnyProperties::~AnyProperties()
{
    Clear();
}

AnyProperties::iterator AnyProperties::Find(std::string_view name)
{
    iterator it = begin();
    while (it != end() && !SameName(it->name, name)) {
        ++it;
    }
    return it;
}

AnyProperties::const_iterator AnyProperties::Find(std::string_view name) const
{
    const_iterator it = begin();
    while (it != end() && !SameName(it->name, name)) {
        ++it;
    }
    return it;
}

boost::any& AnyProperties::GetOrAdd(std::string_view name)
{
    const iterator found = Find(name);
    if (found != end()) {
        return found->value;
    }
    auto* entry = new Entry(std::string(name));
    mEntries.InsertBefore(Entry::NodeOf(*entry));
    return entry->value;
}

void AnyProperties::Merge(const AnyProperties& other)
{
    for (const Entry& theirs : other) {
        if (Find(theirs.name) == end()) {
            auto* entry = new Entry(theirs.name);
            entry->value = theirs.value;
            mEntries.InsertBefore(Entry::NodeOf(*entry));
        }
    }
}

void AnyProperties::Clear()
{
    while (!mEntries.IsEmpty()) {
        delete Entry::FromNode(mEntries.next);
    }
}

} // namespace Tesk

namespace AnyProps {

namespace {

constexpr float kFarFloat = 1.0e6f;

// Parses text as a Raw and stores make(raw) under name; false when the text does not parse.
// Numbers take the readable start of the text, as content written for the engine expects ("0.5f"
// as a float is 0.5, "1.5" as an int is 1); a bool must be read whole.
template <class Raw, class Make>
bool StoreParsed(Tesk::AnyProperties& props, const std::string& name, const std::string& text, Make make)
{
    Raw raw {};
    bool read = false;
    if constexpr (std::is_same_v<Raw, bool>) {
        read = VFS::ReadWholeValue(text, raw);
    } else {
        read = VFS::ReadValueStart(text, raw);
    }
    if (!read) {
        return false;
    }
    props.Set(name, make(raw));
    return true;
}

// Stores text as the type its attribute names; false when it does not parse.
bool StoreTyped(
    Tesk::AnyProperties& props, const std::string& name, std::string_view type, const std::string& text)
{
    using Pair = std::int32_t[2];
    using Quad = std::int32_t[4];
    if (type == "float") {
        // A float far beyond any time, rate or position of content is a damaged one.
        float value = 0;
        if (VFS::ReadValueStart(text, value) && !(std::fabs(value) <= kFarFloat)) {
            return false;
        }
        return StoreParsed<float>(props, name, text, [](float v) { return v; });
    }
    if (type == "int") {
        return StoreParsed<std::int32_t>(
            props, name, text, [](std::int32_t v) { return static_cast<int>(v); });
    }
    if (type == "point") {
        return StoreParsed<Pair>(
            props, name, text, [](const Pair& v) { return Fw::TPoint<int>(v[0], v[1]); });
    }
    if (type == "rect") {
        return StoreParsed<Quad>(
            props, name, text, [](const Quad& v) { return Fw::TRect<int>(v[0], v[1], v[2], v[3]); });
    }
    if (type == "bool") {
        return StoreParsed<bool>(props, name, text, [](bool v) { return v; });
    }
    props.Set(name, text);
    return true;
}

} // namespace

void ReadTyped(Tesk::AnyProperties& props, VFS::IOArchive& archive)
{
    // Attribute names in the order in which they decide the type.
    static constexpr const char* kTypes[] = { "float", "int", "point", "rect", "bool", "text" };

    const std::string section = archive.GetSectionName();
    VFS::SectionScope child(archive);
    while (child.EnterNextChild()) {
        const std::string name = archive.GetSectionName();
        // The element's own text, taken before any attribute is looked at.
        std::string text;
        archive.Value();
        VFS::SerializeValue(archive.GetValueStream(), text);

        const char* type = nullptr;
        for (const char* candidate : kTypes) {
            if (archive.Attrib(candidate)) {
                type = candidate;
                VFS::SerializeValue(archive.GetValueStream(), text);
                break;
            }
        }
        if (type == nullptr) {
            props.Set(name, text);
        } else if (!StoreTyped(props, name, type, text)) {
            // Log messages are cut at 256 characters: a long value is shown in part.
            constexpr std::size_t kShownText = 64;
            if (text.size() > kShownText) {
                text.resize(kShownText);
                text += "...";
            }
            Tesk::LogContentError("XML file \"" + ShownPath(archive.GetName()) + "\": <" + section + ">/<"
                + name + ">: " + type + " value \"" + text + "\" does not parse; skipped");
        }
    }
}

} // namespace AnyProps

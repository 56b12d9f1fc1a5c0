/*
 * Reads property sets from XML and links them into chains. Serialize must come first: it stores
 * raw values and the name of the base set. Resolve then uses the loading context to find that
 * base, load nested resources and rewrite paths, and after that Find can search the whole chain.
 * FindBase also serves prototypes, which share the resolving mark that detects cycles of
 * references.
 */
#include "velk/framework/gui/GuiProps.h"

#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/resources/ResSection.h"
#include "velk/core/Color.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/gui/GuiProto.h"

#include <cstdint>

namespace Tesk::Gui {

namespace {

// Keys of four or more characters ending in "path" hold paths relative to the declaring file.
bool IsPathKey(const std::string& key)
{
    return key.size() >= 4 && EqualNoCase(std::string_view(key).substr(key.size() - 4), "path");
}

// Positions the value stream on the attribute "val", else on the element's own text (the first
// tag of an element that holds only text).
VFS::ValueIOStream& PropertyValue(VFS::IOArchive& archive)
{
    if (!archive.Attrib("val"))
        archive.Tag();
    return archive.GetValueStream();
}

void LogGuiError(const std::string& file, const std::string& message)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "GUI file '" << file << "': " << message << "\n";
}

} // namespace

Props::~Props() = default;

PropsPtr Props::FindBase(VFS::ResLoadContext& context, const std::string& id, const char* what) const
{
    if (context.map == nullptr)
        return nullptr;
    // boost::any_cast matches the exact stored type, so a boxed ProtoPtr is not found as a
    // PropsPtr and both have to be tried.
    const boost::any value = context.map->Get(id.c_str());
    PropsPtr found;
    if (const auto* props = boost::any_cast<PropsPtr>(&value))
        found = *props;
    else if (const auto* proto = boost::any_cast<ProtoPtr>(&value))
        found = *proto;
    if (!found) {
        LogGuiError(sourceName, std::string("no ") + what + " '" + id + "'");
        return nullptr;
    }
    // The mark is still set on every set whose Resolve is under way further up the call stack, so
    // a set that names itself is caught here too. Linking it would make Find loop forever on a
    // missing key.
    if (found->mResolving) {
        LogGuiError(sourceName, std::string("the ") + what + " '" + id + "' refers back to itself; ignored");
        return nullptr;
    }
    return found;
}

bool Props::Resolve(VFS::ResLoadContext& context)
{
    // The count rises before any work, so a nested call on the same set returns at once. Running
    // the steps twice would also normalise paths that are already absolute.
    if (++resolveCount > 1)
        return true;
    mResolving = true;
    if (!baseName.empty() && !base)
        base = FindBase(context, baseName, "base property set");
    if (base)
        base->Resolve(context);
    for (AnyProperties::Entry& entry : properties) {
        // Casting the address of the value yields a pointer into the entry, so the path below is
        // changed in place; entries of other types, such as flags and colours, match neither cast
        // and stay as they are.
        if (auto* record = boost::any_cast<VFS::BaseResPtr>(&entry.value)) {
            if (*record && !(*record)->IsLoaded())
                (*record)->Load(context);
        } else if (auto* text = boost::any_cast<std::string>(&entry.value)) {
            if (IsPathKey(entry.name))
                *text = VFS::Normalize(*text, context.baseDir);
        }
    }
    mResolving = false;
    return true;
}

bool Props::Serialize(VFS::IOArchive& archive)
{
    // Kept because a missing base is only noticed in Resolve, when the archive is no longer at
    // hand to name the file.
    sourceName = archive.GetName();
    archive.SerializeAttribString("props", baseName);
    ReadProps(archive);
    return true;
}

void Props::ReadProps(VFS::IOArchive& archive)
{
    VFS::SectionScope child(archive);
    for (bool more = child.EnterNextChild(); more; more = child.NextChild())
        ReadProp(archive);
}

bool Props::ReadProp(VFS::IOArchive& archive)
{
    const std::string kind = archive.GetSectionName();
    std::string key;
    archive.SerializeAttribString("key", key);
    // The element name ends the key: key="back" on a Color element is stored as "back.Color", and
    // without the attribute the key is just "Color".
    if (!key.empty())
        key += '.';
    key += kind;

    if (EqualNoCase(kind, "Flags")) {
        std::uint32_t flags = 0;
        // Flags that cannot be read leave the key unset, so a lookup can still find the base's
        // value; a Text or Path element is stored even when nothing was read.
        if (VFS::SerializeValue(PropertyValue(archive), flags))
            properties.Set(key, flags);
        return true;
    }
    if (EqualNoCase(kind, "Color")) {
        std::int32_t read[4] = {};
        const int count = PropertyValue(archive).Int(read, 4);
        std::int32_t channels[4] = { 255, 255, 255, 255 }; // channels not given stay 255
        for (int i = 0; i < count; ++i)
            channels[i] = read[i];
        properties.Set(key, Color(channels[0], channels[1], channels[2], channels[3]));
        return true;
    }
    if (EqualNoCase(kind, "Path") || EqualNoCase(kind, "Text")) {
        std::string text;
        VFS::SerializeValue(PropertyValue(archive), text);
        properties.Set(key, std::move(text));
        return true;
    }
    VFS::BaseResPtr record = VFS::ResFactory::CreateByName(kind.c_str());
    if (!record) {
        if (!kind.empty() && kind[0] == '_')
            return true;
        LogGuiError(archive.GetName(), "unknown property element '" + kind + "' skipped");
        return false;
    }
    record->Serialize(archive);
    properties.Set(key, record);
    return true;
}

const boost::any* Props::Find(std::string_view key) const
{
    // The nearest set wins, so a key stored here hides the same key in its bases.
    for (const Props* set = this; set != nullptr; set = set->base.get()) {
        const auto found = set->properties.Find(key);
        if (found != set->properties.end())
            return &found->value;
    }
    return nullptr;
}

} // namespace Tesk::Gui

/*
 * Keeps the registry of record factories and the resource lists built with it. ResSection::Load
 * asks the registry for a record per child element and lets the record read its attributes,
 * without loading its object yet. Get loads a record on its first lookup and passes the list
 * itself as the map, so a reference in one record can load another.
 */
#include "velk/_tesk/resources/ResSection.h"

#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/resources/ResKinds.h"
#include "velk/core/TextUtils.h"

namespace VFS {

namespace {

ResFactory* gFactories = nullptr; // head of the registry

} // namespace

bool BaseRes::Serialize(IOArchive& archive)
{
    archive.SerializeKey("id", id, std::string());
    archive.SerializeKey("path", path, std::string());
    const bool local = archive.SerializeFlag("local", (flags & FlagLocal) != 0);
    flags = static_cast<std::uint8_t>(local ? flags | FlagLocal : flags & ~FlagLocal);
    return true;
}

ResFactory::ResFactory(const char* kindName)
    : name(kindName)
    , next(gFactories)
{
    gFactories = this;
}

ResFactory::~ResFactory()
{
    gFactories = next;
}

BaseResPtr ResFactory::CreateByName(const char* kind)
{
    RegisterBuiltInResFactories();
    // The search starts at the newest factory, so of two with the same name the one constructed
    // last wins.
    for (ResFactory* factory = gFactories; factory != nullptr; factory = factory->next) {
        if (EqualNoCase(factory->name, kind))
            return factory->Create();
    }
    return {};
}

ResSection::ResSection(ResMap* parentMap)
    : parent(parentMap)
{
    RegisterBuiltInResFactories();
}

bool ResSection::Load(IOArchive& archive, const char* name)
{
    baseDir = archive.GetBaseDir();
    SectionScope section(archive, name);
    if (!section)
        return false;
    SectionScope child(archive);
    for (bool more = child.EnterNextChild(); more; more = child.NextChild()) {
        BaseResPtr record = ResFactory::CreateByName(archive.GetSectionName());
        if (!record || !record->Serialize(archive))
            return false;
        resources.push_back(record);
    }
    return true;
}

boost::any ResSection::Get(const char* id)
{
    if (parent != nullptr) {
        boost::any value = parent->Get(id);
        // A box holding a null pointer is not empty: a parent record whose load failed ends the
        // search here.
        if (!value.empty())
            return value;
    }
    for (const BaseResPtr& record : resources) {
        if (record->id != id)
            continue;
        if (!record->IsLoaded()) {
            ResLoadContext context(this, std::string());
            context.baseDir = baseDir;
            // Load marks the record first, so records that refer to each other in a circle end
            // with null objects instead of recursing.
            record->Load(context);
        }
        return record->GetValue();
    }
    return {};
}

} // namespace VFS

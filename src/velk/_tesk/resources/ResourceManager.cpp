/*
 * Extends the framework's resource manager with strings, string tables, particle systems and
 * record kinds registered by element name, kept in the maps of Impl. During manifest parsing,
 * ParseExtraElement routes such elements to ParseCommon together with the map meant for the new
 * record; the getters later look ids up in these maps. Impl also answers lookups by id with the
 * manager's images, fonts and sounds. A creator has to be registered before a manifest that uses
 * its element is parsed.
 */
#include "velk/_tesk/resources/ResourceManager.h"

#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/resources/XmlParser.h"

namespace Tesk {

namespace {

const std::string* FindAttribute(const Fw::XMLElement& element, const char* name)
{
    const auto found = element.mAttributes.find(name);
    return found == element.mAttributes.end() ? nullptr : &found->second;
}

} // namespace

ResourceManager::ParticleSystemRes::ParticleSystemRes()
{
    mType = ResType_ParticleSystem;
}

ResourceManager::ParticleSystemRes::~ParticleSystemRes() = default;

void ResourceManager::ParticleSystemRes::DeleteResource()
{
    mDefinition.reset();
}

// The cursors start at the end of their maps, so the maps must be declared before them in Impl.
ResourceManager::Impl::Impl(ResourceManager& owner)
    : manager(owner)
    , particleCursor(particleSystems.end())
    , stringTableCursor(stringTables.end())
    , anyCursor(anyResources.end())
{
}

// An id is tried as an image, then a font, then a sound, so an id shared by several kinds answers
// with the first of these. "SoundManager", in any letter case, is reserved and answers with the
// manager's sound manager.
boost::any ResourceManager::Impl::Get(const char* id)
{
    if (EqualNoCase(id, "SoundManager"))
        return manager.GetSoundManager();
    if (Fw::ImagePtr image = manager.GetOrLoadImage(id))
        return image;
    if (Fw::Font* font = manager.GetOrLoadFont(id))
        return font;
    if (Fw::SoundSourcePtr sound = manager.GetOrLoadSound(id))
        return sound;
    return {};
}

ResourceManager::ResourceManager(Fw::SoundManager* soundManager)
    : Fw::ResourceManager(soundManager)
    , mImpl(std::make_unique<Impl>(*this))
{
}

ResourceManager::~ResourceManager()
{
    for (Impl::RecordMap* map :
        { &mImpl->particleSystems, &mImpl->strings, &mImpl->stringTables, &mImpl->anyResources }) {
        for (auto& [id, res] : *map)
            res->DeleteResource();
        map->clear();
    }
    mImpl.reset();
}

void ResourceManager::RegisterResourceKind(const std::string& elementName, AnyResCreator creator)
{
    CriticalSectionLock hold(mLock);
    // An entry that is already there is kept, so the first creator of an element name stays in
    // force.
    mImpl->creators.emplace(elementName, std::move(creator));
}

particle_system_definition* ResourceManager::GetParticleSystem(const std::string& id)
{
    CriticalSectionLock hold(mLock);
    const auto found = mImpl->particleSystems.find(id);
    if (found == mImpl->particleSystems.end())
        return nullptr;
    // The cast relies on ParseParticleSystem filing ParticleSystemRes records in this map. The
    // returned pointer does not keep the definition alive; DeleteResource drops it.
    return static_cast<ParticleSystemRes*>(found->second.get())->mDefinition.get();
}

std::shared_ptr<StringTable> ResourceManager::GetStringTable(const std::string& id)
{
    CriticalSectionLock hold(mLock);
    const auto found = mImpl->stringTables.find(id);
    if (found == mImpl->stringTables.end())
        return nullptr;
    return static_cast<StringTableRes*>(found->second.get())->mTable;
}

std::shared_ptr<StringTable> ResourceManager::GetStringTableOrThrow(const std::string& id)
{
    // GetStringTable takes the same lock again, so mLock has to be re-entrant. Holding it here
    // also covers Fail and the reading of mError for the exception.
    CriticalSectionLock hold(mLock);
    if (std::shared_ptr<StringTable> table = GetStringTable(id))
        return table;
    Fail(StrFormat("StringTable resource not found: %s", id.c_str()));
    throw Fw::ResourceManagerException(mError);
}

std::string ResourceManager::GetString(const std::string& tableId, const std::string& key)
{
    return GetStringTableOrThrow(tableId)->GetString(key);
}

std::string ResourceManager::GetStringByPath(const std::string& text)
{
    // The table id is the part before the first slash, but the key is the whole text:
    // "Menu/File/Open" is looked up in full in the table "Menu". Text without a slash comes back
    // unchanged.
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        return text;
    return GetString(text.substr(0, slash), text);
}

ResourceManager::AnyRes* ResourceManager::GetAnyRes(const std::string& id)
{
    CriticalSectionLock hold(mLock);
    const auto found = mImpl->anyResources.find(id);
    return found == mImpl->anyResources.end() ? nullptr : static_cast<AnyRes*>(found->second.get());
}

int ResourceManager::CountGroupResources(const std::string& group) const
{
    CriticalSectionLock hold(mLock);
    return CountBaseResources(group) + CountMapResources(mImpl->particleSystems, group)
        + CountMapResources(mImpl->stringTables, group) + CountMapResources(mImpl->anyResources, group);
}

void ResourceManager::DeleteResources(const std::string& group)
{
    CriticalSectionLock hold(mLock);
    DeleteMapResources(mImpl->strings, group);
    DeleteMapResources(mImpl->particleSystems, group);
    DeleteMapResources(mImpl->anyResources, group);
    Fw::ResourceManager::DeleteResources(group);
}

std::string ResourceManager::GetCurrentResourceId() const
{
    CriticalSectionLock hold(mLock);
    return mCurResId;
}

std::string ResourceManager::GetCurrentResourcePath() const
{
    CriticalSectionLock hold(mLock);
    return mCurResPath;
}

void ResourceManager::SetCurrentResource(const BaseRes* res)
{
    mCurResId = res->mId;
    mCurResPath = res->mPath;
}

bool ResourceManager::ParseSetDefaults(const Fw::XMLElement& element)
{
    Fw::ResourceManager::ParseSetDefaults(element);
    // The presence of the attribute counts, not its value. The closing slash is taken off for
    // resolving and put back afterwards: a default path "img" becomes the folder img below the
    // manifest's folder.
    if (element.mAttributes.count("relative") != 0)
        mDefaultPath = VFS::AddSlash(VFS::Normalize(RemoveTrailingSlash(mDefaultPath), ManifestFolder()));
    return true;
}

bool ResourceManager::ParseExtraElement(const Fw::XMLElement& element)
{
    const std::string& name = element.mValue;
    if (name == "StringTable")
        return ParseStringTable(element);
    if (name == "String")
        return ParseString(element);
    if (name == "PSystem")
        return ParseParticleSystem(element);
    if (name == "Include") {
        const std::string* path = FindAttribute(element, "path");
        if (path == nullptr)
            path = FindAttribute(element, "file");
        if (path == nullptr)
            return Fail("Incorrect Include element");
        // A plain path such as "sub/a.xml" is resolved against the including manifest's folder.
        // With an "abs" attribute, or a leading dot and slash as in "./a.xml", it is used as
        // written.
        const bool dotted = path->size() >= 3 && (path->starts_with("./") || path->starts_with(".\\"));
        return IncludeManifest(*path, element.mAttributes.count("abs") == 0 && !dotted);
    }
    const auto creator = mImpl->creators.find(name);
    if (creator == mImpl->creators.end())
        return false;
    std::unique_ptr<AnyRes> record = creator->second();
    if (!record)
        return false;
    // Ownership moves to ParseCommon, so from here on the record is reached through the returned
    // pointer.
    BaseRes* registered = ParseCommon(element, std::move(record), mImpl->anyResources);
    if (registered == nullptr)
        return false;
    static_cast<AnyRes*>(registered)->OnParsed();
    return true;
}

bool ResourceManager::ParseString(const Fw::XMLElement& element)
{
    Fw::XMLElement withPath = element;
    // A String without a path gets "@" in a copy of the element; a path from the manifest is kept.
    if (withPath.GetAttribute("path").empty())
        withPath.mAttributes["path"] = std::string("@");
    return ParseCommon(withPath, std::make_unique<StringRes>(), mImpl->strings) != nullptr;
}

bool ResourceManager::ParseStringTable(const Fw::XMLElement& element)
{
    return ParseCommon(element, std::make_unique<StringTableRes>(), mImpl->stringTables) != nullptr;
}

bool ResourceManager::ParseParticleSystem(const Fw::XMLElement& element)
{
    auto* res = static_cast<ParticleSystemRes*>(
        ParseCommon(element, std::make_unique<ParticleSystemRes>(), mImpl->particleSystems));
    if (res == nullptr)
        return false;
    res->mImageId = element.GetAttribute("imageid");
    return true;
}

bool ResourceManager::IncludeManifest(const std::string& path, bool relative)
{
    const std::string file = relative ? VFS::Normalize(path, ManifestFolder()) : path;

    // A manifest that includes itself, directly or through others, would be read without end.
    const bool outermost = mManifestsReading.empty();
    // The outermost manifest is entered too, so an Include leading back to it is caught. When
    // a.xml includes b.xml the list holds both, and an Include of a.xml inside b.xml is refused.
    if (outermost && mXMLParser)
        mManifestsReading.push_back(VFS::Normalize(mXMLParser->GetFileName(), ""));
    const std::string key = VFS::Normalize(file, "");
    for (const std::string& reading : mManifestsReading) {
        if (EqualNoCase(reading, key)) {
            if (outermost)
                mManifestsReading.clear();
            return Fail("Include of a manifest already being read: " + file);
        }
    }
    mManifestsReading.push_back(key);

    // ParseResourcesFile works on this manager's members, so the outer manifest's parser, defaults
    // and group are put aside and brought back afterwards, whether the inner file parsed or not.
    std::unique_ptr<Fw::XMLParser> parser = std::move(mXMLParser);
    const std::string defaultPath = std::move(mDefaultPath);
    const std::string defaultIdPrefix = std::move(mDefaultIdPrefix);
    const std::string group = mCurResGroup;
    ResList* groupList = mCurResGroupList;
    // Moved-from strings have unspecified content, so they are emptied explicitly; the included
    // file starts without the outer defaults.
    mDefaultPath.clear();
    mDefaultIdPrefix.clear();
    mCurResGroupList = nullptr;

    const bool parsed = ParseResourcesFile(file);
    // The entry goes once the file is read, so one manifest may include another twice in a row.
    mManifestsReading.pop_back();
    if (outermost)
        mManifestsReading.clear();

    mXMLParser = std::move(parser);
    mDefaultPath = defaultPath;
    mDefaultIdPrefix = defaultIdPrefix;
    mCurResGroup = group;
    mCurResGroupList = groupList;
    return parsed;
}

} // namespace Tesk

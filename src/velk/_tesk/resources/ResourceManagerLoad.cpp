// Loading the extended kinds: particle systems, string tables and registered kinds, after the
// images, sounds and fonts of the group.
#include "velk/_tesk/resources/ResourceManager.h"

#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/_tesk/particles/ParticleSystemFile.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/resources/XmlParser.h"

#include <string_view>

namespace Tesk {

namespace {

// Marks an mPath that names another record of the same kind by id instead of a file.
constexpr std::string_view kRefPrefix = "!ref:";

bool IsAlias(const std::string& path)
{
    return std::string_view(path).starts_with(kRefPrefix);
}

// Marks a record as being resolved while an alias chain is followed through it.
class ResolvingScope {
public:
    ResolvingScope(
        std::set<const Fw::ResourceManager::BaseRes*>& resolving, const Fw::ResourceManager::BaseRes* res)
        : mResolving(resolving)
        , mRes(res)
    {
        mResolving.insert(mRes);
    }
    // Runs on each way out of the scope, so a failed target load does not leave the alias marked
    // and make later references to it look like a cycle.
    ~ResolvingScope() { mResolving.erase(mRes); }
    ResolvingScope(const ResolvingScope&) = delete;
    ResolvingScope& operator=(const ResolvingScope&) = delete;

private:
    std::set<const Fw::ResourceManager::BaseRes*>& mResolving;
    const Fw::ResourceManager::BaseRes* mRes;
};

} // namespace

// NextPending only moves its cursors forward, so without this rewind a new group would start where
// the last one stopped and miss the records before that point.
void ResourceManager::BeginLoadResources(const std::string& group)
{
    CriticalSectionLock hold(mLock);
    mImpl->particleCursor = mImpl->particleSystems.begin();
    mImpl->stringTableCursor = mImpl->stringTables.begin();
    mImpl->anyCursor = mImpl->anyResources.begin();
    Fw::ResourceManager::BeginLoadResources(group);
}

// An empty mCurResGroup matches records of any group. Once a cursor reaches the end of its map,
// further calls return null until BeginLoadResources rewinds it.
ResourceManager::BaseRes* ResourceManager::NextPending(
    ResMap& map, ResMap::iterator& cursor, const std::function<bool(BaseRes&)>& want)
{
    while (cursor != map.end()) {
        // The cursor steps on before the record is tested, so a record whose load fails is not
        // handed out again in the same pass.
        BaseRes* res = (cursor++)->second.get();
        if (!mCurResGroup.empty() && !SameGroup(res->mResGroup, mCurResGroup))
            continue;
        if (res->mFromProgram || !want(*res))
            continue;
        return res;
    }
    return nullptr;
}

// Takes one step per call. False means either a failure or that nothing is left, so a caller has
// to look at the failure state to tell them apart.
bool ResourceManager::LoadPendingResource()
{
    CriticalSectionLock hold(mLock);
    if (mHasFailed)
        return false;
    if (Fw::ResourceManager::LoadPendingResource())
        return true;

    // A system may already have been loaded through an alias: if "a" is "!ref:b", loading "a" also
    // loads "b", and the cursor then passes over "b" because its definition is set.
    const auto noDefinition = [](BaseRes& res) { return !static_cast<ParticleSystemRes&>(res).mDefinition; };
    if (BaseRes* res = NextPending(mImpl->particleSystems, mImpl->particleCursor, noDefinition)) {
        SetCurrentResource(res);
        return DoLoadParticleSystem(static_cast<ParticleSystemRes*>(res));
    }
    const auto noTable = [](BaseRes& res) { return !static_cast<StringTableRes&>(res).mTable; };
    if (BaseRes* res = NextPending(mImpl->stringTables, mImpl->stringTableCursor, noTable)) {
        SetCurrentResource(res);
        return DoLoadStringTable(static_cast<StringTableRes*>(res));
    }
    if (BaseRes* res = NextPending(mImpl->anyResources, mImpl->anyCursor, [](BaseRes&) { return true; })) {
        SetCurrentResource(res);
        return static_cast<AnyRes*>(res)->Load(*this);
    }
    return false;
}

// Notes the record as current before the base class loads it, as LoadPendingResource does for the
// extended kinds, so the current id and path already name it if the load fails.
bool ResourceManager::DoLoadImage(ImageRes* res)
{
    SetCurrentResource(res);
    return Fw::ResourceManager::DoLoadImage(res);
}

bool ResourceManager::DoLoadFont(FontRes* res)
{
    SetCurrentResource(res);
    return Fw::ResourceManager::DoLoadFont(res);
}

bool ResourceManager::DoLoadSound(SoundRes* res)
{
    SetCurrentResource(res);
    return Fw::ResourceManager::DoLoadSound(res);
}

bool ResourceManager::DoLoadParticleSystem(ParticleSystemRes* res)
{
    if (IsAlias(res->mPath)) {
        // "!ref:smoke" gives the id "smoke".
        const std::string id = res->mPath.substr(kRefPrefix.size());
        const auto found = mImpl->particleSystems.find(id);
        // Stops cycles. With "a" referring to "b" and "b" to "a", loading "a" marks "a" and goes
        // on to "b", whose target "a" is already marked, so the load fails instead of recursing
        // forever. A record naming itself fails the same way, one call deeper.
        if (found == mImpl->particleSystems.end() || mResolving.count(found->second.get()) != 0)
            return Fail("Particle System Ref System not found: " + id);
        auto* target = static_cast<ParticleSystemRes*>(found->second.get());
        // The target is loaded here whatever group it belongs to, since an alias needs its
        // definition at once.
        if (!target->mDefinition) {
            const ResolvingScope resolving(mResolving, res);
            if (!DoLoadParticleSystem(target))
                return false;
        }
        // A copy, not a shared definition: the alias may put in its own image below without
        // changing the target's.
        res->mDefinition = std::make_unique<particle_system_definition>(*target->mDefinition);
        if (!res->mImageId.empty())
            res->mDefinition->emitter.image = GetImage(res->mImageId);
        return true;
    }

    // The context hands the loader this manager's resource map, so ids inside the file resolve
    // through Impl::Get.
    std::string error;
    res->mDefinition = LoadParticleSystemDefinition(
        res->mPath + ".xml", res->mImageId, VFS::ResLoadContext(mImpl.get(), res->mPath), error);
    return res->mDefinition ? true : Fail(error);
}

bool ResourceManager::DoLoadStringTable(StringTableRes* res)
{
    if (IsAlias(res->mPath)) {
        const std::string id = res->mPath.substr(kRefPrefix.size());
        const auto found = mImpl->stringTables.find(id);
        if (found == mImpl->stringTables.end() || mResolving.count(found->second.get()) != 0)
            return Fail("String Table Ref not found: " + id);
        auto* target = static_cast<StringTableRes*>(found->second.get());
        if (!target->mTable) {
            const ResolvingScope resolving(mResolving, res);
            if (!DoLoadStringTable(target))
                return false;
        }
        // Both records share one table, so deleting either record's resource leaves the other's
        // table alive.
        res->mTable = target->mTable;
        return true;
    }

    Fw::XMLParser parser;
    const bool opened = parser.OpenFile(res->mPath);
    res->mTable = std::make_shared<StringTable>();
    if (!opened) {
        // A non-empty pack name tells a damaged file from one that is missing.
        const std::string pack = VFS::DamagedIn(res->mPath);
        return Fail(pack.empty() ? "String Table file not found: " + res->mPath
                                 : "String Table file is damaged in " + pack + ": " + ShownPath(res->mPath));
    }
    if (!res->mTable->Load(parser)) {
        std::string message = "String Table file xml parsing error: " + res->mPath;
        // The position is added only for errors of the parser itself; when Load rejects content
        // that parsed well, there is no parser error text to show.
        if (parser.HasFailed())
            message += " (" + parser.GetErrorText() + " on Line " + std::to_string(parser.GetCurrentLineNum())
                + ")";
        return Fail(message);
    }
    return true;
}

} // namespace Tesk

#pragma once

#include "velk/_tesk/particles/PSystemInfo.h"
#include "velk/_tesk/resources/ResMap.h"
#include "velk/framework/resources/ResourceManager.h"

#include <boost/noncopyable.hpp>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

class StringTable;

namespace Tesk {

class particle_system_definition;
namespace Gui {
class Proto;
}

// The resource manager the application creates. Besides images, sounds and fonts it registers
// string tables ("StringTable"), strings ("String"), particle systems ("PSystem") and the element
// names the application registers with a creator, and reads further manifests named by "Include".
// Its extension part (Impl) is the resource map through which scene, particle and GUI files
// resolve ids: images, fonts and sounds load there on demand.
//
// Loading order of a group: its images, sounds and fonts in manifest order, then its particle
// systems, string tables and registered kinds, each kind in the order of its ids. Strings are
// registered for lookups by id and never loaded.
//
// Threads and locks as for Fw::ResourceManager: the one manager lock guards these maps too.
class ResourceManager : public Fw::ResourceManager, public PSystemResourceSource, private boost::noncopyable {
public:
    enum ResTypeExt {
        ResType_String = 10,
        ResType_ParticleSystem = 11,
        ResType_Any = 12,
        ResType_StringTable = 13
    };

    struct StringRes : BaseRes {
        StringRes() { mType = ResType_String; }
    };

    struct ParticleSystemRes : BaseRes {
        ParticleSystemRes();
        ~ParticleSystemRes() override;
        void DeleteResource() override;

        std::unique_ptr<particle_system_definition> mDefinition;
        std::string mImageId; // "imageid": replaces the definition's particle image
    };

    struct StringTableRes : BaseRes {
        StringTableRes() { mType = ResType_StringTable; }
        void DeleteResource() override { mTable.reset(); }

        std::shared_ptr<StringTable> mTable; // shared with the aliases of the table
    };

    // A record of a registered element name; derived classes hold the object.
    struct AnyRes : BaseRes {
        AnyRes() { mType = ResType_Any; }
        void DeleteResource() override = 0;
        // Called once the record is registered.
        virtual void OnParsed() { }
        // Whether the held object is of type.
        virtual bool HoldsType(const std::type_info& type) const = 0;
        // Loads the held object; failures go to the manager's Fail. Runs on every load of the group.
        virtual bool Load(ResourceManager& manager) = 0;
    };

    using AnyResCreator = std::function<std::unique_ptr<AnyRes>()>;

    // The map through which loaders resolve resource ids.
    class Impl : public VFS::ResMap, private boost::noncopyable {
    public:
        explicit Impl(ResourceManager& owner);

        // "SoundManager" in any letter case: the sound manager (raw pointer). Otherwise the image
        // (counted), the font (raw) or the sound (counted) of id, loaded on demand; empty when no
        // such id is registered or its load failed.
        boost::any Get(const char* id) override;

        // Inside this class ResMap names the map interface, so the record maps get their own name.
        using RecordMap = Fw::ResourceManager::ResMap;

        ResourceManager& manager;
        RecordMap particleSystems;
        RecordMap strings;
        RecordMap stringTables;
        RecordMap anyResources;
        RecordMap::iterator particleCursor;
        RecordMap::iterator stringTableCursor;
        RecordMap::iterator anyCursor;
        std::map<std::string, AnyResCreator> creators;
    };

    explicit ResourceManager(Fw::SoundManager* soundManager);
    ~ResourceManager() override;

    Impl* GetImpl() { return mImpl.get(); }

    // Adds a creator for the element name unless the name has one already.
    void RegisterResourceKind(const std::string& elementName, AnyResCreator creator);

    // Registers the element name for GUI prototype files (Tesk::SharedRes<Gui::Proto> records).
    void RegisterGuiProtoType(const std::string& elementName);
    // The loaded prototype of id, or null (not registered, not a prototype, not loaded).
    boost::intrusive_ptr<Gui::Proto> GetGuiProto(const std::string& id);

    // The loaded definition of id, or null (not registered, not loaded). It stays owned here.
    particle_system_definition* GetParticleSystem(const std::string& id) override;
    VFS::ResMap* GetResMap() override { return mImpl.get(); }

    // The loaded table of id, or null.
    std::shared_ptr<StringTable> GetStringTable(const std::string& id);
    // The loaded table of id; otherwise records "StringTable resource not found: <id>" and throws.
    std::shared_ptr<StringTable> GetStringTableOrThrow(const std::string& id);
    // The text of key in the table of tableId ("#n" picks by number); throws as above.
    std::string GetString(const std::string& tableId, const std::string& key);
    // A text without '/' as it is; otherwise the text as a key of the table named by the part
    // before the first '/'.
    std::string GetStringByPath(const std::string& text);
    AnyRes* GetAnyRes(const std::string& id);

    // The load steps a group takes: its images, sounds and fonts, particle systems, string tables
    // and registered kinds (not "!program").
    int CountGroupResources(const std::string& group) const;

    bool LoadPendingResource() override;
    void BeginLoadResources(const std::string& group) override;
    void DeleteResources(const std::string& group) override;

    // The id and path of the record whose load started last.
    std::string GetCurrentResourceId() const;
    std::string GetCurrentResourcePath() const;

protected:
    bool ParseSetDefaults(const Fw::XMLElement& element) override;
    bool ParseExtraElement(const Fw::XMLElement& element) override;
    bool DoLoadImage(ImageRes* res) override;
    bool DoLoadFont(FontRes* res) override;
    bool DoLoadSound(SoundRes* res) override;

    virtual bool ParseString(const Fw::XMLElement& element);
    virtual bool ParseStringTable(const Fw::XMLElement& element);
    virtual bool ParseParticleSystem(const Fw::XMLElement& element);
    virtual bool DoLoadStringTable(StringTableRes* res);
    virtual bool DoLoadParticleSystem(ParticleSystemRes* res);
    // Reads another manifest in the middle of the current one, with empty defaults of its own.
    virtual bool IncludeManifest(const std::string& path, bool relative);
    virtual void SetCurrentResource(const BaseRes* res);

private:
    // The next record at cursor that belongs to the loading group and passes want; the cursor
    // moves past it.
    BaseRes* NextPending(ResMap& map, ResMap::iterator& cursor, const std::function<bool(BaseRes&)>& want);

    std::unique_ptr<Impl> mImpl;
    std::string mCurResId;
    std::string mCurResPath;
    std::set<const BaseRes*> mResolving; // aliases being followed, to stop a cycle of references
    std::vector<std::string> mManifestsReading; // normalised names of the manifests being included
};

// A registered-kind record that holds one counted T; Load is T's own.
template <class T> struct SharedRes : ResourceManager::AnyRes {
    void DeleteResource() override { mObject = nullptr; }
    bool HoldsType(const std::type_info& type) const override { return type == typeid(T); }

    boost::intrusive_ptr<T> mObject;
};

} // namespace Tesk

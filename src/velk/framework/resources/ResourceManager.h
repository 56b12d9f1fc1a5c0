#pragma once

#include "velk/core/Threads.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/image/ImageLoadSettings.h"
#include "velk/framework/sound/SoundManager.h"

#include <cstdint>
#include <exception>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Fw {

struct XMLElement;
class XMLParser;

// Thrown by the lookups that require a loaded resource. Carries the manager's error text at the
// moment of the throw (the first error since the last reset, so possibly an older one).
class ResourceManagerException : public std::exception {
public:
    explicit ResourceManagerException(std::string text)
        : mText(std::move(text))
    {
    }
    // The text, so that an exception that escapes names the resource in the crash report.
    const char* what() const noexcept override { return mText.c_str(); }

    std::string mText;
};

// Orders group names without ASCII case ("Game" and "game" are one group).
struct GroupNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// The game's resources by id: every image, sound and font is registered once from the resource
// manifest (an XML file read at start-up; more files may follow), grouped by the "Resources"
// section that declares it, loaded a group at a time and handed out by id. Ids compare exactly
// (IMAGE_A and image_a are two ids; an image and a sound may share one); group names compare
// without ASCII case.
//
// Errors: every problem goes through Fail, which keeps the first message since the last reset (a
// manifest problem gets " on Line n in File '...'" appended). Parsing stops at the first problem;
// a group load stops at its first failed resource. Only the load operations reset the error.
//
// Threads: the manifest is read on the main thread; a loading thread loads a group one resource
// per LoadPendingResource call while the main thread looks resources up. The manager's lock guards
// its maps, records, cursors and error text, and is held through each public operation, so a
// lookup waits at most for the one resource being loaded. Lock order: the manager's lock comes
// first. While it is held a load may take the sound manager's lock, or the shared image cache's
// lock and after it the image lock; the file system's lock and the trace lock come after any of
// these, as their subsystems document. Code that holds any of those locks never calls the manager.
class ResourceManager {
public:
    enum ResType { ResType_Image = 0, ResType_Sound = 1, ResType_Font = 2 };

    // The common record. The manager owns every record; records are never removed before the
    // manager ends.
    struct BaseRes {
        virtual ~BaseRes() = default;
        // Releases the loaded object; the record stays registered and loads again later.
        virtual void DeleteResource() { }

        int mType = ResType_Image;
        std::string mId;
        std::string mResGroup; // the id of the "Resources" section that declared it
        std::string mPath; // default path + "path", or "path" unchanged when it starts with '!'
        std::map<std::string, std::string> mXMLAttributes; // every attribute of the element
        bool mFromProgram = false; // path "!program": never loaded
    };

    struct ImageRes : BaseRes {
        ImageRes() { mType = ResType_Image; }
        void DeleteResource() override { mImage = nullptr; }

        ImagePtr mImage;
        ImageLoadSettings mSettings; // frame delay -1 unless "framedelay" gives one above 0
    };

    struct SoundRes : BaseRes {
        SoundRes() { mType = ResType_Sound; }
        void DeleteResource() override { mSound = nullptr; }

        SoundSourcePtr mSound;
        float mVolume = -1; // below 0: not given
        int mPan = 0; // 0: not given
    };

    struct FontRes : BaseRes {
        static constexpr int kNotGiven = -7777;

        FontRes() { mType = ResType_Font; }
        void DeleteResource() override { mFont = nullptr; }

        FontPtr mFont;
        std::string mImagePath; // "image": a font made from an image is not supported
        bool mSysFont = false; // path "!sys:" + face; mPath then holds the face
        bool mBold = false;
        bool mItalic = false;
        bool mUnderline = false;
        bool mShadow = false;
        int mSize = 0;
        int mLineSpacingOffset = kNotGiven;
        int mCharSpacing = kNotGiven;
        int mVertPadding = kNotGiven;
        int mVertOffset = kNotGiven;
    };

    using ResMap = std::map<std::string, std::unique_ptr<BaseRes>>;
    using ResList = std::list<BaseRes*>;
    using ResGroupMap = std::map<std::string, ResList, GroupNameLess>;

    // soundManager (may be null, not owned) loads every sound; the application passes its own.
    explicit ResourceManager(SoundManager* soundManager);
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Reads one manifest file through the file system and registers its records; true when no
    // error is recorded at its end (also one recorded before the call). Records accumulate over
    // calls, and so do the defaults of "SetDefaults".
    bool ParseResourcesFile(const std::string& fileName);

    std::string GetErrorText() const;
    bool HadError() const;
    // Records message as the error unless one is recorded already; false.
    bool Fail(const std::string& message);

    // Loads every record of the group that is not loaded yet; true when no error was recorded.
    virtual bool LoadResources(const std::string& group);
    // Starts a step-by-step load of the group (and resets the error).
    virtual void BeginLoadResources(const std::string& group);
    // Loads the next record of the group that needs it; false when none is left or after an error.
    virtual bool LoadPendingResource();
    // Releases the objects of the group's records (all groups for the empty name).
    virtual void DeleteResources(const std::string& group);

    // The loaded object, or null when the id is not registered or not loaded; no error. Images and
    // sounds come with a reference for the caller; a font stays owned by its record.
    ImagePtr GetImage(const std::string& id);
    SoundSourcePtr GetSound(const std::string& id);
    Font* GetFont(const std::string& id);

    // The loaded object; otherwise records "<Kind> resource not found: <id>" and throws.
    virtual ImagePtr GetImageOrThrow(const std::string& id);
    virtual SoundSourcePtr GetSoundOrThrow(const std::string& id);
    virtual Font* GetFontOrThrow(const std::string& id);

    // The object, loading its record first when it is registered, not loaded and not "!program";
    // null when not registered, "!program" or when the load failed (the failure is recorded).
    ImagePtr GetOrLoadImage(const std::string& id);
    SoundSourcePtr GetOrLoadSound(const std::string& id);
    Font* GetOrLoadFont(const std::string& id);

    // Records of the kind map in the group (case as GroupNameLess) that are not "!program"; with
    // the empty group, every record of the map.
    int CountMapResources(const ResMap& map, const std::string& group) const;
    // The base kinds' count of a group: images, sounds and fonts.
    int CountBaseResources(const std::string& group) const;

    SoundManager* GetSoundManager() const { return mSoundManager; }

protected:
    // Path, id, group and attribute copy of a new record, then its registration in map and in the
    // current group list. Returns the registered record, or null after a failure (the record is
    // then dropped).
    virtual BaseRes* ParseCommon(const XMLElement& element, std::unique_ptr<BaseRes> record, ResMap& map);
    virtual bool ParseSound(const XMLElement& element);
    virtual bool ParseImage(const XMLElement& element);
    virtual bool ParseFont(const XMLElement& element);
    virtual bool ParseSetDefaults(const XMLElement& element);
    // Reads the body of one "Resources" section up to its end tag.
    virtual bool ParseSection();
    // An element of a "Resources" section other than the four above; false when the name is not
    // known (the section then fails with "Invalid Section '<name>'"). None is known here.
    virtual bool ParseExtraElement(const XMLElement& element);
    virtual void DeleteMapResources(ResMap& map, const std::string& group);
    virtual bool DoLoadImage(ImageRes* res);
    virtual bool DoLoadFont(FontRes* res);
    virtual bool DoLoadSound(SoundRes* res);
    // Called when an image, sound or font load has succeeded (not for an image alias).
    virtual void ResourceLoadedHook(BaseRes* res);
    // Called when an image, sound or font load starts.
    virtual void ResourceLoadingHook(BaseRes* res);

    // Reads the end tag that must follow an element; "Unexpected element found." otherwise.
    bool ExpectEndTag();
    // "<kind> resource not found: <id>"; for an id that no manifest gives, with the manifest files
    // read so far.
    std::string NotFoundText(const std::string& kind, const std::string& id, const ResMap& map) const;
    // The folder of the manifest being read, ending in a separator; empty when none is read.
    std::string ManifestFolder() const;

    // True when the two group names are one group.
    static bool SameGroup(const std::string& a, const std::string& b);

    mutable CriticalSection mLock;

    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    std::unique_ptr<XMLParser> mXMLParser; // only while a manifest file is read
    std::vector<std::string> mManifestFiles; // the manifest files given to ParseResourcesFile
    std::string mError;
    bool mHasFailed = false;
    SoundManager* mSoundManager; // not owned
    std::string mCurResGroup;
    std::string mDefaultPath;
    std::string mDefaultIdPrefix;
    ResGroupMap mResGroupMap;
    ResList* mCurResGroupList = nullptr;
    ResList::iterator mCurResGroupListItr;

private:
    // Skips items to the first start tag; true when it is "ResourceManifest".
    bool ReadManifestTag();
    void ParseManifestBody();
};

} // namespace Fw

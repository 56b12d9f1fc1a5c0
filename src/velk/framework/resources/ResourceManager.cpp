/*
 * Looks up, counts and releases images, sounds and fonts held as records in one map per kind, and
 * keeps the first error. The plain getters return only what is loaded, the OrThrow ones turn a
 * miss into a recorded error and an exception, and the GetOrLoad ones load the record on the spot.
 * Releasing empties a record but leaves it in its map, so a later load can fill it again. Public
 * methods call each other with mLock held, so that lock must let its own thread enter again.
 */
#include "velk/framework/resources/ResourceManager.h"

#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/resources/XmlParser.h"

namespace Fw {

namespace {

// The record of id in map when its object is loaded, else null.
template <class Res>
Res* FindLoaded(const ResourceManager::ResMap& map, const std::string& id, bool (*loaded)(const Res&))
{
    const auto found = map.find(id);
    if (found == map.end())
        return nullptr;
    // The cast is unchecked: the caller must pair Res with the map that holds that kind, as the
    // getters below do.
    auto* res = static_cast<Res*>(found->second.get());
    return loaded(*res) ? res : nullptr;
}

bool ImageLoaded(const ResourceManager::ImageRes& res)
{
    return res.mImage != nullptr;
}
bool SoundLoaded(const ResourceManager::SoundRes& res)
{
    return res.mSound != nullptr;
}
bool FontLoaded(const ResourceManager::FontRes& res)
{
    return res.mFont != nullptr;
}

} // namespace

bool GroupNameLess::operator()(const std::string& a, const std::string& b) const
{
    // This order must treat the same names as equal as SameGroup does, or the group lists and the
    // group filters would disagree about what belongs together.
    return CompareNoCase(a, b) < 0;
}

ResourceManager::ResourceManager(SoundManager* soundManager)
    : mSoundManager(soundManager)
{
}

ResourceManager::~ResourceManager()
{
    // No lock is taken, so the loading thread must be finished by now. The group lists hold bare
    // pointers to these records and must not be walked once the maps are cleared.
    for (ResMap* map : { &mImageMap, &mSoundMap, &mFontMap }) {
        for (auto& [id, res] : *map)
            res->DeleteResource();
        map->clear();
    }
}

bool ResourceManager::SameGroup(const std::string& a, const std::string& b)
{
    return EqualNoCase(a, b);
}

std::string ResourceManager::GetErrorText() const
{
    CriticalSectionLock hold(mLock);
    return mError;
}

bool ResourceManager::HadError() const
{
    CriticalSectionLock hold(mLock);
    return mHasFailed;
}

bool ResourceManager::Fail(const std::string& message)
{
    CriticalSectionLock hold(mLock);
    // Later errors are dropped, since they often only follow from the first. The result is false
    // either way, so a caller can fail and return in one statement.
    if (mHasFailed)
        return false;
    mHasFailed = true;
    mError = message;
    if (mXMLParser) {
        if (mXMLParser->GetCurrentLineNum() > 0)
            mError += " on Line " + std::to_string(mXMLParser->GetCurrentLineNum());
        if (!mXMLParser->GetFileName().empty())
            mError += " in File '" + mXMLParser->GetFileName() + "'";
    }
    return false;
}

std::string ResourceManager::NotFoundText(
    const std::string& kind, const std::string& id, const ResMap& map) const
{
    std::string text = kind + " resource not found: " + id;
    // An id that is registered but not loaded gets the short text, as naming the manifests would
    // send the reader to files that do have the record.
    if (mManifestFiles.empty() || map.count(id) != 0)
        return text;
    // An id no manifest gives: the manifests read are named, so that an author finds the file that
    // lacks the record (one cut short between two records reads without a fault).
    text += " (no such record in";
    for (std::size_t i = 0; i < mManifestFiles.size(); ++i)
        text += (i == 0 ? " \"" : ", \"") + mManifestFiles[i] + "\"";
    return text + ")";
}

std::string ResourceManager::ManifestFolder() const
{
    return mXMLParser ? GetDirectoryWithSlash(mXMLParser->GetFileName()) : std::string();
}

ImagePtr ResourceManager::GetImage(const std::string& id)
{
    CriticalSectionLock hold(mLock);
    const ImageRes* res = FindLoaded<ImageRes>(mImageMap, id, ImageLoaded);
    return res ? res->mImage : nullptr;
}

SoundSourcePtr ResourceManager::GetSound(const std::string& id)
{
    CriticalSectionLock hold(mLock);
    const SoundRes* res = FindLoaded<SoundRes>(mSoundMap, id, SoundLoaded);
    return res ? res->mSound : nullptr;
}

Font* ResourceManager::GetFont(const std::string& id)
{
    CriticalSectionLock hold(mLock);
    const FontRes* res = FindLoaded<FontRes>(mFontMap, id, FontLoaded);
    // The bare pointer carries no reference, so the caller must not keep it past a DeleteResources
    // call that covers the font's group.
    return res ? res->mFont.get() : nullptr;
}

ImagePtr ResourceManager::GetImageOrThrow(const std::string& id)
{
    CriticalSectionLock hold(mLock);
    if (ImagePtr image = GetImage(id))
        return image;
    // Fail changes nothing when an error is already recorded, so the exception then carries that
    // older text. The lock held since the lookup keeps mError from changing before the throw.
    Fail(NotFoundText("Image", id, mImageMap));
    throw ResourceManagerException(mError);
}

SoundSourcePtr ResourceManager::GetSoundOrThrow(const std::string& id)
{
    CriticalSectionLock hold(mLock);
    if (SoundSourcePtr sound = GetSound(id))
        return sound;
    Fail(NotFoundText("Sound", id, mSoundMap));
    throw ResourceManagerException(mError);
}

Font* ResourceManager::GetFontOrThrow(const std::string& id)
{
    CriticalSectionLock hold(mLock);
    if (Font* font = GetFont(id))
        return font;
    Fail(NotFoundText("Font", id, mFontMap));
    throw ResourceManagerException(mError);
}

ImagePtr ResourceManager::GetOrLoadImage(const std::string& id)
{
    CriticalSectionLock hold(mLock);
    const auto found = mImageMap.find(id);
    if (found == mImageMap.end())
        return nullptr;
    auto* res = static_cast<ImageRes*>(found->second.get());
    // The load's result is not checked, because the record's pointer already tells it: null after
    // a failure. The record then still counts as not loaded, so the next call tries again.
    if (!res->mImage && !res->mFromProgram)
        DoLoadImage(res);
    return res->mImage;
}

SoundSourcePtr ResourceManager::GetOrLoadSound(const std::string& id)
{
    CriticalSectionLock hold(mLock);
    const auto found = mSoundMap.find(id);
    if (found == mSoundMap.end())
        return nullptr;
    auto* res = static_cast<SoundRes*>(found->second.get());
    if (!res->mSound && !res->mFromProgram)
        DoLoadSound(res);
    return res->mSound;
}

Font* ResourceManager::GetOrLoadFont(const std::string& id)
{
    CriticalSectionLock hold(mLock);
    const auto found = mFontMap.find(id);
    if (found == mFontMap.end())
        return nullptr;
    auto* res = static_cast<FontRes*>(found->second.get());
    if (!res->mFont && !res->mFromProgram)
        DoLoadFont(res);
    return res->mFont.get();
}

int ResourceManager::CountMapResources(const ResMap& map, const std::string& group) const
{
    CriticalSectionLock hold(mLock);
    if (group.empty())
        return static_cast<int>(map.size());
    int count = 0;
    for (const auto& [id, res] : map) {
        // With two normal records and one "!program" record in "Game", asking for "game" gives 2,
        // while the empty name above counts all three.
        if (SameGroup(res->mResGroup, group) && !res->mFromProgram)
            ++count;
    }
    return count;
}

int ResourceManager::CountBaseResources(const std::string& group) const
{
    CriticalSectionLock hold(mLock);
    return CountMapResources(mImageMap, group) + CountMapResources(mSoundMap, group)
        + CountMapResources(mFontMap, group);
}

void ResourceManager::DeleteResources(const std::string& group)
{
    CriticalSectionLock hold(mLock);
    DeleteMapResources(mImageMap, group);
    DeleteMapResources(mSoundMap, group);
    DeleteMapResources(mFontMap, group);
}

void ResourceManager::DeleteMapResources(ResMap& map, const std::string& group)
{
    CriticalSectionLock hold(mLock);
    for (auto& [id, res] : map) {
        // "!program" records are emptied too, and the GetOrLoad methods will not fill them again.
        if (group.empty() || SameGroup(res->mResGroup, group))
            res->DeleteResource();
    }
}

} // namespace Fw

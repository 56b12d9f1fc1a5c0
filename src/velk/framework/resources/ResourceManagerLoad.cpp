// Loading the registered images, sounds and fonts a group at a time, one record per step.
#include "velk/framework/resources/ResourceManager.h"

#include "velk/core/TextUtils.h"
#include "velk/framework/font/ImageFont.h"
#include "velk/framework/font/SysFont.h"
#include "velk/framework/image/ImageLib.h"

#include <string_view>

namespace Fw {

namespace {

// What follows the prefix is the id of another registered resource. ParseCommon puts no default
// path before a path that begins with '!', so the prefix is still at the front here.
constexpr std::string_view kRefPrefix = "!ref:";

} // namespace

// Runs a whole group in one call. LoadPendingResource returns false both when nothing is left and
// when a load failed, so the result comes from mHasFailed. The lock is held across calls that take
// it again, so it has to be re-entrant.
bool ResourceManager::LoadResources(const std::string& group)
{
    CriticalSectionLock hold(mLock);
    mError.clear();
    mHasFailed = false;
    BeginLoadResources(group);
    while (LoadPendingResource()) { }
    return !mHasFailed;
}

// Sets the position and loads nothing; it has to run before LoadPendingResource, which walks on
// from mCurResGroupListItr. A group name not seen before gets an empty list from operator[], so
// loading it ends at once without an error.
void ResourceManager::BeginLoadResources(const std::string& group)
{
    CriticalSectionLock hold(mLock);
    mError.clear();
    mHasFailed = false;
    mCurResGroup = group;
    mCurResGroupList = &mResGroupMap[group];
    mCurResGroupListItr = mCurResGroupList->begin();
}

// Loads at most one record per call and returns true when it did, so a caller can go on until
// false. With one loaded image, one "!program" image and one unloaded sound in the list, the first
// call skips two records and loads the sound; the second returns false.
bool ResourceManager::LoadPendingResource()
{
    CriticalSectionLock hold(mLock);
    if (mHasFailed || mCurResGroupList == nullptr)
        return false;
    while (mCurResGroupListItr != mCurResGroupList->end()) {
        // Step on before loading, since the cases below return from inside the loop.
        BaseRes* res = *mCurResGroupListItr++;
        if (res->mFromProgram)
            continue;
        switch (res->mType) {
        case ResType_Image: {
            auto* image = static_cast<ImageRes*>(res);
            if (!image->mImage)
                return DoLoadImage(image);
            break;
        }
        case ResType_Sound: {
            auto* sound = static_cast<SoundRes*>(res);
            if (!sound->mSound)
                return DoLoadSound(sound);
            break;
        }
        case ResType_Font: {
            auto* font = static_cast<FontRes*>(res);
            if (!font->mFont)
                return DoLoadFont(font);
            break;
        }
        default:
            break;
        }
    }
    return false;
}

bool ResourceManager::DoLoadImage(ImageRes* res)
{
    ResourceLoadingHook(res);
    // "!ref:A" shares the image registered as "A"; this record's own settings are not applied to
    // it.
    if (std::string_view(res->mPath).starts_with(kRefPrefix)) {
        const std::string target = res->mPath.substr(kRefPrefix.size());
        ImagePtr image = GetImage(target);
        if (!image)
            return Fail("Ref iame not found: " + target);
        res->mImage = image;
        return true;
    }
    ImagePtr image = res->mSettings.ReadNewImage(res->mPath);
    if (!image) {
        if (!ImageLib::ImageFileExists(res->mPath))
            ImageLib::ReportMissing(res->mPath);
        return Fail(StrFormat("Failed to load image: %s", res->mPath.c_str()));
    }
    image->mPath = res->mPath;
    res->mSettings.ApplyTo(*image);
    // Stored last: LoadPendingResource takes a non-null mImage as loaded.
    res->mImage = image;
    ResourceLoadedHook(res);
    return true;
}

bool ResourceManager::DoLoadSound(SoundRes* res)
{
    ResourceLoadingHook(res);
    SoundSourcePtr sound = mSoundManager ? mSoundManager->GetSound(res->mPath) : nullptr;
    if (!sound)
        return Fail(StrFormat("Failed to load sound: %s", res->mPath.c_str()));
    // A negative volume or a pan of 0 leaves the source's own value.
    if (res->mVolume >= 0)
        sound->mBaseVolume = res->mVolume;
    if (res->mPan != 0)
        sound->mPan = res->mPan;
    res->mSound = sound;
    ResourceLoadedHook(res);
    return true;
}

bool ResourceManager::DoLoadFont(FontRes* res)
{
    ResourceLoadingHook(res);
    FontPtr font;
    if (res->mSysFont) {
        // Character set 0 (the Western one); each style goes to its own place.
        auto* sysFont = new SysFont(res->mPath, res->mSize, 0, res->mBold, res->mItalic, res->mUnderline);
        sysFont->mShadow = res->mShadow;
        font = sysFont;
    } else if (!res->mImagePath.empty()) {
        // Nothing to build a font from an image alone with: the font fails to load.
        return Fail(StrFormat("Failed to load font: %s", res->mPath.c_str()));
    } else if (std::string_view(res->mPath).starts_with(kRefPrefix)) {
        const std::string target = res->mPath.substr(kRefPrefix.size());
        Font* original = GetFont(target);
        if (original == nullptr)
            return Fail("Ref font not found: " + target);
        // A duplicate, because the spacings below are written into the font.
        font = original->Duplicate();
    } else {
        font = new ImageFont(res->mPath, res->mXMLAttributes.count("utf") != 0);
    }

    const std::pair<int FontRes::*, int Font::*> spacings[] = {
        { &FontRes::mLineSpacingOffset, &Font::mLineSpacing },
        { &FontRes::mCharSpacing, &Font::mCharSpacing },
        { &FontRes::mVertPadding, &Font::mVertPadding },
        { &FontRes::mVertOffset, &Font::mVertOffset },
    };
    for (const auto& [given, field] : spacings) {
        if (res->*given != FontRes::kNotGiven)
            font.get()->*field = res->*given;
    }

    // The ImageFont constructor returns no result, so a file that did not load shows up here; a
    // SysFont skips the test.
    if (const auto* imageFont = dynamic_cast<const ImageFont*>(font.get());
        imageFont && (!imageFont->GetFontData() || !imageFont->GetFontData()->mLoaded))
        return Fail(StrFormat("Failed to load font: %s", res->mPath.c_str()));
    res->mFont = font;
    ResourceLoadedHook(res);
    return true;
}

void ResourceManager::ResourceLoadedHook(BaseRes*) { }

void ResourceManager::ResourceLoadingHook(BaseRes*) { }

} // namespace Fw

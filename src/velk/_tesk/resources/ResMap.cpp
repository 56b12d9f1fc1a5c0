/*
 * Converts the boxed answers of a map's Get into typed pointers. The pointer form of any_cast
 * gives null on a type mismatch instead of throwing, so an unknown id and an object of another
 * kind both end as null.
 */
#include "velk/_tesk/resources/ResMap.h"

#include "velk/core/PathUtils.h"

namespace VFS {

namespace {

// A counted pointer boxed either as itself or as a raw pointer.
template <class T> boost::intrusive_ptr<T> Unbox(const boost::any& value)
{
    // The boxed type has to match exactly: a counted pointer to a derived class is not recognised,
    // so objects must be boxed as the base pointer type.
    if (const auto* counted = boost::any_cast<boost::intrusive_ptr<T>>(&value))
        return *counted;
    if (const auto* raw = boost::any_cast<T*>(&value))
        return *raw;
    return nullptr;
}

} // namespace

Fw::ImagePtr AnyToImage(const boost::any& value)
{
    return Unbox<Fw::Image>(value);
}

Fw::FontPtr AnyToFont(const boost::any& value)
{
    return Unbox<Fw::Font>(value);
}

Fw::ImagePtr ResMap::GetImage(const char* id)
{
    return AnyToImage(Get(id));
}

Fw::FontPtr ResMap::GetFont(const char* id)
{
    return AnyToFont(Get(id));
}

Fw::SoundSourcePtr ResMap::GetSound(const char* id)
{
    const boost::any value = Get(id);
    if (const auto* counted = boost::any_cast<Fw::SoundSourcePtr>(&value))
        return *counted;
    return nullptr;
}

Fw::SoundManager* ResMap::GetSoundManager(const char* id)
{
    const boost::any value = Get(id);
    if (const auto* raw = boost::any_cast<Fw::SoundManager*>(&value))
        return *raw;
    return nullptr;
}

ResLoadContext::ResLoadContext(ResMap* resourceMap, const std::string& folder)
    : map(resourceMap)
    , baseDir(GetDirectoryWithSlash(folder))
{
}

} // namespace VFS

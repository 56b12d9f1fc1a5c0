#pragma once

#include "velk/framework/font/Font.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/sound/SoundManager.h"

#include <boost/any.hpp>
#include <string>

namespace VFS {

// A source of resources by id: a scene's or a definition's own resource list, or the
// application's resource manager. Lookups answer the object boxed in a boost::any (empty when the
// id is unknown); the typed getters unbox it.
class ResMap {
public:
    virtual ~ResMap() = default;

    virtual boost::any Get(const char* id) = 0;

    // The image of id, boxed as a counted or a raw image pointer; null for anything else.
    Fw::ImagePtr GetImage(const char* id);
    // The font of id, boxed as a counted or a raw font pointer; null for anything else.
    Fw::FontPtr GetFont(const char* id);
    // The sound of id, boxed as a counted pointer; null for anything else.
    Fw::SoundSourcePtr GetSound(const char* id);
    // The sound manager of id, boxed as a raw pointer; null for anything else.
    Fw::SoundManager* GetSoundManager(const char* id);
};

// The image boxed in value as a counted or a raw image pointer; null for anything else.
Fw::ImagePtr AnyToImage(const boost::any& value);
// The font boxed in value as a counted or a raw font pointer; null for anything else.
Fw::FontPtr AnyToFont(const boost::any& value);

// Where resources of a file are loaded from: the map that resolves ids and the folder (ending in
// '\', or empty) that relative paths resolve against.
struct ResLoadContext {
    ResLoadContext() = default;
    // folder is a folder or a file path; its directory part is kept.
    ResLoadContext(ResMap* resourceMap, const std::string& folder);

    ResMap* map = nullptr; // not owned
    std::string baseDir;
};

} // namespace VFS

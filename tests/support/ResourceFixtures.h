#pragma once

#include "game/App/MemoryImageFactories.h"
#include "support/FakeSoundManager.h"
#include "support/ScopedLog.h"
#include "velk/_tesk/resources/ResMap.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <boost/any.hpp>

#include <cstdint>
#include <map>
#include <string>

// A workspace for the resource tests: a log and a temporary folder (the log's), a file system
// over loose files, memory-image factories and a fake sound manager. Files are addressed by
// absolute paths, so manifests name the folder with SetDefaults.
namespace TestSupport {

// A resource map of fixed values by id that counts the lookups of each id.
class FixedResMap : public VFS::ResMap {
public:
    boost::any Get(const char* id) override;

    std::map<std::string, boost::any> values;
    std::map<std::string, int> asked;
};

// A PNG of width × height pixels, all of one 0xAARRGGBB colour.
std::string SolidPngBytes(int width, int height, std::uint32_t argb);

class ResourceWorkspace {
public:
    explicit ResourceWorkspace(const std::string& logName = "ResourceTest");

    // Writes a file below the folder and returns its absolute path.
    std::string Write(const std::string& relative, const std::string& content) const;
    // Writes a solid PNG below the folder and returns its absolute path.
    std::string WritePng(const std::string& relative, int width, int height, std::uint32_t argb) const;
    // The folder, with a trailing '/'.
    std::string Folder() const;
    // A manifest with the given "Resources" sections, whose SetDefaults path is the folder.
    std::string WriteManifest(const std::string& relative, const std::string& sections) const;

    ScopedLog log;
    VFS::MP files { false };
    MemoryImageFactories images;
    FakeSoundManager sounds;
};

} // namespace TestSupport

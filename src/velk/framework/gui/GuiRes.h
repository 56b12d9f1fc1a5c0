#pragma once

#include "velk/_tesk/resources/ResSection.h"
#include "velk/framework/gui/GuiProto.h"

#include <string>

// The GUI's resource kinds of a file's resource list: "Props" (a property set) and "Widget" (a
// prototype, written inline or named by its path), and the reader of prototype files.

namespace VFS {

class GuiPropsRes : public BaseRes {
public:
    // The common attributes; an element with child elements is read as a property set.
    bool Serialize(IOArchive& archive) override;
    // Resolves the set; false without one.
    bool Load(ResLoadContext& context) override;
    // The set as a counted Tesk::Gui::PropsPtr (null when there is none).
    boost::any GetValue() override { return props; }

    Tesk::Gui::PropsPtr props;
};

class GuiProtoRes : public BaseRes {
public:
    // The common attributes; an element with child elements is read as the prototype, one without
    // names the prototype file by its path.
    bool Serialize(IOArchive& archive) override;
    // Loads the file of a reference (path relative to the list's folder, ".xml" added when
    // missing), then resolves the prototype; false without one.
    bool Load(ResLoadContext& context) override;
    // The prototype as a counted Tesk::Gui::ProtoPtr (null when there is none).
    boost::any GetValue() override { return proto ? proto->GetValue() : boost::any(proto); }

    Tesk::Gui::ProtoPtr proto;
};

// The factories of the two kinds; the resource lists register both before reading a record.
class GuiPropsResFactory : public ResFactory {
public:
    static GuiPropsResFactory& Instance();
    BaseResPtr Create() override;

private:
    GuiPropsResFactory();
};

class GuiProtoResFactory : public ResFactory {
public:
    static GuiProtoResFactory& Instance();
    BaseResPtr Create() override;

private:
    GuiProtoResFactory();
};

} // namespace VFS

namespace Tesk::Gui {

// Reads a prototype file from the archive: the root section rootName, an optional "Resources"
// section as its first child (a resource list over parentMap), then the prototype element
// elementName, read into slot (a new prototype when slot is null) and resolved against the file's
// list and folder. False when a part is missing or the list cannot be read.
bool LoadProto(VFS::IOArchive& archive, ProtoPtr& slot, VFS::ResMap* parentMap, const char* rootName,
    const char* elementName);

// Opens path through the file system and reads it with LoadProto ("Widget" for both names) into
// slot. False when the file cannot be opened (opened, when given, is set false) or holds no
// prototype, or when it is already being read further up (a file that names itself through its
// resources, logged).
bool LoadProtoFile(const std::string& path, ProtoPtr& slot, VFS::ResMap* parentMap, bool* opened = nullptr);

// path, with ".xml" appended unless it ends in ".xml" in any letter case.
std::string WithXmlExtension(const std::string& path);

// The image or font a nested resource record holds; null when it holds none.
Fw::ImagePtr ResourceImage(const VFS::BaseResPtr& record);
Fw::FontPtr ResourceFont(const VFS::BaseResPtr& record);

} // namespace Tesk::Gui

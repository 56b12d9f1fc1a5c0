/*
 * Reads GUI property sets and prototypes, as records of a resource list or as whole XML files, and
 * resolves their references. Serialize only parses what stands inline; Load resolves it later, and
 * a prototype record without inline content reads its file at that point. Such a file may carry a
 * resource list of its own whose records name further files, so LoadProtoFile can be entered again
 * from inside LoadProto; the list of files being read, kept per thread, ends a cycle.
 */
#include "velk/framework/gui/GuiRes.h"

#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"

#include <algorithm>
#include <vector>

namespace VFS {

namespace {

// Whether the current element has a child element; the child cursor starts over afterwards.
bool HasChildElements(IOArchive& archive)
{
    const bool found = archive.EnterNextChild();
    archive.LeaveSection();
    archive.ResetSection();
    return found;
}

// The common attributes; an element with child elements is also read into a new T held in slot.
template <class T> bool SerializeInline(IOArchive& archive, BaseRes& record, boost::intrusive_ptr<T>& slot)
{
    // The qualified call bypasses virtual dispatch. A plain call would come back to the derived
    // Serialize that called this and never end.
    if (!record.BaseRes::Serialize(archive))
        return false;
    if (!HasChildElements(archive))
        return true;
    slot = new T;
    return slot->Serialize(archive);
}

} // namespace

bool GuiPropsRes::Serialize(IOArchive& archive)
{
    return SerializeInline(archive, *this, props);
}

bool GuiPropsRes::Load(ResLoadContext& context)
{
    if (IsLoaded())
        return true;
    // Set before the outcome is known, so the record counts as loaded even when no set was read.
    flags |= FlagLoaded;
    if (!props)
        return false;
    props->Resolve(context);
    return true;
}

bool GuiProtoRes::Serialize(IOArchive& archive)
{
    return SerializeInline(archive, *this, proto);
}

bool GuiProtoRes::Load(ResLoadContext& context)
{
    if (IsLoaded())
        return true;
    flags |= FlagLoaded;
    if (!proto && !path.empty()) {
        // Inline content wins: a record that has both never opens the file.
        const std::string fullPath = Tesk::Gui::WithXmlExtension(Normalize(path, context.baseDir));
        if (!Tesk::Gui::LoadProtoFile(fullPath, proto, context.map))
            return false;
    }
    return proto && proto->Load(context);
}

GuiPropsResFactory::GuiPropsResFactory()
    : ResFactory("Props")
{
}

GuiPropsResFactory& GuiPropsResFactory::Instance()
{
    static GuiPropsResFactory factory;
    return factory;
}

BaseResPtr GuiPropsResFactory::Create()
{
    return BaseResPtr(new GuiPropsRes());
}

GuiProtoResFactory::GuiProtoResFactory()
    : ResFactory("Widget")
{
}

GuiProtoResFactory& GuiProtoResFactory::Instance()
{
    static GuiProtoResFactory factory;
    return factory;
}

BaseResPtr GuiProtoResFactory::Create()
{
    return BaseResPtr(new GuiProtoRes());
}

} // namespace VFS

namespace Tesk::Gui {

bool LoadProto(VFS::IOArchive& archive, ProtoPtr& slot, VFS::ResMap* parentMap, const char* rootName,
    const char* elementName)
{
    VFS::SectionScope root(archive, rootName);
    if (!root)
        return false;
    VFS::SectionScope child(archive);
    if (!child.EnterNextChild())
        return false;
    // This list lives only until the function returns, so the prototype has to be resolved against
    // it here.
    VFS::ResSection resources(parentMap);
    // With a list the cursor must move on to a second child; without one the first child has to be
    // the prototype element itself.
    if (archive.IsSection("Resources")) {
        if (!resources.Load(archive, nullptr) || !child.NextChild())
            return false;
    }
    if (!archive.IsSection(elementName))
        return false;
    // A prototype passed in is read over in place, so its other holders see the new content.
    if (!slot)
        slot = new Proto;
    slot->Read(archive);
    VFS::ResLoadContext context(&resources, std::string());
    context.baseDir = archive.GetBaseDir();
    return slot->Resolve(context);
}

bool LoadProtoFile(const std::string& path, ProtoPtr& slot, VFS::ResMap* parentMap, bool* opened)
{
    // The files being read on this thread, outermost first: a file that reaches itself again
    // through the references of its resource list would never end.
    thread_local std::vector<std::string> reading;
    // Normalised and lower-cased so that two spellings of one file, such as "Gui/Menu.xml" and
    // "gui/menu.xml", give the same key.
    const std::string key = ToLower(VFS::Normalize(path, ""));
    if (std::find(reading.begin(), reading.end(), key) != reading.end()) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "GUI file '" << path
                                << "' refers to itself through its resources; not read again\n";
        return false;
    }
    VFS::MP* files = VFS::MP::Instance();
    const VFS::IStreamPtr stream = files != nullptr ? files->Open(path.c_str()) : VFS::IStreamPtr();
    if (opened != nullptr)
        *opened = stream != nullptr;
    if (!stream)
        return false;
    // Pushed only once the stream is open, so the early returns above need no matching pop.
    reading.push_back(key);
    // A file that cannot be read is reported by the reader; the prototype keeps its defaults.
    VFS::LoaderXml loader(stream, path);
    // The result is not used: slot decides the answer, so a prototype that was read but not fully
    // resolved still counts.
    LoadProto(loader, slot, parentMap, "Widget", "Widget");
    reading.pop_back();
    return slot != nullptr;
}

std::string WithXmlExtension(const std::string& path)
{
    const std::string_view extension = ".xml";
    // The length test comes first because the subtraction would wrap for a path shorter than four
    // characters and substr would throw. "menu.XML" is kept, "menu" becomes "menu.xml".
    if (path.size() >= extension.size()
        && EqualNoCase(std::string_view(path).substr(path.size() - extension.size()), extension))
        return path;
    return path + ".xml";
}

Fw::ImagePtr ResourceImage(const VFS::BaseResPtr& record)
{
    return record ? VFS::AnyToImage(record->GetValue()) : nullptr;
}

Fw::FontPtr ResourceFont(const VFS::BaseResPtr& record)
{
    return record ? VFS::AnyToFont(record->GetValue()) : nullptr;
}

} // namespace Tesk::Gui

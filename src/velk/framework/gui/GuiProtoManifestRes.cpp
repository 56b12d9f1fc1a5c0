#include "velk/framework/gui/GuiProtoManifestRes.h"

#include "velk/framework/gui/GuiRes.h"

namespace Tesk {

bool SharedRes<Gui::Proto>::Load(ResourceManager& manager)
{
    // A fresh prototype each time: reading into the one of an earlier load would add its
    // children a second time.
    const std::string path = Gui::WithXmlExtension(mPath);
    Gui::ProtoPtr loaded;
    bool opened = false;
    if (!Gui::LoadProtoFile(path, loaded, manager.GetImpl(), &opened)) {
        manager.Fail("Gui Resource loading failed" + (opened ? mPath : path));
        return false;
    }
    mObject = loaded;
    return true;
}

void ResourceManager::RegisterGuiProtoType(const std::string& elementName)
{
    RegisterResourceKind(elementName, [] { return std::make_unique<SharedRes<Gui::Proto>>(); });
}

Gui::ProtoPtr ResourceManager::GetGuiProto(const std::string& id)
{
    AnyRes* record = GetAnyRes(id);
    if (record == nullptr || !record->HoldsType(typeid(Gui::Proto)))
        return nullptr;
    return static_cast<SharedRes<Gui::Proto>*>(record)->mObject;
}

} // namespace Tesk

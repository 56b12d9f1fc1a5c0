#pragma once

#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/framework/gui/GuiProto.h"

namespace Tesk {

// The manifest record of a GUI prototype file ("Gui.Widget"): mPath names the file, read again on
// every load of its group; resource ids inside it resolve through the manager's map.
template <> struct SharedRes<Gui::Proto> : ResourceManager::AnyRes {
    void DeleteResource() override { mObject = nullptr; }
    bool HoldsType(const std::type_info& type) const override { return type == typeid(Gui::Proto); }
    // Reads the file (".xml" appended unless the path ends in it) into a new prototype; failures
    // go to the manager's Fail as "Gui Resource loading failed" followed by the path.
    bool Load(ResourceManager& manager) override;

    Gui::ProtoPtr mObject;
};

} // namespace Tesk

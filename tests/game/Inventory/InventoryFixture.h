#pragma once

#include "game/Inventory/BeltPackItemInfo.h"
#include "game/Inventory/BeltPackItemNode.h"
#include "game/Inventory/BeltPackRecord.h"
#include "game/Profile/LocationRecord.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the inventory tests share: a log, a working folder mounted as the game's files, a player,
// the application properties and an empty item table.
class InventoryFixture : public ::testing::Test {
protected:
    // A picture with the sub-groups "Normal" (shown) and "Selected" (hidden).
    static constexpr const char* kItemScene
        = "<SceneGraph><Resources/><Group name=\"Item\">"
          "<Primitive rect=\"-20 -20 40 40\" vis=\"1\" name=\"Normal\"/>"
          "<Primitive rect=\"-22 -22 44 44\" vis=\"0\" name=\"Selected\"/>"
          "</Group></SceneGraph>";

    explicit InventoryFixture(const char* name)
        : log(name)
        , cwd(log.Dir().Str())
    {
        SetAppProps(&props);
        GetBeltPackItems().clear();
        holder.Get().CreateProfile("Anna", true);
    }
    ~InventoryFixture() override
    {
        GetBeltPackItems().clear();
        SetAppProps(nullptr);
    }

    void Write(const std::string& relative, const std::string& content) const
    {
        log.Dir().Write(relative, content);
    }
    std::string Log() const
    {
        Debug::FlushLog();
        return log.Content();
    }
    static LocationRecord& Record(const std::string& location) { return GetBeltPackLocationRecord(location); }
    // An item of the location "lighthouse" with a node and no picture.
    static BeltPackItemInfo& AddLighthouseItem(const std::string& id, int count)
    {
        BeltPackItemInfo& info = GetBeltPackItems().emplace_back();
        info.id = id;
        info.count = count;
        info.location = "lighthouse";
        info.node = new Tesk::BeltPackItemNode(static_cast<int>(GetBeltPackItems().size()) - 1, {}, nullptr);
        return info;
    }
    // The working list as "pack:id×count" entries.
    static std::vector<std::string> Held(const std::string& location)
    {
        std::vector<std::string> held;
        for (const BeltPackItemEntry& e : Record(location).LiveBeltPackItems)
            held.push_back(
                std::to_string(e.pack) + ":" + GetBeltPackItem(e.item).id + "x" + std::to_string(e.count));
        return held;
    }

    TestSupport::ScopedLog log;
    TestSupport::WorkingDirectory cwd;
    VFS::MP files { true };
    Plat::FakeMessageBox boxes;
    ProfileManagerHolder holder { "Profiles.xml" };
    Velk::AppProps props;
};

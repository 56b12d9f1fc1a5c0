#include "game/GameObjects/CISpyObj.h"

#include "game/AppTitles.h"
#include "game/GAME/GameEvents.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameApp.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class HintStates : public Tesk::Subscriber<GameEvent_HintState> {
public:
    HintStates() { Tesk::Generator<GameEvent_HintState>::Instance().Subscribe(this, 0); }
    void OnEvent(GameEvent_HintState& event) override { names.push_back(event.name); }

    std::vector<std::string> names;
};

TEST(CISpyObjTest, FoundOnlyOnceOnTheListAndEveryEntryRunsItsSpyList)
{
    SetAppTitle("ISpy");
    TestSupport::ScopedLog log { "CISpyObjTest" };
    Plat::FakeMessageBox boxes;
    GameApp app;
    log.Dir().Write("loc/yard/gameobjects.xml", R"(<GameObjects>
  <GameObject name="shell" type="SpyObj"><State name="s"/><SpyList><SetHintState name="look"/></SpyList></GameObject>
</GameObjects>)");
    LocationInfo location { 0 };
    location.Name = "loc";
    location.Directory = log.Dir().Str() + "/loc/";
    Level_Board level("yard", nullptr);
    ASSERT_TRUE(level.GetSettings().Init(location, { "yard", "", false, false, true }, level.GetObjects()));
    auto& shell = dynamic_cast<CISpyObj&>(*level.GetObjects().at(0));
    EXPECT_EQ(shell.mKind, 3);

    HintStates hints;
    EXPECT_FALSE(shell.IsEnabled());
    shell.EnterList();
    EXPECT_TRUE(shell.IsEnabled());
    shell.EnterList();
    EXPECT_EQ(hints.names, (std::vector<std::string> { "look", "look" }));
    shell.mEnabled = false;
    EXPECT_FALSE(shell.IsEnabled());
    SetAppTitle("");
}

} // namespace

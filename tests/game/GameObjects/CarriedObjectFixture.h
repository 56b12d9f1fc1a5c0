#pragma once

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationInfo.h"
#include "game/GAME/Selected_Obj.h"
#include "game/GameObjects/Apply_Obj.h"
#include "game/GameObjects/Capture_Obj.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/GameEventLog.h"
#include "support/ImageFixtures.h"
#include "support/ScopedLog.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>

namespace CarriedObjects {

// A size × size opaque picture, with a transparent border of one pixel when framed.
inline std::string PicturePng(int size, bool framed)
{
    TestSupport::PngFixture png { size, size, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {} };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool border = framed && (x == 0 || y == 0 || x == size - 1 || y == size - 1);
            png.rows.insert(png.rows.end(), { 255, 255, 255, static_cast<std::uint8_t>(border ? 0 : 255) });
        }
    }
    return TestSupport::WritePngBytes(png);
}

// Hears which objects the key objects are told are carried.
struct SelectedLog : Tesk::Subscriber<GameEvent_isSelected> {
    explicit SelectedLog(TestSupport::Log& log)
        : log(log)
    {
        Tesk::Generator<GameEvent_isSelected>::Instance().Subscribe(this, 0);
    }
    ~SelectedLog() override { UnsubscribeAll(); }
    void OnEvent(GameEvent_isSelected& e) override
    {
        log.push_back("isSelected " + e.obj_name + (e.selected ? " true" : " false"));
    }
    TestSupport::Log& log;
};

// The level "yard" read from objectsXml, every object loaded and registered with a controller
// that has a hand. Pictures written before the level is read are found in the level's folder.
class LevelFixture : public ::testing::Test {
protected:
    LevelFixture() { SetAppTitle("Carried"); }
    ~LevelFixture() override { SetAppTitle(""); }

    void WritePicture(const std::string& name, int size, bool framed = true)
    {
        log.Dir().Write("loc/yard/" + name + ".png", PicturePng(size, framed));
    }
    void Build(const std::string& objectsXml)
    {
        log.Dir().Write("loc/yard/gameobjects.xml", objectsXml);
        location.Name = "loc";
        location.Directory = log.Dir().Str() + "/loc/";
        ASSERT_TRUE(
            level.GetSettings().Init(location, { "yard", "", false, false, true }, level.GetObjects()));
        for (const GameObjectPtr& object : level.GetObjects()) {
            object->Load(&level);
            manager.AddSelectable(dynamic_cast<Selectable*>(object.get()));
        }
        manager.AttachToHand(&hand);
        manager.SetEnabled(true);
    }
    template <class T> T& Get(const std::string& name)
    {
        for (const GameObjectPtr& object : level.GetObjects()) {
            if (object->GetName() == "yard." + name) {
                return dynamic_cast<T&>(*object);
            }
        }
        throw std::runtime_error("no object " + name);
    }
    // A left (or other) click released at (x, y).
    bool Click(float x, float y, int button = 0)
    {
        manager.MouseMove(x, y);
        manager.UpdateHover();
        return manager.MouseUp(x, y, button);
    }
    std::string Carried() const { return hand.GetSelected() != nullptr ? hand.GetSelected()->GetName() : ""; }
    std::string LogText()
    {
        Debug::FlushLog();
        return log.Content();
    }

    TestSupport::ScopedLog log { "CarriedObjects" };
    Plat::FakeMessageBox boxes;
    GameApp app;
    LocationInfo location { 0 };
    Selected_Obj hand; // outlives the level, whose pointer controller lets go of it when it goes
    Level_Board level { "yard", nullptr };
    GameObj_SelectionManager& manager = level.GetSelectionManager();
    TestSupport::Log events;
    TestSupport::HearAll<GameEvent_HintState, GameEvent_SetDeselect> hear { events };
    SelectedLog selected { events };
};

} // namespace CarriedObjects

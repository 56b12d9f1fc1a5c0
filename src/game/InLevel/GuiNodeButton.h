#pragma once

#include "game/GameObjects/BaseAnimaSoundable.h"
#include "game/InLevel/Pauseable.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/widgets/Widget.h"

#include <string>

class GuiParent;
class HookInterface;

namespace VFS {
class IOArchive;
}

// A HUD button drawn as a scene object, read from one "Button" element of the HUD's buttons file.
// Entering, leaving, pressing and releasing it play the entries "MouseEnter", "MouseLeave",
// "MouseDown" and "MouseUp"; a release (any mouse button) tells the owner the button's name. Only
// the collision rectangle takes the pointer; the look is drawn unclipped, so that it may reach
// beyond the button. Main thread, except Load during the HUD's building.
// A button whose scene file is missing has no look but keeps its rectangles and entries.
class GuiNodeButton : public Tesk::SGxWidget<Fw::Widget>, public BaseAnimaSoundable, public Pauseable {
public:
    // owner (not owned) may be null: releases then only play their entry.
    explicit GuiNodeButton(GuiParent* owner);

    // The folder of the buttons file, which "obj_path" is relative to.
    static constexpr const char* kFolder = "guis/game_menu/";

    // Reads the element the caller has entered: "id", "obj_path", "rect" and "collision_rect"
    // (centre x, centre y, width, height; "rect" 0, 0, 0, 0 and "collision_rect" the rect when
    // missing or not four integers), then the kind's own attributes and entries; then Init with
    // kFolder + obj_path + ".xml".
    void Load(VFS::IOArchive& element);
    // The kind's own attributes; the plain button reads only its entries.
    virtual void ReadAttributes(VFS::IOArchive& element);
    // Sets the bounds; loads the scene file at path (its texts from "STR_COMMON"), centred in the
    // bounds; stores the collision rectangle relative to the bounds' corner; binds the entries'
    // animations to the scene and plays "Init".
    void Init(const std::string& path, const Fw::TRect<int>& bounds, const Fw::TRect<int>& collision);

    // units: 10 ms steps; the scene's time and the entries' delayed sounds.
    void Advance(float units) override;
    // The scene; with the developer view on, the rectangles and the name.
    void Draw(Graphics& g) override;
    bool IsOpaqueAt(int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;

    const std::string& GetName() const { return mName; }
    const Fw::TRect<int>& GetCollisionRect() const { return mCollision; }
    // The loaded scene object inside its centring node; null without a look.
    Tesk::SGxPosition* GetScene() const { return mScene.get(); }

    HookInterface* mHook = nullptr; // not owned; may be null

private:
    std::string mName;
    GuiParent* mOwner;
    Tesk::SGxPositionPtr mScene;
    Fw::TRect<int> mCollision { -1, -1, -1, 1 };
};

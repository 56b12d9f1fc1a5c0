#pragma once

#include "game/GameObjects/GameObject.h"
#include "game/GameObjects/Selectable.h"
#include "game/Hints/HintPoint.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/core/Color.h"
#include "velk/core/Geometry.h"

#include <set>
#include <string>

class Container;
struct HintQuery;

// ClickObj, AnimaObj and FreeObj: a game object the player can point at, and the base of every
// special kind. It is hit on its collision shape, or else on its visual's rectangle; its level
// registers it with the selection manager of the board that shows it.
//
// For now it holds what the level's building, input and drawing need: the visual the level gives
// it, its container popup, and the pointer flags. Clicks and items are taken as plain clicks; the
// reactions to them come with the interactive objects.
class GameObjectPro : public GameObject, public Selectable {
public:
    // The visual the level built for it: its node, the screen rectangle it covers and its depth.
    // Before the level is built whole (a load type other than "Normal") only a click box: a
    // rectangle without a node.
    struct Visual {
        Tesk::SGxNodePtr node;
        Fw::TRect<int> rect { 0, 0, 0, 0 };
        float z = 0;
    };

    // Checks that the object has something to show once its visual is installed.
    virtual void LoadVisibility();
    virtual bool HasVisual() const { return mVisual.node != nullptr; }
    virtual bool IsEnabled() const { return mEnabled; }
    // The collision shape's hit test at (x, y) in whole pixels, else the visual's rectangle or
    // click box (left and top edges inside), else false.
    virtual bool HitTest(float x, float y) const;
    virtual bool IsGlowing() const { return mHovered && mGlowReady; }

    void SetVisual(const Visual& visual) { mVisual = visual; }
    const Visual& GetVisual() const { return mVisual; }
    void SetContainer(Container* container) { mContainer = container; }
    Container* GetContainer() const { return mContainer; }

    // Selectable
    using GameObject::GetName; // the factory qualifies the name in place
    const std::string& GetName() const override { return GameObject::GetName(); }
    void GetTooltip(std::string& text, float x, float y) override;
    int GetCursor() override { return mInfo.visibility.cursor_id; }
    // A left click on an enabled object is taken.
    bool OnClick(GameObj_SelectionManager& manager, int button) override;
    bool CanSelect(const SelectionPointerState& state) override;
    float GetZ() override { return GetPos().z; }
    Position GetPos() override;
    bool AcceptsItems() override { return !mInfo.disable_apply_blinking; }
    Fw::TRect<int> GetRect() override;
    void MouseEnter(GameObj_SelectionManager& manager) override;
    void MouseLeave(GameObj_SelectionManager& manager, bool quiet) override;

    // Hint candidates (GameObjectHints.cpp).
    //
    // Appends the object's hint points for query to points: none while it has no hint rectangle
    // or when IsCoveredForHint says so; covering are the level's objects that may lie in front.
    virtual void CollectHintPoints(
        HintPointDeque& points, const GameObjectList& covering, const HintQuery& query);
    // The rectangle (left, top, width, height) a hint points at: its own, moved by the frame of
    // the open container popup that shows it, or, inside a closed one, its opener's. Each open
    // popup passed joins containers and adds 1 to count. False when there is nothing to point at
    // (disabled, no opener, or openers that lead round in a circle).
    bool GetHintRect(Fw::TRect<int>& rect, std::set<std::string>& containers, int& count);
    // True when rect's centre lies outside the hint area ("GUI_HINT_Rect") or an object of
    // covering strictly in front is under all four corners of rect.
    bool IsCoveredForHint(const Fw::TRect<int>& rect, const GameObjectList& covering);

    bool mCarried = false; // in the hand; set by the kinds that can be carried
    bool mHovered = false;
    bool mEnabled = true;
    bool mGlowReady = false;
    bool mCaptured = false;

    // Container popups: the level offers each of its popups to each object; an object whose states
    // open or close the popup becomes the popup's container object.
    virtual void OfferContainer(Container& container);

protected:
    Container* mContainer = nullptr; // the popup that shows it; null on the level itself
    Visual mVisual;

public:
    // What the key and jigsaw kinds use of the interactive object (GameObjectProKindParts.cpp).
    // One step of the visibility fade, run by the object's update.
    virtual void UpdateFade(float dt);
    // Developer mode with "RightClickKillObject" set: the object becomes done.
    virtual void DebugKill();
    // Moves the visual container and the collision shape (each when present).
    void SetPos(float x, float y, float z) override;
    Tesk::Color mDebugColour { 0, 0, 255, 255 }; // the developer frame's colour; each kind its own
};

#pragma once

#include "game/GameObjects/GameObject.h"
#include "game/GameObjects/Selectable.h"
#include "game/Hints/HintPoint.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/core/Geometry.h"

#include <string>

class Container;
struct HintFilter;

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

    bool mCarried = false; // in the hand; set by the kinds that can be carried
    bool mHovered = false;
    bool mEnabled = true;
    bool mGlowReady = false;
    bool mCaptured = false;

    // Container popups: the level offers each of its popups to each object; an object whose states
    // open or close the popup becomes the popup's container object.
    virtual void OfferContainer(Container& container);
    // Hint search: appends the object's hint points for the filter to points; hidden are the
    // level's enabled hidden objects.
    virtual void CollectHintPoints(
        HintPointDeque& points, const GameObjectList& hidden, const HintFilter& filter);

protected:
    Container* mContainer = nullptr; // the popup that shows it; null on the level itself
    Visual mVisual;
};

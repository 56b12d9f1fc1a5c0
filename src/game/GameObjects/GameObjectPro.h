#pragma once

#include "game/GameObjects/GameObject.h"
#include "game/GameObjects/Selectable.h"
#include "game/Hints/HintPoint.h"
#include "velk/_tesk/particles/SGxPSys.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/core/Color.h"
#include "velk/core/Geometry.h"
#include "velk/framework/image/ImageLib.h"

#include <functional>
#include <set>
#include <string>

class Container;
struct HintQuery;

// ClickObj, AnimaObj and FreeObj: a game object the player can point at, and the base of every
// special kind. Its states give it an enabled and a visible flag; it fades when its visibility
// changes, glows while hovered, shows a tooltip and cursors, takes clicks and carried items, and may
// be captured by another object. It is hit on its collision shape, else on its visual.
//
// Times are seconds. Built on the location-loading thread (LoadVisibility included when the
// location loads whole); everything else on the main thread.
class GameObjectPro : public GameObject, public Selectable {
public:
    // The visual the level built for it as a plain placement: its node, the screen rectangle it
    // covers and its depth. Before the level is built whole (a load type other than "Normal") only a
    // click box: a rectangle without a node. An installed visual container
    // (GameObject::SetVisual) takes precedence over it.
    struct Visual {
        Tesk::SGxNodePtr node;
        Fw::TRect<int> rect { 0, 0, 0, 0 };
        float z = 0;
    };

    // Reads the glow's CircleSpeed from the game settings of the moment.
    GameObjectPro();
    // Takes its glow sprite and burst systems out of its root.
    ~GameObjectPro() override;

    // Once its visual is installed: checks that it has something to show (an object with neither a
    // visual nor a collision shape is reported and ends the game), builds the glow sprite from the
    // "_g" picture, places the items its reactions give at the object and loads its sounds with a
    // pan from its position.
    virtual void LoadVisibility();
    virtual bool HasVisual() const { return GameObject::GetVisual() != nullptr || mVisual.node != nullptr; }
    virtual bool IsEnabled() const { return mEnabled; }
    // The collision shape's hit test at (x, y) in whole pixels, else the visual container's, else
    // the placement's rectangle or click box (left and top edges inside), else false.
    virtual bool HitTest(float x, float y) const;
    virtual bool IsGlowing() const { return mHovered && mGlowReady; }
    // One step of the visibility fade: the colour node's alpha follows the visible flag over
    // "fade_in" or "fade_out".
    virtual void UpdateFade(float dt);
    // Advances the visibility fade by dt and gives the object's alpha, 0..255; the kinds with a
    // carried picture send it there.
    int StepFade(float dt);
    // In developer mode with the property "RightClickKillObject" true: the object becomes done.
    virtual void DebugKill();
    // The developer object panel of this object at the controller's pointer, handed to the in-level
    // screen of the object's location; nothing without one.
    void OpenObjectControl(const GameObj_SelectionManager& manager);
    // The object dissolves into its own particle system, emitted from its mask picture (see
    // GameObjectOwnBurst.cpp).
    void BurstOwnParticles();
    // The accept check of a carried thing of that name: an Objects entry runs (with apply) and is
    // flagged applied; a CaptureObjects entry only answers true; otherwise, with apply and
    // wrongReaction both on, the WrongObjects entry or the Default reaction runs. True when the
    // name is listed in Objects or CaptureObjects.
    bool AcceptItem(const std::string& itemName, bool apply, bool wrongReaction);

    void SetVisual(const Visual& visual) { mVisual = visual; }
    using GameObject::SetVisual;
    const Visual& GetVisual() const { return mVisual; }
    void SetContainer(Container* container) { mContainer = container; }
    Container* GetContainer() const { return mContainer; }
    Selectable* GetCaptor() const { return mCaptor; }
    float GetGlowAlpha() const { return mGlowAlpha; }
    const boost::intrusive_ptr<Tesk::SGxColor>& GetGlowNode() const { return mGlowColour; }
    const Tesk::SGxPSysPtr& GetBurstSystem() const { return mBurstSystem; }

    // GameObject
    void Update(float dt) override;
    bool IsVisible() const override { return mVisible; }
    bool IsSilent() const override { return false; }
    void ApplyCurrentState() override;
    void ApplyDoneState() override;
    void ApplyLinksState() override;
    // With use_own_particle, its own burst first.
    void BecomeDone() override;
    // The level's call once the visual is installed (at location start, or on the level's first
    // use when it is built late): LoadVisibility. The visible flag itself follows the states.
    void ReadVisibility() override { LoadVisibility(); }

    // Selectable
    using GameObject::GetName; // the factory qualifies the name in place
    const std::string& GetName() const override { return GameObject::GetName(); }
    // The tooltip text with "tooltip_advanced" or on difficulty 0.
    void GetTooltip(std::string& text, float x, float y) override;
    // "dragging_cursor_id" while carried, else "cursor_id".
    int GetCursor() override
    {
        return mCarried ? mInfo.visibility.dragging_cursor_id : mInfo.visibility.cursor_id;
    }
    bool OnClick(GameObj_SelectionManager& manager, int button) override;
    // Never while captured; else enabled and hit.
    bool CanSelect(const SelectionPointerState& state) override;
    float GetZ() override { return GetPos().z; }
    Position GetPos() override;
    void SetPos(float x, float y, float z) override;
    bool AcceptsItems() override { return !mInfo.disable_apply_blinking; }
    // The accept check as a pure query: true when the name is in Objects or CaptureObjects.
    bool TryApplyItem(const std::string& itemName, const SelectionPointerState& state) override;
    bool SetCapturedBy(Selectable* captor, bool captured) override;
    Fw::TRect<int> GetRect() override;
    void DrawDebug(Graphics& g, const Fw::TPoint<int>& offset, bool onlyEnabled) override;
    void GetDebugText(std::string& text, Tesk::Color& colour) override;
    void MouseEnter(GameObj_SelectionManager& manager) override;
    void MouseLeave(GameObj_SelectionManager& manager, bool quiet) override;
    // Runs the Deselect reaction.
    void OnDeselect() override;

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
    Tesk::Color mDebugColour { 0, 0, 255, 255 }; // each kind sets its own
    // Shapes the own particle burst; the level loads it for an object with use_own_particle.
    boost::intrusive_ptr<ImageLib::ImageBits> mOwnParticleMaskImage;

    // The level offers each of its container popups to each object: an object whose click opens
    // the popup (a SetContainer with open set in its MouseClick reaction) records itself as the
    // popup's opener, which a hint at an object in the closed popup points at.
    virtual void ClaimContainerOpener(Container& container);

protected:
    // The visible flag; a change restarts the fade over the new period.
    void SetVisibleFlag(bool visible);
    // The level's name: that of the level that holds it, else the part of its name before the dot.
    std::string LevelName() const;
    // Every reaction of the object: its states, Done, MouseEnter with its item entries, Objects,
    // WrongObjects, MouseLeave, MouseClick, Deselect, Decapture, and with withDefault the Default
    // wrong reaction.
    void ForEachReaction(bool withDefault, const std::function<void(GameObjectProperties&)>& visit);

    Container* mContainer = nullptr; // the popup that shows it; null on the level itself
    Visual mVisual;

private:
    void StepGlow(float dt);
    // The glow sprite from the "_g" picture (once); none when the picture is missing or of another
    // size than the visual.
    void BuildGlowSprite();
    // Moves the items the reactions give without a position of their own to the object.
    void PlaceItems();
    void LoadSounds();
    // The board position: GetPos moved by the popup's frame and the level's place on the board.
    Fw::TPoint<float> ScreenPos(bool withLevel);

    float mGlowDelayTimer = 0;
    float mGlowPeriodTimer = 0;
    float mGlowAlpha = 0; // 0..255
    float mCircleSpeed = 40; // alpha per second of a glow without its own period
    float mFadeTimer = 0;
    bool mRestartFade = true; // the next fade step starts complete
    Tesk::SGxSpritePtr mGlowSprite;
    boost::intrusive_ptr<Tesk::SGxColor> mGlowColour; // white; its alpha is the glow
    Selectable* mCaptor = nullptr; // not owned
    Tesk::SGxPSysPtr mBurstSystem; // the last own burst
};

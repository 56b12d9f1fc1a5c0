#pragma once

#include "game/GameObjects/CarriedPicture.h"
#include "game/GameObjects/GameObjectPro.h"

// "ApplyObj": an object lying in the level that the player picks up with the hand and uses on
// another object like an inventory item. While carried its own picture fades out and the hand shows
// its "_m" picture; key objects hear of it through GameEvent_isSelected. Main thread only, apart
// from being built on the location-loading thread.
class Apply_Obj : public GameObjectPro {
public:
    Apply_Obj();

    // Builds the carried picture (kept out of the level's scene: only the hand shows it).
    void Load(Level_Board* level) override;
    // "deselect", "_m" and "pos_m".
    void ReadGameObjectAttributes(
        const Fw::XMLElement& element, const StringTable* strings, const std::string& directory) override;
    // Done, then the hand lets it go.
    void BecomeDone() override;
    // While carried or done the fade goes to the carried picture and the own picture is hidden.
    void UpdateFade(float dt) override;

    // Selectable
    // The interactive object's click; a taken click with an empty hand picks the object up.
    bool OnClick(GameObj_SelectionManager& manager, int button) override;
    Tesk::SGxNodePtr GetNode() override { return mCarriedPicture.node; }
    // Off the board while carried, so that it is never found at its old place.
    Fw::TRect<int> GetRect() override;
    void OnSelect() override;
    // Only while carried: the Deselect reaction, then the key objects are told.
    void OnDeselect() override;
    // A drop on nothing lets it go when deselect is set; a drop on a taker keeps it in the hand.
    void DropOn(GameObj_SelectionManager& manager, Selectable* target) override;

    CarriedPicture mCarriedPicture;
    bool mHandCursor = false; // shows the hand over it
    bool mHandCursorFixed = false; // its own data chose the cursor; a difficulty change keeps it
};

#pragma once

#include "game/GameObjects/GameObjectPro.h"
#include "game/Profile/PendingEvents.h"

#include <string>
#include <vector>

class GameObjectRecord;

// "JigsawPuzzleObj": a piece of a jigsaw laid out in a level. The player drags it; let go close
// enough to where it belongs beside one of its neighbours, it snaps there and the two pieces, with
// everything already joined to either, move as one group from then on. The puzzle is complete when
// one group holds every piece of the level; the level then runs its JigsawPuzzleDone reaction.
// Skipping makes the level's auto-solve piece fly to its final place and every other piece fly
// after it, neighbour by neighbour.
//
// The level's JigsawPuzzleMode gives the snapping distance (delta, pixels), the flight speed
// (pixels per second), the auto-solve piece and its final position. Main thread only, except that
// the loading thread builds it and subscribes the auto-solve piece to the skip event.
class JigsawPuzzle_Obj : public GameObjectPro, public Tesk::Subscriber<GameEvent_SkipPoint> {
public:
    struct Vector {
        float x = 0;
        float y = 0;
        float z = 0;
    };

    ~JigsawPuzzle_Obj() override;

    // Moves the piece to the position of the record last restored, when it saved one.
    void ReplayVisualCommands() override;
    // The auto-solve piece subscribes to the skip.
    void Load(Level_Board* level) override;
    // The object's update, then one step of the flight.
    void Update(float dt) override;
    // The position (CP_Save, CP_x, CP_y, CP_z), the neighbours and the group's plain names.
    void SaveState(GameObjectRecord& record) const override;
    // The neighbours and the group; names that find no piece of the level are skipped.
    void LoadState(const GameObjectRecord& record) override;
    void ReadGameObjectAttributes(
        const Fw::XMLElement& element, const StringTable* strings, const std::string& directory) override;
    // The picture is hidden while the piece is carried or done.
    void UpdateFade(float dt) override;
    virtual std::string GetPlainName() const { return mPlainName; }

    // Selectable
    // The object's click (the release of a drag is one), then the snap test; a complete puzzle
    // runs the level's JigsawPuzzleDone reaction on every click.
    bool OnClick(GameObj_SelectionManager& manager, int button) override;
    // The piece's picture around the hand's origin; null without a visual.
    Tesk::SGxNodePtr GetNode() override;
    // Moves the piece and its whole group.
    void MoveBy(float dx, float dy) override;

    // The handlers of the object's other events stay visible beside this one.
    using GameObjectPro::OnEvent;
    // Starts the automatic solution once, for the piece's own level.
    void OnEvent(GameEvent_SkipPoint& event) override;

    // Appends piece to the group; false when it is there already, or is this piece while the
    // group is not empty.
    bool AddNeighbour(JigsawPuzzle_Obj* piece);
    // Takes the group of other into this piece's group, spreading it further from each new piece.
    void AddNeighboursOf(JigsawPuzzle_Obj* other);
    void GatherConnected();
    // The group holds every other piece of the level.
    bool IsComplete() const;
    // Joins the piece to every neighbour lying within the level's delta of where it belongs; the
    // first such neighbour moves the piece (and its group) exactly into place.
    void SnapTest(const GameObj_SelectionManager& manager);
    // Sends each unplaced neighbour of this (arrived) piece flying to its place beside it.
    void ChainStep(const GameObj_SelectionManager& manager);

    // The description's Neighboor entries: a neighbour's plain name, where it lies when the puzzle
    // is assembled (its position = this position + (x, y)) and whether this piece is joined to it.
    std::vector<GameObjectInfo::Neighbour>& GetNeighbours() { return mInfo.neighbours; }
    const std::vector<JigsawPuzzle_Obj*>& GetConnected() const { return mConnected; }
    bool IsFlying() const { return mFlying; }
    bool IsPlaced() const { return mPlaced; }

private:
    // The piece of that plain name in this piece's level, found with manager; null for none.
    JigsawPuzzle_Obj* FindPiece(const GameObj_SelectionManager& manager, const std::string& plainName) const;
    void MoveGroupBy(float dx, float dy);
    void StartFlight(const Vector& target);
    void Arrive(const Vector& reached);
    // The level's delta, at least 1.
    int Delta() const;

    std::string mPlainName;
    bool mFlying = false;
    bool mPlaced = false;
    Vector mTarget;
    Vector mDirection; // unit vector of the flight (x and y)
    std::vector<JigsawPuzzle_Obj*> mConnected; // the rest of the group; not owned (same level)
    bool mRestoredPosition = false; // the record last restored held a position
    Vector mRestored;
};

#pragma once

#include "game/Aquarium/FishUpdater.h"
#include "game/GAME/BoardSettings.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/framework/image/Image.h"

class FishManager;

// One kind of fish of an aquarium: its two sprite sheets with their cel grids, and the rate of its
// swimming animation.
struct FishKindRecord {
    Fw::ImagePtr swimSheet;
    Fw::ImagePtr turnSheet;
    float fps = 0;
};

// A decorative fish: a scene leaf that draws one cel of its current sheet at its place, mirrored
// while it faces left and scaled by its depth, and that its behaviour state moves (FishUpdater).
// Created on the location-loading thread with its level, updated and drawn on the main thread.
class Fish : public Tesk::SGxUserNode {
public:
    // Places the fish at random in the area (every number from the aquarium's generator, in this
    // order: x, y, z, facing, then its first Sail state's duration of 0 to 2 s). The fish keeps its
    // own copies of the kind and of the area's rectangle.
    Fish(const FishManager& manager, const FishKindRecord& kind, const AquariumSettings::Area& area);
    ~Fish() override;

    void Render(Velk::RenderInterface& renderer, const Tesk::SGxContext& context) override;
    Vector3 GetPosition() override { return { mX, mY, mZ }; }
    float GetDepth() const { return mZ; }

    // Replaces the state, releasing the old one.
    void SetState(FishUpdaterPtr state);
    const FishUpdaterPtr& GetState() const { return mState; }
    // elapsed = 0, duration = d clamped to [0, largest float].
    void SetDuration(float d);
    // elapsed grows by dt up to the duration; true once it is reached.
    bool AdvanceTime(float dt);
    // The rate, and with it the velocity: ±5 × fps × scale along x, + when facing right.
    void SetFps(float f);
    // The current cel as a real number; reachedEnd (when given) tells whether f is at or past the
    // current sheet's cel count.
    void SetFrame(float f, bool* reachedEnd = nullptr);
    void SetSheet(const Fw::ImagePtr& sheet) { mSheet = sheet; }
    void MoveBy(float dx, float dy);
    // Faces the other way and swims the other way.
    void TurnAround();
    // The sheet's columns × rows; 0 without a sheet.
    static int GetCelCount(const Fw::Image* sheet);

    float GetFps() const { return mFps; }
    float GetFrame() const { return mFrame; }
    float GetScale() const { return mScale; }
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    float GetVelocityX() const { return mVx; }
    float GetDuration() const { return mDuration; }
    float GetElapsed() const { return mElapsed; }
    bool IsFacingRight() const { return mFacingRight; }
    const Fw::ImagePtr& GetSheet() const { return mSheet; }
    const Fw::ImagePtr& GetSwimSheet() const { return mKind.swimSheet; }
    const Fw::ImagePtr& GetTurnSheet() const { return mKind.turnSheet; }
    const FishKindRecord& GetKind() const { return mKind; }
    // The area's left edge and width, between which the fish swims.
    int GetAreaX() const { return mAreaX; }
    int GetAreaWidth() const { return mAreaWidth; }

private:
    FishUpdaterPtr mState;
    float mDuration = 0;
    float mElapsed = 0;
    float mX = 0;
    float mY = 0;
    float mZ = 0;
    float mScale = 1;
    float mFps = 0;
    Fw::ImagePtr mSheet; // the sheet being shown: the kind's swim or turn sheet
    float mFrame = 0;
    bool mFacingRight = true;
    float mVx = 0;
    float mVy = 0; // always 0: fish swim level
    FishKindRecord mKind;
    int mAreaX = 0;
    int mAreaWidth = 0;
};

using FishPtr = boost::intrusive_ptr<Fish>;

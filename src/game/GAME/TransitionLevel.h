#pragma once

#include "game/GameObjects/SoundHandover.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/render/Grid2dMesh.h"

#include <memory>
#include <vector>

class Graphics;
class Level_Board;
class LocationBoard;
struct GameEvent_JumpLevel;

// The effect that shows a change of the location's current level, drawn over the new level: both
// scenes sliding, or a picture of the old scene cross-fading or rippling under a white flash.
// While it runs the new level stays inactive and the location refuses clicks; at its end the
// level becomes active. Main thread.
class TransitionLevel : public Tesk::SGxWidgetBase {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    // The scene offsets of a slide at progress p (side 1 to 4); both zero for other sides.
    struct SlideOffsets {
        float oldX = 0, oldY = 0, newX = 0, newY = 0;
    };
    static SlideOffsets Slide(int side, float p);
    // The ripple at progress p: its phase, the picture's alpha and the flash's alpha.
    struct RippleShade {
        float phase = 0;
        int alpha = 255;
        int flash = 0;
    };
    static RippleShade Ripple(float p);
    // Moves the inner vertices of a (cols + 1) x (rows + 1) grid in waves around (cx, cy) (grid
    // units) at phase q and shades every vertex; variant 2 is the stronger, slower wave.
    static void DeformGrid(
        Velk::TriVertex* vertices, int cols, int rows, float cx, float cy, float q, int variant);

    TransitionLevel();
    ~TransitionLevel() override;

    // Starts an effect from old (null: nothing is drawn, the level is still activated at the
    // end) with the jump's side, effect and time (below 0: the game setting).
    void Start(Level_Board* old, const GameEvent_JumpLevel& event);
    // Advances by dt seconds; false while not running. The update after the time reached the
    // duration ends it: the hand-overs finish and the owner's current level becomes active.
    bool Update(float& dt);
    void Draw(Graphics& g);
    void Reset();

    bool IsRunning() const { return mRunning; }
    float GetTime() const { return mTime; }
    float GetDuration() const { return mDuration; }
    float GetProgress() const { return mDuration > 0 ? mTime / mDuration : 1.0f; }
    std::vector<SoundHandover>& GetHandOvers() { return mHandOvers; }
    const Fw::ImagePtr& GetPicture() const { return mPicture; }
    // Finishes every hand-over and empties the list.
    void FinishHandOvers();

    LocationBoard* mOwner = nullptr; // not owned

private:
    // The old level's scene in a 1024 x 768 render-target picture; false when it cannot be made.
    bool Capture(Level_Board& old);
    void DrawSlide(Graphics& g, float p);
    void DrawRipple(Graphics& g, float p);

    std::vector<SoundHandover> mHandOvers;
    Tesk::SGxNodePtr mPictureNode;
    std::shared_ptr<Velk::Grid2dMesh> mMesh;
    Fw::ImagePtr mPicture;
    int mEffectType = 0;
    int mEffectX = 0;
    int mEffectY = 0;
    int mEffectModifyType = 0;
    Level_Board* mOldLevel = nullptr; // not owned
    bool mRunning = false;
    float mTime = 0;
    float mDuration = 1.0f;
    int mSide = 0;
};

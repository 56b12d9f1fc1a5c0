#pragma once

#include "game/Diary/Page.h"
#include "game/GameObjects/BaseAnimaSoundable.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/core/Transform2D.h"

#include <boost/intrusive_ptr.hpp>
#include <vector>

// One sheet of the open diary: a leaf of the diary's scene that carries up to two pages, the front
// page seen while it lies on the right of the spine and the back page seen while it lies on the
// left. A turn moves it across the spine in 0.6 s, drawn as the page warped onto a standing
// quadrilateral with a shading fan over it; a flat sheet beside a turning one gets a shadow strip
// against the spine. Main thread only.
class DiarySheet : public Tesk::SGxUserNode, public BaseAnimaSoundable {
public:
    // The corners of a turning page on the screen, in the order left top, left bottom, right
    // bottom, right top.
    struct Quad {
        Transform2D::Point corners[4];
    };

    static constexpr float kDuration = 0.6f;

    // rect: the pages area in diary-widget coordinates; index: the sheet's number in the book.
    DiarySheet(const Fw::TRect<int>& rect, int index, int centreColour, int ageColour);

    // d = -1 turns towards the left (only from lying flat on the right with a back page), +1
    // towards the right (only from lying flat on the left with a front page), after delay seconds.
    // False, and nothing changed, otherwise.
    bool StartTurn(int direction, float delay);
    // Advances a turn by dt seconds: the delay first, then the "OnLeaf" entry when the sheet
    // starts moving, then the position. (Not the scene leaf's Update, which the draw would call.)
    void UpdateTurn(float dt);

    // The quadrilateral of the page at position P (strictly between -1 and 1, not 0): the left
    // page for P < 0, the right page for P > 0.
    Quad TurningQuad(float position) const;
    // The projective transform that maps the page's own coordinates (the source rectangle of the
    // placed page) onto quad.
    static Transform2D PageWarp(const Page& page, const Quad& quad);
    // Width of the shadow strip for a shade above 0.
    int ShadowWidth() const;

    void Render(Velk::RenderInterface& renderer, const Tesk::SGxContext& context) override;
    bool IsDrawable() override { return mVisible; }
    // (100, 100, index) on the right, (100, 100, -index) on the left: the depth sort draws the
    // greater depth first, so the top sheet of each side is drawn last.
    Vector3 GetPosition() override;

    float GetP() const { return mPosition; }
    void SetP(float position) { mPosition = position; }
    int GetDirection() const { return mDirection; }
    float GetShade() const { return mShade; }
    void SetShade(float shade) { mShade = shade; }
    bool IsVisible() const { return mVisible; }
    void SetVisible(bool visible) { mVisible = visible; }
    int GetIndex() const { return int(mIndex); }
    const Fw::TRect<int>& GetRect() const { return mRect; }
    int GetCentreShade() const { return mCentreShade; }
    int GetAgeShade() const { return mAgeShade; }

    PagePtr mBackPage;
    PagePtr mFrontPage;

private:
    void DrawFlat(Velk::RenderInterface& renderer, Page& page, bool left);
    void DrawTurning(Velk::RenderInterface& renderer, Page& page, bool left);

    float mPageWidth; // W: half the area's width (integer half)
    float mPageHeight; // H: the area's height
    float mInverseWidth; // 1 / W
    bool mVisible = false;
    Fw::TRect<int> mRect;
    float mIndex;
    int mDirection = 0;
    float mPosition = -1;
    float mElapsed = 0;
    float mDelay = 0;
    int mCentreShade;
    int mAgeShade;
    float mShade = 0;
};

using DiarySheetPtr = boost::intrusive_ptr<DiarySheet>;

// The stack rules of a turn in progress: which sheets show (a flat sheet covered by its flat
// neighbour on the same side does not) and the shade that a turning sheet throws on the flat
// sheet beside it. Shades must have been reset first.
void ApplyStackRules(std::vector<DiarySheetPtr>& sheets);

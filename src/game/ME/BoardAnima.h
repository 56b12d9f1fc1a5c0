#pragma once

#include "game/GameObjects/AnimaInfo.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/core/GCRefable.h"
#include "velk/core/Geometry.h"
#include "velk/framework/image/Image.h"

// One animation object of a board: a picture laid out as rows × cols cels, shown by a sprite under a
// colour node, an optional scale node (only when its description scales it) and a position node;
// beside the picture, under the same position, a group of child nodes (child animas, particle
// systems) that follow it. The builder of the board owns it; built on the loading thread, used on
// the main thread afterwards.
class BoardAnima : public Tesk::GCRefable {
public:
    // The image takes the description's cel grid.
    BoardAnima(const AnimaInfo& info, Fw::ImagePtr image);

    void GetPos(float& x, float& y, float& z) const;
    void SetPos(float x, float y, float z);
    // The current cel's rectangle, centred on the position.
    void GetRect(int& left, int& top, int& width, int& height) const;
    Fw::TRect<int> GetRect() const;
    // Hangs the child's root under this anima and records this anima as its parent.
    void AddChildAnima(BoardAnima& child);
    // Adds node to the child group (created on first use).
    void AttachNode(Tesk::SGxNodePtr node);
    // Something hangs under it (a child anima or a particle system).
    bool HasChildren() const { return mChildren != nullptr && mChildren->GetChildCount() > 0; }
    // The root (position) node, with a new reference.
    Tesk::SGxNodePtr GetNode() const { return mPosition; }
    Tesk::SGxSprite& GetSprite() const { return *mSprite; }
    // Null when the anima has none; these are never created on demand.
    Tesk::SGxColor* GetColorNode() const { return mColor.get(); }
    Tesk::SGx2dScreenScale* GetScaleNode() const { return mScale.get(); }
    const AnimaInfo& GetInfo() const { return mInfo; }

    BoardAnima* mParent = nullptr;
    bool mOwnedByObject = false; // the visual of a game object

private:
    AnimaInfo mInfo;
    Tesk::SGxSpritePtr mSprite;
    boost::intrusive_ptr<Tesk::SGx2dScreenScale> mScale;
    boost::intrusive_ptr<Tesk::SGxColor> mColor;
    Tesk::SGxVecGroupPtr mGroup; // the picture's chain, then the child group
    Tesk::SGxVecGroupPtr mChildren; // null until the first child
    Tesk::SGxPositionPtr mPosition;
};

using BoardAnimaPtr = boost::intrusive_ptr<BoardAnima>;

#pragma once

#include "game/GameObjects/AnimaInfo.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/core/GCRefable.h"
#include "velk/core/Geometry.h"
#include "velk/framework/image/Image.h"

// One anima of a level: the scene branch of a positioned sprite with its frame animation, drift,
// scale, tiling and rotation. The root is a position node over the sprite; an anima with a pivot
// (pivot x² + pivot y² ≥ 1) has a second position node at −pivot between them, so that nodes under
// the root turn and scale the sprite about the pivot. Colour, visibility, orientation and scale
// nodes are made only when asked for (animation tracks drive them) and go directly under the root.
// Child animas and other nodes attached to it share a group that takes the sprite's place.
//
// An anima whose picture cannot be had has no nodes at all: GetNode and GetSprite answer null.
// Built on the location-loading thread, used on the main thread afterwards.
class BoardAnima : public Tesk::GCRefable {
public:
    // A null image is loaded from the description's path through the application, when there is one.
    // The image takes the description's cel grid and blend mode.
    BoardAnima(const AnimaInfo& info, Fw::ImagePtr image);
    BoardAnima(const BoardAnima&) = delete;
    BoardAnima& operator=(const BoardAnima&) = delete;

    // The root node (the position node), with a new reference.
    Tesk::SGxNodePtr GetNode() const { return mPosition; }
    Tesk::SGxSprite* GetSprite() const { return mSprite.get(); }
    // The sprite's absolute position, through the positions and turns of the animas above it;
    // (0, 0, 0) without a sprite.
    void GetPos(float& x, float& y, float& z) const;
    // Moves the root so that GetPos answers the point.
    void SetPos(float x, float y, float z);
    // One cel of the picture centred on GetPos; without a sprite, the description's position with
    // no size.
    Fw::TRect<int> GetRect() const;
    void GetRect(int& left, int& top, int& width, int& height) const;

    // The node, or null when it has not been made and create is false. A node made here starts
    // neutral (white opaque, visible, angle 0, scale 1) and goes directly under the root.
    Tesk::SGxColor* GetColorNode(bool create);
    Tesk::SGxVisibility* GetVisibilityNode(bool create);
    Tesk::SGx2dScreenOri* GetOriNode(bool create);
    Tesk::SGx2dScreenScale* GetScaleNode(bool create);

    // Adds the node to the child group, made on first use in the sprite's place. Nothing without a
    // sprite.
    void AttachNode(Tesk::SGxNodePtr node);
    // Makes child a child of this anima. Unless the child's description says its position is local,
    // its position is taken as absolute: the description positions of this anima and of its
    // parents up to the first one that is not local are subtracted from it. False, with nothing
    // changed, when this anima has no nodes to hang the child under, or when child is this anima or
    // one of its parents (the branch would hold itself).
    bool AddChildAnima(BoardAnima& child);
    // Something hangs under it (a child anima or a particle system).
    bool HasChildren() const { return mChildren != nullptr && mChildren->GetChildCount() > 1; }
    BoardAnima* GetParent() const { return mParent.get(); }
    const AnimaInfo& GetInfo() const { return mInfo; }

    bool mOwnedByObject = false; // the visual of a game object

private:
    template <class Node> Node* GetOptionalNode(boost::intrusive_ptr<Node>& node, bool create);

    AnimaInfo mInfo;
    // Held, so that a child's position can still be worked out when the level lets go of the parent.
    boost::intrusive_ptr<BoardAnima> mParent;
    Tesk::SGxSpritePtr mSprite;
    Tesk::SGxPositionPtr mPosition; // the root
    boost::intrusive_ptr<Tesk::SGxColor> mColor;
    boost::intrusive_ptr<Tesk::SGxVisibility> mVisibility;
    boost::intrusive_ptr<Tesk::SGx2dScreenOri> mOri;
    boost::intrusive_ptr<Tesk::SGx2dScreenScale> mScale;
    Tesk::SGxVecGroupPtr mChildren; // the sprite, then the attached nodes; null until the first
};

using BoardAnimaPtr = boost::intrusive_ptr<BoardAnima>;

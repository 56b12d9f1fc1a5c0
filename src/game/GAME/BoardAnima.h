#pragma once

#include "game/GameObjects/AnimaInfo.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/core/Geometry.h"
#include "velk/framework/image/Image.h"

// A picture of a level placed by an Anima element: its image centred on the placement's position,
// with a group of child nodes (child animas, particle systems) that follow it. For now a still
// picture; the animated forms come with the cut-scene boards.
class BoardAnima {
public:
    BoardAnima(const AnimaInfo& info, Fw::ImagePtr image);

    // The root node: a position at the placement over the picture and the child group.
    Tesk::SGxNodePtr GetNode() const { return mRoot; }
    // Hangs the child's root under this anima and records this anima as its parent.
    void AddChildAnima(BoardAnima& child);
    // Adds node to the child group (created on first use).
    void AttachNode(Tesk::SGxNodePtr node);
    // The picture's rectangle centred on the position; empty without a picture.
    Fw::TRect<int> GetRect() const;

    const AnimaInfo& GetInfo() const { return mInfo; }
    // Other nodes were hung under it.
    bool HasChildren() const { return mChildren != nullptr; }
    const Fw::ImagePtr& GetImage() const { return mImage; }
    BoardAnima* mParent = nullptr;
    bool mOwnedByObject = false;

private:
    AnimaInfo mInfo;
    Fw::ImagePtr mImage;
    Tesk::SGxPositionPtr mRoot;
    Tesk::SGxVecGroupPtr mGroup; // the picture, then the child group
    Tesk::SGxVecGroupPtr mChildren; // null until the first child
};

/*
 * Builds the scene nodes of one placed picture: a root position over a group that holds the
 * sprite, when there is an image, and later a second group for whatever is hung under it.
 */
#include "game/GAME/BoardAnima.h"

#include "velk/_tesk/scene/SGxSprite.h"

BoardAnima::BoardAnima(const AnimaInfo& info, Fw::ImagePtr image)
    : mInfo(info)
    , mImage(std::move(image))
    , mGroup(new Tesk::SGxVecGroup)
{
    if (mImage) {
        mGroup->AddChild(new Tesk::SGxSprite(mImage));
    }
    mRoot = new Tesk::SGxPosition(mGroup, info.x, info.y, 0.0f);
}

void BoardAnima::AddChildAnima(BoardAnima& child)
{
    child.mParent = this;
    AttachNode(child.GetNode());
}

void BoardAnima::AttachNode(Tesk::SGxNodePtr node)
{
    // Made on first use, after the constructor added the sprite, so children follow the picture in
    // the group.
    if (!mChildren) {
        mChildren = new Tesk::SGxVecGroup;
        mGroup->AddChild(mChildren);
    }
    mChildren->AddChild(std::move(node));
}

Fw::TRect<int> BoardAnima::GetRect() const
{
    if (!mImage) {
        return { 0, 0, 0, 0 };
    }
    const int w = mImage->GetWidth();
    const int h = mImage->GetHeight();
    return { static_cast<int>(mInfo.x) - w / 2, static_cast<int>(mInfo.y) - h / 2, w, h };
}

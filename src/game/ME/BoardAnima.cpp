#include "game/ME/BoardAnima.h"

#include <algorithm>

BoardAnima::BoardAnima(const AnimaInfo& info, Fw::ImagePtr image)
    : mInfo(info)
{
    if (image) {
        image->mRows = static_cast<std::uint16_t>(std::clamp(info.rows, 1, 0xFFFF));
        image->mCols = static_cast<std::uint16_t>(std::clamp(info.cols, 1, 0xFFFF));
    }
    mSprite = new Tesk::SGxSprite(std::move(image), info.blend == AnimaInfo::kBlendAdd);
    mSprite->angle = info.angle;
    Tesk::SGxNodePtr top = mSprite;
    if (info.scale != 1.0f) {
        mScale = new Tesk::SGx2dScreenScale(top, { info.scale, info.scale });
        top = mScale;
    }
    mColor = new Tesk::SGxColor(top, Tesk::Color::White);
    mGroup = new Tesk::SGxVecGroup;
    mGroup->AddChild(mColor);
    mPosition = new Tesk::SGxPosition(mGroup, info.x, info.y, info.z);
}

void BoardAnima::GetPos(float& x, float& y, float& z) const
{
    x = mPosition->position.x;
    y = mPosition->position.y;
    z = mPosition->position.z;
}

void BoardAnima::SetPos(float x, float y, float z)
{
    mPosition->position = { x, y, z };
}

void BoardAnima::GetRect(int& left, int& top, int& width, int& height) const
{
    width = mSprite->GetCelWidth();
    height = mSprite->GetCelHeight();
    left = static_cast<int>(mPosition->position.x) - width / 2;
    top = static_cast<int>(mPosition->position.y) - height / 2;
}

Fw::TRect<int> BoardAnima::GetRect() const
{
    Fw::TRect<int> rect;
    GetRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
    return rect;
}

void BoardAnima::AddChildAnima(BoardAnima& child)
{
    child.mParent = this;
    AttachNode(child.GetNode());
}

void BoardAnima::AttachNode(Tesk::SGxNodePtr node)
{
    if (!mChildren) {
        mChildren = new Tesk::SGxVecGroup;
        mGroup->AddChild(mChildren);
    }
    mChildren->AddChild(std::move(node));
}

/*
 * Builds the node tree of one board anima and lets later calls grow it in place. The constructor
 * hangs a sprite under a position node; colour, visibility, orientation and scale nodes are
 * slipped in below that position on demand, and the first attached child turns the sprite's place
 * into a group. Without an image both sprite and position stay null, which the other methods test
 * for. Places are measured from the topmost parent down.
 */
#include "game/ME/BoardAnima.h"

#include "game/App/ImageLoader.h"
#include "game/ME/BoardAnimaVisitors.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/_tesk/scene/SGxSpriteParams.h"

#include <algorithm>
#include <cstdint>

namespace {

// Drifts the sprite at the description's speed, in pixels per second.
class BoardAnimaMover : public Tesk::SGxSpriteMover {
public:
    BoardAnimaMover(float speedX, float speedY)
        : mSpeedX(speedX)
        , mSpeedY(speedY)
    {
    }
    void Update(Tesk::SGxSprite& sprite, float dt) override
    {
        sprite.position.x += mSpeedX * dt;
        sprite.position.y += mSpeedY * dt;
    }

private:
    float mSpeedX;
    float mSpeedY;
};

// The start frames of board animas come from a sequence of their own, so that a level looks the
// same at each start whatever else drew random numbers before. Steps are atomic: levels are built
// on the loading thread.
RandomGenerator& BoardAnimaRandom()
{
    static RandomGenerator generator(0xDEADDEAD);
    // All animas draw from this one sequence, so their start frames depend on the order in which
    // they are built.
    return generator;
}

std::uint16_t CelGridSide(int count)
{
    // Zero and negative counts become 1, so the grid has at least one cel; without the upper limit
    // 65536 would wrap to 0 in the cast.
    return static_cast<std::uint16_t>(std::clamp(count, 1, 0xFFFF));
}

} // namespace

BoardAnima::BoardAnima(const AnimaInfo& info, Fw::ImagePtr image)
    : mInfo(info)
{
    if (!image) {
        if (ImageLoader* images = ImageLoader::Get()) {
            image = images->LoadImageRef(info.path);
        }
    }
    if (!image) {
        return;
    }
    // These settings are stored in the image and not in the sprite, so whoever else holds the same
    // image gets them too.
    image->mDrawMode = info.blend;
    image->mFlags |= Fw::Image::FlagA8R8G8B8;
    image->mRows = CelGridSide(info.rows);
    image->mCols = CelGridSide(info.cols);

    mSprite = new Tesk::SGxSprite(std::move(image));
    mSprite->angle = info.angle;
    if (info.invisible) {
        mSprite->flags |= Tesk::SGxSprite::FlagHidden;
    }

    const float pivotX = info.pivot[0];
    const float pivotY = info.pivot[1];
    // A pivot less than a pixel long counts as none. Otherwise two positions cancel out: x 100
    // with pivot 20 gives an outer 120 and an inner -20, so the sprite still lies at 100, but an
    // orientation or scale node put between them works about the pivot.
    if (pivotX * pivotX + pivotY * pivotY < 1.0f) {
        mPosition = new Tesk::SGxPosition(mSprite, info.x, info.y, info.z);
    } else {
        const Tesk::SGxNodePtr inner(new Tesk::SGxPosition(mSprite, -pivotX, -pivotY, 0.0f));
        mPosition = new Tesk::SGxPosition(inner, info.x + pivotX, info.y + pivotY, info.z);
    }

    const boost::intrusive_ptr<Tesk::SGxSpriteSimpleFramer> framer(
        new Tesk::SGxSpriteSimpleFramer(info.fps, static_cast<ClampMode>(info.animationMode)));
    // A grid of 4 by 8 draws its start from 0 to 32. The sides are multiplied as floats because
    // two sides of 65535 would overflow an int.
    framer->SetFrame(RandomFloatInRange(BoardAnimaRandom(), 0.0f,
        static_cast<float>(mSprite->image->mRows) * static_cast<float>(mSprite->image->mCols)));
    mSprite->AddParam(framer);

    // The speed is compared squared: (0.3, 0) gives 0.09 and the sprite stands still, (0.3, 0.2)
    // gives 0.13 and it drifts.
    if (info.speed[0] * info.speed[0] + info.speed[1] * info.speed[1] > 0.1f) {
        mSprite->AddParam(new BoardAnimaMover(info.speed[0], info.speed[1]));
    }
    if (std::abs(info.scale - 1.0f) > 0.01f && info.scale > 0.0f) {
        mSprite->AddParam(new Tesk::SGxSpriteScale(info.scale, info.scale));
    }
    if (info.rect[2] > 0 && info.rect[3] > 0) {
        mSprite->AddParam(new Tesk::SGxSpriteTiler(
            { info.rect[0], info.rect[1], info.rect[2], info.rect[3] }, info.tiledist[0], info.tiledist[1]));
    }
    if (info.rotType != 0 && info.rotPeriod != 0.0f && info.rotSector != 0.0f) {
        const boost::intrusive_ptr<Tesk::SGxSimpleSpriteRotater> rotater(
            new Tesk::SGxSimpleSpriteRotater(info.rotSector, info.rotPhase));
        rotater->pivot = { pivotX, pivotY };
        rotater->period = info.rotPeriod;
        rotater->mode = info.rotType;
        mSprite->AddParam(rotater);
    }
}

void BoardAnima::GetPos(float& x, float& y, float& z) const
{
    // The parents' positions lie above this anima's own, so the visitor has to start at the
    // topmost one to count them on its way to this sprite.
    const BoardAnima* top = this;
    while (top->mParent) {
        top = top->mParent.get();
    }
    GetPosVisitor visitor(mSprite.get());
    if (top->mPosition) {
        top->mPosition->Accept(visitor);
    }
    x = visitor.result.x;
    y = visitor.result.y;
    z = visitor.result.z;
}

void BoardAnima::SetPos(float x, float y, float z)
{
    if (!mPosition) {
        return;
    }
    float nowX = 0.0f;
    float nowY = 0.0f;
    float nowZ = 0.0f;
    GetPos(nowX, nowY, nowZ);
    // Only the difference is added, which leaves the share of parents and pivot alone: with its
    // own x at 20 under a parent at 100, a move from 120 to 150 makes it 50.
    mPosition->position.x += x - nowX;
    mPosition->position.y += y - nowY;
    mPosition->position.z += z - nowZ;
}

void BoardAnima::GetRect(int& left, int& top, int& width, int& height) const
{
    if (!mSprite) {
        left = static_cast<int>(mInfo.x);
        top = static_cast<int>(mInfo.y);
        width = 0;
        height = 0;
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    GetPos(x, y, z);
    width = mSprite->GetCelWidth();
    height = mSprite->GetCelHeight();
    left = static_cast<int>(x) - width / 2;
    top = static_cast<int>(y) - height / 2;
}

Fw::TRect<int> BoardAnima::GetRect() const
{
    Fw::TRect<int> rect;
    GetRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
    return rect;
}

template <class Node> Node* BoardAnima::GetOptionalNode(boost::intrusive_ptr<Node>& node, bool create)
{
    if (!node && create && mPosition) {
        // The new node takes over the position's present child, so the node asked for last lies on
        // top: scale first and orientation second give position, orientation, scale, sprite.
        node = new Node(mPosition->child);
        mPosition->child = node;
    }
    return node.get();
}

Tesk::SGxColor* BoardAnima::GetColorNode(bool create)
{
    return GetOptionalNode(mColor, create);
}

Tesk::SGxVisibility* BoardAnima::GetVisibilityNode(bool create)
{
    return GetOptionalNode(mVisibility, create);
}

Tesk::SGx2dScreenOri* BoardAnima::GetOriNode(bool create)
{
    return GetOptionalNode(mOri, create);
}

Tesk::SGx2dScreenScale* BoardAnima::GetScaleNode(bool create)
{
    return GetOptionalNode(mScale, create);
}

void BoardAnima::AttachNode(Tesk::SGxNodePtr node)
{
    if (!mSprite || !node) {
        return;
    }
    if (!mChildren) {
        // The group takes the sprite's place in the tree, below the optional nodes made so far, so
        // those act on the attached children as well.
        mChildren = new Tesk::SGxVecGroup;
        mChildren->AddChild(mSprite);
        SwapNodeVisitor swap(mSprite.get(), mChildren);
        mPosition->Accept(swap);
    }
    mChildren->AddChild(std::move(node));
}

bool BoardAnima::AddChildAnima(BoardAnima& child)
{
    if (!mSprite) {
        return false;
    }
    // Refuses the anima itself and its ancestors, as a loop of parents would keep GetPos climbing
    // forever.
    for (const BoardAnima* above = this; above != nullptr; above = above->mParent.get()) {
        if (above == &child) {
            return false;
        }
    }
    if (!child.mInfo.localPos && child.mPosition) {
        // Turns the child's board place into one relative to its parents. The sum ends with the
        // first ancestor placed on the board itself: a local parent at 10 under such an anima at
        // 200 gives 210, and a child at 250 gets 40.
        Vector3 offset;
        for (const BoardAnima* above = this; above != nullptr; above = above->mParent.get()) {
            offset.x += above->mInfo.x;
            offset.y += above->mInfo.y;
            offset.z += above->mInfo.z;
            if (!above->mInfo.localPos) {
                break;
            }
        }
        child.mPosition->position.x -= offset.x;
        child.mPosition->position.y -= offset.y;
        child.mPosition->position.z -= offset.z;
    }
    child.mParent = this;
    AttachNode(child.GetNode());
    return true;
}

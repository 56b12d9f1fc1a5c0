/*
 * Lets a game object use a board anima as its visible body. Hit tests read the picture's own
 * pixels, while position, scale and colour travel between the anima and the profile record through
 * SaveSnapshot and RestoreSnapshot. When the picture is absent, a restored snapshot is held in
 * mHeldSnapshot and handed back on later saves, so that it is not lost.
 */
#include "game/GameObjects/BoardAnimaContainer.h"

#include "game/ME/BindToBoardAnima.h"
#include "game/Profile/GameObjectRecord.h"

#include <cstdint>

BoardAnimaContainer::BoardAnimaContainer(BoardAnimaPtr anima)
    : mAnima(std::move(anima))
{
    // The anima is read at once, so the pointer must not be null.
    parented = !mAnima->GetInfo().parent.empty();
}

bool BoardAnimaContainer::HitTest(float x, float y)
{
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y);
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    mAnima->GetRect(left, top, width, height);
    if (px <= left || px >= left + width || py <= top || py >= top + height) {
        return false;
    }
    const Tesk::SGxSprite* sprite = mAnima->GetSprite();
    Fw::Image* image = sprite != nullptr ? sprite->image.get() : nullptr;
    if (!image || sprite->GetCelWidth() <= 0) {
        return false;
    }
    const int celWidth = sprite->GetCelWidth();
    // Cels are taken along the first row of the picture.
    const long long column = static_cast<long long>(sprite->cel) * celWidth + (px - left);
    const int row = py - top;
    // With cel 2, a cel width of 64 and a point 10 pixels in, the column is 2 * 64 + 10 = 138. A
    // cel reaching past the picture's right or bottom edge must miss here, or the index below
    // would leave the pixels.
    if (sprite->cel < 0 || column >= image->GetWidth() || row >= image->GetHeight()) {
        return false;
    }
    const std::uint32_t* pixels = image->LockBits(true);
    if (!pixels) {
        return false;
    }
    const std::uint32_t pixel = pixels[static_cast<std::size_t>(row) * image->GetWidth() + column];
    // The pixel was copied first, so the locked memory is not needed after this.
    image->UnlockBits();
    // Alpha sits in the top byte, so 0x01000000 already hits.
    return (pixel >> 24) != 0;
}

Tesk::AnimaControlPtr BoardAnimaContainer::BindAnimations(const std::shared_ptr<Tesk::AnimaContainer>& animas)
{
    if (!animas) {
        return nullptr;
    }
    return BindToBoardAnima(*animas, *mAnima);
}

namespace {

// The snapshot members of from into to.
void CopySnapshot(const GameObjectRecord& from, GameObjectRecord& to)
{
    to.CP_Save = true;
    to.CP_r = from.CP_r;
    to.CP_g = from.CP_g;
    to.CP_b = from.CP_b;
    to.CP_a = from.CP_a;
    to.CP_x = from.CP_x;
    to.CP_y = from.CP_y;
    to.CP_z = from.CP_z;
    to.CP_scale_x = from.CP_scale_x;
    to.CP_scale_y = from.CP_scale_y;
}

} // namespace

bool BoardAnimaContainer::SaveSnapshot(GameObjectRecord& record)
{
    if (!mAnima->GetInfo().needSaveParams) {
        // The other fields are left as they are; the flag alone marks the snapshot as absent.
        record.CP_Save = false;
        return false;
    }
    // An anima without its picture has no place of its own: the saved one is written back.
    if (!mAnima->GetNode() && mHeldSnapshot) {
        CopySnapshot(*mHeldSnapshot, record);
        return true;
    }
    mAnima->GetPos(record.CP_x, record.CP_y, record.CP_z);
    // Without a scale node the record keeps the scale it already holds; the same goes for the
    // colour below.
    if (const Tesk::SGx2dScreenScale* scale = mAnima->GetScaleNode(false)) {
        record.CP_scale_x = scale->scale.x;
        record.CP_scale_y = scale->scale.y;
    }
    if (const Tesk::SGxColor* colour = mAnima->GetColorNode(false)) {
        record.CP_r = colour->color.r;
        record.CP_g = colour->color.g;
        record.CP_b = colour->color.b;
        record.CP_a = colour->color.a;
    }
    record.CP_Save = true;
    return true;
}

void BoardAnimaContainer::RestoreSnapshot(const GameObjectRecord& record)
{
    if (!mAnima->GetInfo().needSaveParams) {
        return;
    }
    if (!mAnima->GetNode()) {
        // A record without a snapshot must not be held, because CopySnapshot marks whatever it
        // copies as saved.
        if (record.CP_Save)
            mHeldSnapshot = record;
        return;
    }
    mAnima->SetPos(record.CP_x, record.CP_y, record.CP_z);
    if (Tesk::SGx2dScreenScale* scale = mAnima->GetScaleNode(false)) {
        scale->scale = { record.CP_scale_x, record.CP_scale_y };
    }
    if (Tesk::SGxColor* colour = mAnima->GetColorNode(false)) {
        colour->color.r = record.CP_r;
        colour->color.g = record.CP_g;
        colour->color.b = record.CP_b;
        colour->color.a = record.CP_a;
    }
}

int BoardAnimaContainer::GetCelCount() const
{
    const Tesk::SGxSprite* sprite = mAnima->GetSprite();
    if (sprite == nullptr || sprite->GetCelWidth() <= 0 || sprite->GetCelHeight() <= 0) {
        return 0;
    }
    return sprite->GetCelCount();
}

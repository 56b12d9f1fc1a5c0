#include "game/GameObjects/GameObjectPro.h"

#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GAME/ObjCollision.h"
#include "velk/core/Debug.h"

void GameObjectPro::LoadVisibility()
{
    if (!HasVisual() && !mInfo.collision) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << GetName()
                                << " : can't find any Visibility( Anima or PSystem or Collision )\n";
    }
}

bool GameObjectPro::HitTest(float x, float y) const
{
    if (mInfo.collision) {
        return mInfo.collision->HitTest(static_cast<int>(x), static_cast<int>(y));
    }
    if (mVisual.rect.mWidth > 0 && mVisual.rect.mHeight > 0) {
        const Fw::TRect<int>& r = mVisual.rect;
        return x >= static_cast<float>(r.mX) && y >= static_cast<float>(r.mY)
            && x < static_cast<float>(r.mX + r.mWidth) && y < static_cast<float>(r.mY + r.mHeight);
    }
    return false;
}

void GameObjectPro::GetTooltip(std::string& text, float, float)
{
    text = mInfo.visibility.tooltip;
}

bool GameObjectPro::OnClick(GameObj_SelectionManager&, int button)
{
    return button == 0 && IsEnabled();
}

bool GameObjectPro::CanSelect(const SelectionPointerState& state)
{
    return !mCaptured && IsEnabled() && HitTest(state.x, state.y);
}

Selectable::Position GameObjectPro::GetPos()
{
    if (mInfo.collision) {
        return { mInfo.collision->GetPosX(), mInfo.collision->GetPosY(), mInfo.collision->GetPosZ() };
    }
    if (HasVisual()) {
        return { static_cast<float>(mVisual.rect.mX), static_cast<float>(mVisual.rect.mY), mVisual.z };
    }
    return { -1, -1, -1 };
}

Fw::TRect<int> GameObjectPro::GetRect()
{
    if (mInfo.collision) {
        const Fw::TRect<int>& rect = mInfo.collision->GetRect();
        return rect.mX > 0 ? rect : mInfo.collision->GetBoundingBox();
    }
    if (HasVisual()) {
        return mVisual.rect;
    }
    return { 0, 0, 0, 0 };
}

void GameObjectPro::MouseEnter(GameObj_SelectionManager&)
{
    mHovered = true;
}

void GameObjectPro::MouseLeave(GameObj_SelectionManager&, bool)
{
    mHovered = false;
    mGlowReady = false;
}

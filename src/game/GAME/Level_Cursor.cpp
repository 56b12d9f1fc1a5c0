/*
 * Carries out selection requests for the hand and draws what the hand holds at the pointer.
 * Requests with a positive delay wait in a queue, which the constructor fills from the profile's
 * location record and SaveState writes back. Advance counts them down, runs the due ones, then
 * derives the mode and its running time, from which Draw takes the alpha. Draw places the image
 * where IsOpaqueAt last saw the pointer.
 */
#include "game/GAME/Level_Cursor.h"

#include "game/Profile/LocationRecord.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>
#include <cmath>

namespace {

// The location's record in the current profile (created when missing); null without profiles.
LocationRecord* FindLocationRecord(const std::string& locationName)
{
    if (GetProfileManager() == nullptr) {
        return nullptr;
    }
    return &GetCurrentProfileForWrite().Progress.GetLocationRecord(locationName);
}

} // namespace

Level_Cursor::Level_Cursor(std::string locationName)
    : Tesk::SGxWidget<Fw::Widget>(-1)
    , mLocationName(std::move(locationName))
{
    if (LocationRecord* record = FindLocationRecord(mLocationName)) {
        mPending.assign(record->GE_SetSelecteds.begin(), record->GE_SetSelecteds.end());
    }
    Tesk::Generator<GameEvent_SetSelected>::Instance().Subscribe(this, 0);
}

Level_Cursor::~Level_Cursor()
{
    UnsubscribeAll();
}

void Level_Cursor::SaveState()
{
    if (LocationRecord* record = FindLocationRecord(mLocationName)) {
        record->GE_SetSelecteds.assign(mPending.begin(), mPending.end());
    }
}

void Level_Cursor::OnSetSelected(const GameEvent_SetSelected& record)
{
    if (record.delay > 0) {
        mPending.push_back(record);
    } else {
        mHand.SelectByName(record.obj_name);
    }
}

void Level_Cursor::Advance(float units)
{
    Tesk::SGxWidget<Fw::Widget>::Advance(units);
    const float seconds = units * 0.01f;
    // Selections may queue more requests; those wait for the next step.
    const std::size_t count = mPending.size();
    for (std::size_t i = 0; i < count && i < mPending.size(); ++i) {
        mPending[i].delay -= seconds;
        if (mPending[i].delay <= 0) {
            // The delay is now zero or less, so OnSetSelected selects at once instead of queueing
            // the request a second time.
            OnSetSelected(mPending[i]);
        }
    }
    // The remaining delay tells which requests have run. One queued during the loop has a positive
    // delay and therefore stays.
    mPending.erase(std::remove_if(mPending.begin(), mPending.end(),
                       [](const GameEvent_SetSelected& pending) { return pending.delay <= 0.0f; }),
        mPending.end());
    mPreviousMode = mMode;
    if (mHand.GetSelected() == nullptr) {
        mMode = kModeEmpty;
    } else {
        mMode = mHand.mApply ? kModeApply : kModeCarried;
    }
    // A change of mode restarts the clock, so a pulse always begins at its brightest.
    mModeTime = mMode == mPreviousMode ? mModeTime + seconds : 0.0f;
}

int Level_Cursor::CarriedAlpha(int mode, float modeSeconds)
{
    if (mode != kModeApply) {
        return 255;
    }
    // Each half second is one full turn of the cosine: at 0 s it is 1 and the alpha is 205 + 50 =
    // 255, at 0.25 s it is -1 and the alpha is 155.
    return 205 - static_cast<int>(std::cos(std::fmod(modeSeconds, 0.5f) * 2.0f * 6.2831855f) * -50.0f);
}

void Level_Cursor::Draw(Graphics& g)
{
    const boost::intrusive_ptr<Tesk::SGxVisibility> node = mHand.MakeDrawNode();
    if (!node) {
        return;
    }
    const int alpha = CarriedAlpha(mMode, mModeTime);
    if (alpha <= 0) {
        return;
    }
    const Tesk::SGxNodePtr colour(new Tesk::SGxColor(node, Tesk::Color(255, 255, 255, alpha)));
    const Tesk::SGxNodePtr position(new Tesk::SGxPosition(colour, mPointerX, mPointerY, -900.0f));
    DrawNodeTree(g, position.get());
}

bool Level_Cursor::IsOpaqueAt(int x, int y)
{
    mPointerX = static_cast<float>(x);
    mPointerY = static_cast<float>(y);
    return false;
}

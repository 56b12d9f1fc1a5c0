/*
 * Draws a ring of item slots around a centre picture and fills a slot when a fitting carried item
 * is dropped. LoadVisibility builds one slot per applied item. Update drives mGlow between 0 and
 * 255, and that one value sets the ring's transparency, size, radius and turn. Drawing and hit
 * tests both take their place from GetSlotPosition, so a slot can be hit where it is drawn even
 * while it moves. Filled slots are saved by index.
 */
#include "game/GameObjects/Key_Obj.h"

#include "game/App/GameApp.h"
#include "game/App/GroupImageBindings.h"
#include "game/GAME/GameObj_SelectionManager.h"
#include "game/InLevel/ImageAlphaHitTest.h"
#include "game/Misc/GameHelpers.h"
#include "game/Profile/GameObjectRecord.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "game/Settings/GameSettings.h"
#include "velk/_tesk/scene/SGxSpriteParams.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/resources/XmlParser.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegree = 0.017453292f;
// More slots than this overlap into a blur on any ring; the data is reported, nothing is dropped.
constexpr std::size_t kReportedSlotCount = 32;

Fw::ImagePtr SharedImage(const std::atomic<Fw::Image*>& slot)
{
    return Fw::ImagePtr(slot.load());
}

// A picture of a ring slot, which the level file names through the key's item: one that is missing
// is reported.
Fw::ImagePtr KeyPicture(const std::string& path)
{
    GameApp* app = GameApp::Instance();
    Fw::ImagePtr image = app != nullptr ? app->LoadImageRef(path) : nullptr;
    // A file that exists but fails to load is not reported as missing.
    if (app != nullptr && !image && !ImageLib::ImageFileExists(path))
        ImageLib::ReportMissing(path);
    return image;
}

// A ring sprite: white, transparent and folded to a hundredth of its size until the first update.
Tesk::SGxSpritePtr MakeSprite(Fw::ImagePtr image, float x, float y, float z)
{
    Tesk::SGxSpritePtr sprite(new Tesk::SGxSprite(std::move(image)));
    sprite->position = { x, y, z };
    sprite->AddParam(new Tesk::SGxSpriteColor(Tesk::Color(255, 255, 255, 0)));
    sprite->AddParam(new Tesk::SGxSpriteScale(0.01f, 0.01f));
    return sprite;
}

void SetLook(Tesk::SGxSprite& sprite, float alpha, float scale, const Key_Obj::Point& at)
{
    sprite.position.x = at.x;
    sprite.position.y = at.y;
    for (const Tesk::SGxSpriteParamPtr& param : sprite.GetParams()) {
        if (auto* colour = dynamic_cast<Tesk::SGxSpriteColor*>(param.get())) {
            colour->color.a = static_cast<int>(alpha);
        } else if (auto* size = dynamic_cast<Tesk::SGxSpriteScale*>(param.get())) {
            size->SetScale({ scale, scale });
        }
    }
}

// The pixel test of a picture centred on (cx, cy) at its full size, in its first cel.
bool HitsPicture(Fw::Image* image, float cx, float cy, float x, float y)
{
    if (image == nullptr) {
        return false;
    }
    const int width = image->GetWidth() / std::max<int>(image->mCols, 1);
    const int height = image->GetHeight() / std::max<int>(image->mRows, 1);
    const Fw::TPoint<int> pixel { static_cast<int>(x) - static_cast<int>(cx - width * 0.5f),
        static_cast<int>(y) - static_cast<int>(cy - height * 0.5f) };
    return ImageAlphaHitTest(image, pixel, 0);
}

int CurrentDifficulty()
{
    return GetProfileManager() != nullptr ? GetCurrentProfile().Progress.Difficulty : 0;
}

} // namespace

Key_Obj::Key_Obj()
{
    mDebugColour = Tesk::Color(255, 0, 0, 255);
    Tesk::Generator<GameEvent_isSelected>::Instance().Subscribe(this, 0);
}

Key_Obj::~Key_Obj()
{
    // Built on the loading thread: leave the generator before the members go.
    Tesk::Subscriber<GameEvent_isSelected>::UnsubscribeAll();
}

float Key_Obj::Unfold(float glow)
{
    // Glow 0 gives 0.35, glow 102 gives 0.4 * 0.65 + 0.35 = 0.61 and glow 255 gives 1, so a folded
    // ring is small but not of zero size.
    return std::clamp(glow / 255.0f * 0.65f + 0.35f, 0.0f, 1.0f);
}

Key_Obj::Point Key_Obj::GetCentre()
{
    const Position position = GetPos();
    return { position.x + mOffset.x, position.y + mOffset.y };
}

Key_Obj::Point Key_Obj::GetSlotPosition(int index, float glow)
{
    const float f = Unfold(glow);
    // mAngle is in degrees, mStep in radians. At glow 0, f is 0.35, which turns the ring back by
    // 0.65 * 180 = 117 degrees and draws the radius in by about 78, from the default 103 to about
    // 25. At f = 1 both corrections vanish. Taking off 90 degrees makes angle 0 point towards
    // smaller y.
    const float angle = static_cast<float>(mAngle) * kDegree + mStep * static_cast<float>(index)
        + (f - 1.0f) * 180.0f * kDegree;
    const float radius = static_cast<float>(static_cast<int>((f * 1.2f - 1.2f) * 100.0f) + mRad);
    const Point centre = GetCentre();
    return { centre.x + radius * std::cos(angle - 90.0f * kDegree),
        centre.y + radius * std::sin(angle - 90.0f * kDegree) };
}

bool Key_Obj::IsShown() const
{
    // A click keeps the ring open until the next click without an item; a carried item of this
    // object shows it only while in the hand.
    return (mOpened || mItemCarried) && IsVisible() && IsEnabled() && !IsDone();
}

bool Key_Obj::HitsCentre(float x, float y)
{
    const Point centre = GetCentre();
    return HitsPicture(mCentre ? mCentre->image.get() : nullptr, centre.x, centre.y, x, y);
}

bool Key_Obj::HitsSlot(int index, float x, float y)
{
    const Point at = GetSlotPosition(index, mGlow);
    const Tesk::SGxSpritePtr& found = mCircles[static_cast<std::size_t>(index)].found;
    return HitsPicture(found ? found->image.get() : nullptr, at.x, at.y, x, y);
}

int Key_Obj::FindSlot(const std::string& item, float x, float y)
{
    // The centre counts as a hit on each slot, so the first free slot that accepts the item wins
    // there. candidate ends as the last such slot and serves only when the pointer is on the
    // object but on neither a slot nor the centre. With slots 0 and 2 fitting, the centre gives 0,
    // the object's own picture gives 2 and pointing at slot 1 gives -1.
    const bool shown = IsShown();
    const bool centre = HitsCentre(x, y);
    bool anyHit = false;
    int candidate = -1;
    for (int i = 0; i < static_cast<int>(mCircles.size()); ++i) {
        const bool hit = (shown && HitsSlot(i, x, y)) || centre;
        anyHit = anyHit || hit;
        const KeyCircle& circle = mCircles[static_cast<std::size_t>(i)];
        if (circle.state == 0 && circle.names.count(item) != 0) {
            candidate = i;
            if (hit) {
                return i;
            }
        }
    }
    return !anyHit && candidate >= 0 && HitTest(x, y) ? candidate : -1;
}

void Key_Obj::Update(float dt)
{
    Collect_Obj::Update(dt);
    const float step = dt * GameSettings::Current().CircleSpeed;
    // Rises while the ring is shown and falls otherwise: with a CircleSpeed of 510 the full range
    // takes half a second. The clamp keeps the alpha within 0 to 255.
    mGlow = std::clamp(mGlow + (IsShown() ? step : -step), 0.0f, 255.0f);
    if (!mCentre) {
        return;
    }
    const float f = Unfold(mGlow);
    SetLook(*mCentre, mGlow, f, GetCentre());
    for (std::size_t i = 0; i < mCircles.size(); ++i) {
        KeyCircle& circle = mCircles[i];
        // An empty slot shows its outline, a filled one the placed and found pictures. At glow 200
        // those alphas are 200 and 0 when empty, 0 and 200 when filled; the ring picture shows in
        // both cases.
        const float fill = circle.state == 1 ? mGlow : 0.0f;
        const Point at = GetSlotPosition(static_cast<int>(i), mGlow);
        SetLook(*circle.outline, mGlow - fill, f, at);
        SetLook(*circle.placed, fill, f, at);
        SetLook(*circle.found, fill, f, at);
        SetLook(*circle.ring, mGlow, f, at);
    }
}

void Key_Obj::SaveState(GameObjectRecord& record) const
{
    Collect_Obj::SaveState(record);
    for (std::size_t i = 0; i < mCircles.size(); ++i) {
        if (mCircles[i].state != 0) {
            record.KeyCircles.push_back(static_cast<std::int32_t>(i));
        }
    }
    record.KeyIsOpened = mOpened;
}

void Key_Obj::LoadState(const GameObjectRecord& record)
{
    Collect_Obj::LoadState(record);
    // An index outside the present ring is ignored. mGlow is not in the record, so an opened ring
    // unfolds through Update.
    for (const std::int32_t index : record.KeyCircles) {
        if (index >= 0 && static_cast<std::size_t>(index) < mCircles.size()) {
            mCircles[static_cast<std::size_t>(index)].state = 1;
        }
    }
    mOpened = record.KeyIsOpened;
}

void Key_Obj::ReadGameObjectAttributes(
    const Fw::XMLElement& element, const StringTable* strings, const std::string& directory)
{
    Collect_Obj::ReadGameObjectAttributes(element, strings, directory);
    mAngle = StringToIntDefault(element.GetAttribute("angle"), 30);
    mRad = StringToIntDefault(element.GetAttribute("rad"), 103);
    float offset[2] = { mOffset.x, mOffset.y };
    ParseFloatList(element.GetAttribute("offset"), offset, 2);
    mOffset = { offset[0], offset[1] };
    // In radians, about 41 degrees. With this default, slots 0 to 8 fit into one turn (8 * 0.71 =
    // 5.68 of 6.28), while slot 9 at 6.39 starts a second lap.
    if (!TryStringToFloat(element.GetAttribute("step"), mStep)) {
        mStep = 0.71f;
    }
}

void Key_Obj::LoadVisibility()
{
    Collect_Obj::LoadVisibility();
    // The ring has to be built before LoadState: GameObject::LoadState takes used entries out of
    // this list, so a later build would lack their slots, and saved indices find nothing in a ring
    // that is still empty.
    const std::list<AppliedObjPtr>& items = mInfo.appliedObjs;
    if (items.size() > kReportedSlotCount) {
        GameApp::ReportError(GetName() + ": the key object has " + std::to_string(items.size())
                + " slots; their ring overlaps",
            false);
    }
    const Point centre = GetCentre();
    const float z = GetPos().z - 5.5f;
    mCentre = MakeSprite(SharedImage(gImageMenuCircleBig), centre.x, centre.y, z);
    GetRoot()->AddChild(mCentre);
    int k = 0;
    for (const AppliedObjPtr& item : items) {
        const float a = static_cast<float>(mAngle) * kDegree + static_cast<float>(k++) * mStep;
        const float x = centre.x + static_cast<float>(mRad) * std::cos(a - 90.0f * kDegree);
        const float y = centre.y + static_cast<float>(mRad) * std::sin(a - 90.0f * kDegree);
        const std::string picture = mInfo.directory + item->path;
        KeyCircle circle;
        circle.ring = MakeSprite(SharedImage(gImageMenuCircleSmall), x, y, z - 0.5f);
        circle.found = MakeSprite(SharedImage(gImageMenuFound), x, y, z - 0.1f);
        circle.outline = MakeSprite(KeyPicture(picture + "_b"), x, y, z - 0.3f);
        circle.placed = MakeSprite(KeyPicture(picture + "_bc"), x, y, z - 0.4f);
        circle.names.insert(item->name);
        // If the item is named in mItemImages, its slot accepts each name of that map. When the
        // map holds a and b and the object needs both, either one fits either slot.
        if (mItemImages.count(item->name) != 0) {
            for (const auto& [name, path] : mItemImages) {
                circle.names.insert(name);
            }
        }
        for (const Tesk::SGxSpritePtr& node : { circle.ring, circle.found, circle.outline, circle.placed }) {
            GetRoot()->AddChild(node);
        }
        mCircles.push_back(std::move(circle));
    }
}

bool Key_Obj::IsGlowing() const
{
    return Collect_Obj::IsGlowing() && !IsShown();
}

void Key_Obj::DebugKill()
{
    if (!Velk::gDeveloperMode.load()) {
        return;
    }
    BecomeDone();
    for (const AppliedObjPtr& item : mInfo.appliedObjs) {
        Send(GameEvent_setDone(item->name, 0.0f));
    }
}

void Key_Obj::GetTooltip(std::string& text, float x, float y)
{
    text = mInfo.visibility.tooltip;
    if ((x == 0.0f && y == 0.0f) || !IsShown()) {
        return;
    }
    int k = 0;
    for (const AppliedObjPtr& item : mInfo.appliedObjs) {
        if (HitsSlot(k++, x, y)) {
            // A difficulty other than 0 gives an empty text over a slot, not the object's own
            // tooltip.
            text = CurrentDifficulty() != 0 ? std::string() : item->tooltip;
            return;
        }
    }
}

bool Key_Obj::OnClick(GameObj_SelectionManager& manager, int button)
{
    if (button != 0) {
        DebugKill();
        return false;
    }
    const Selectable* carried = manager.GetSelectedObject();
    if (carried == nullptr) {
        mOpened = !mOpened;
        RunMouseClick();
        return true;
    }
    // A copy, so that the name sent with setDone does not depend on what the base's click does
    // with the hand.
    const std::string item = carried->GetName();
    const int slot = FindSlot(item, manager.GetState().x, manager.GetState().y);
    if (slot < 0) {
        return false;
    }
    mCircles[static_cast<std::size_t>(slot)].state = 1;
    // mItemCarried ends once the item is no longer selected; opening the ring keeps it on show
    // with its newly filled slot.
    mOpened = true;
    const bool taken = Collect_Obj::OnClick(manager, button);
    Send(GameEvent_setDone(item, 0.0f));
    return taken;
}

bool Key_Obj::CanSelect(const SelectionPointerState& state)
{
    if (!IsEnabled()) {
        return false;
    }
    if (IsShown()) {
        for (int i = 0; i < static_cast<int>(mCircles.size()); ++i) {
            if (mCircles[static_cast<std::size_t>(i)].state == 0 && HitsSlot(i, state.x, state.y)) {
                return true;
            }
        }
        if (HitsCentre(state.x, state.y)) {
            return true;
        }
    }
    return HitTest(state.x, state.y);
}

bool Key_Obj::TryApplyItem(const std::string& itemName, const SelectionPointerState& state)
{
    // The same search as in OnClick, so both agree on where an item fits.
    return FindSlot(itemName, state.x, state.y) >= 0;
}

void Key_Obj::OnEvent(GameEvent_isSelected& event)
{
    // Only the names in appliedObjs count. Other events leave the flag alone, even for an item
    // known only through mItemImages: it may fill a slot, but carrying it does not bring up the
    // ring.
    for (const AppliedObjPtr& item : mInfo.appliedObjs) {
        if (item->name == event.obj_name) {
            mItemCarried = event.selected;
            return;
        }
    }
}

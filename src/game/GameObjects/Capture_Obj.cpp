/*
 * Implements an object that can lie on the board, be carried in the hand, or be captured by
 * another selectable and drawn at its place. mCarried marks the hand, mCapturing together with
 * mCapturedObject marks the capture, and HitTest, GetRect and UpdateFade choose their picture by
 * these. DropOn starts a capture; a click, a selection or a decapture event ends it through
 * EndCapture. EndCapture keeps the pointer, so that a later deselect can return the object to its
 * last target. Load must come before drawing and hit tests, because it builds the capture picture.
 */
#include "game/GameObjects/Capture_Obj.h"

#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GameObjects/Object_Container.h"
#include "game/Hints/SceneFile.h"
#include "game/Misc/GameHelpers.h"
#include "game/Profile/GameObjectRecord.h"
#include "velk/_tesk/scene/SGxVisitor.h"
#include "velk/core/IntClamp.h"
#include "velk/framework/resources/XmlParser.h"

#include <algorithm>
#include <cstdint>

namespace {

// The capture scene object's wrapping: name over colour over position over the scene.
Tesk::SGxPosition* PositionNode(const boost::intrusive_ptr<Tesk::SGxName>& scene)
{
    return scene ? scene->Find<Tesk::SGxPosition>("CaptureControl") : nullptr;
}

Tesk::SGxColor* ColourNode(const boost::intrusive_ptr<Tesk::SGxName>& scene)
{
    return scene ? scene->Find<Tesk::SGxColor>("CaptureControl") : nullptr;
}

} // namespace

Capture_Obj::Capture_Obj()
{
    mDebugColour = Tesk::Color(255, 255, 0, 255);
    Tesk::Generator<GameEvent_Decapture>::Instance().Subscribe(this, 0);
}

Capture_Obj::~Capture_Obj()
{
    // Built on the loading thread: leave the generator before the members go.
    Tesk::Subscriber<GameEvent_Decapture>::UnsubscribeAll();
}

void Capture_Obj::ReadGameObjectAttributes(
    const Fw::XMLElement& element, const StringTable* strings, const std::string& directory)
{
    GameObjectPro::ReadGameObjectAttributes(element, strings, directory);
    mCarriedPicture.ReadAttributes(element);
    mCapturedName = element.GetAttribute("captured_obj");
    mReleaseWhenDone = element.GetAttribute("release_when_done") == "true";
    mDeselectOnLastCaptured = element.GetAttribute("deselect_on_last_captured") == "true";
    mCapturePicture = element.GetAttribute("_c");
    // When no number is read, the capture picture takes the carried picture's position, which is
    // why that one reads its attributes first.
    if (ParseFloatList(element.GetAttribute("pos_c"), mCapturePos, 2) == 0) {
        std::copy(std::begin(mCarriedPicture.pos), std::end(mCarriedPicture.pos), mCapturePos);
    }
}

void Capture_Obj::Load(Level_Board* level)
{
    GameObjectPro::Load(level);
    const std::string& name = GameObjectPro::GetName();
    // Passes the part of the own name before the first dot: "cellar.key" gives "cellar". Without a
    // dot find returns npos, and substr then takes the whole name.
    QualifyName(mCapturedName, std::string_view(name).substr(0, name.find('.')));
    mCarriedPicture.Load(*this);
    const std::string path = ObjectPicturePath(*this, mCapturePicture, "_c");
    const Vector3 at(mCapturePos[0], mCapturePos[1], 0);
    // A scene file wins over a plain image. The return below leaves mCaptureSprite unset, so the
    // other methods can tell the two kinds apart by testing the sprite or the scene.
    if (Tesk::SGxNodePtr scene = LoadSceneFile(path + ".obj.xml")) {
        Tesk::SGxNodePtr position(new Tesk::SGxPosition(scene, at));
        // Starts with alpha 0, so that nothing shows until UpdateFade sets it.
        Tesk::SGxNodePtr colour(new Tesk::SGxColor(position, Tesk::Color(255, 255, 255, 0)));
        mCaptureScene = new Tesk::SGxName(colour, "CaptureControl");
        GetRoot()->AddChild(mCaptureScene);
        return;
    }
    Fw::ImagePtr image = LoadObjectPicture(*this, path);
    if (!image) {
        // Falls back to the picture for the hand, so mCarriedPicture.Load has to run earlier.
        image = mCarriedPicture.node->image;
    }
    mCaptureSprite = MakeHiddenSprite(std::move(image), at.x, at.y);
    GetRoot()->AddChild(mCaptureSprite);
}

void Capture_Obj::Update(float dt)
{
    GameObjectPro::Update(dt);
    for (GameEvent_Decapture& event : mDecaptures) {
        event.delay -= dt;
        if (event.delay <= 0) {
            // Several events may come due in one step; once the capture has ended, further calls
            // do nothing. Due entries are erased after the loop, so that the iteration is not
            // disturbed by it.
            EndCapture();
        }
    }
    std::erase_if(mDecaptures, [](const GameEvent_Decapture& event) { return event.delay <= 0; });
}

void Capture_Obj::SaveState(GameObjectRecord& record) const
{
    GameObjectPro::SaveState(record);
    // Update counts each delay down in place, so what is saved is the time still left.
    record.GE_Decaptures.insert(record.GE_Decaptures.end(), mDecaptures.begin(), mDecaptures.end());
    if (mCapturedObject != nullptr && mCapturing) {
        record.CapturedObjName = mCapturedObject->GetName();
    }
}

void Capture_Obj::LoadState(const GameObjectRecord& record)
{
    GameObjectPro::LoadState(record);
    for (const ObjectEventInfo& saved : record.GE_Decaptures) {
        GameEvent_Decapture event;
        static_cast<ObjectEventInfo&>(event) = saved;
        mDecaptures.push_back(event);
    }
    // Replaces the name read from content, even with an empty one. Only the name is restored here,
    // not mCapturedObject or mCapturing.
    mCapturedName = record.CapturedObjName;
}

void Capture_Obj::ApplyDoneState()
{
    GameObjectPro::ApplyDoneState();
    if (mCapturedObject == nullptr || !mCapturing || !mReleaseWhenDone) {
        return;
    }
    // Lets the target go, then leaves the picture at its place. UpdateFade does not follow the
    // target once this object is done, so the position must be set here, before the pointer is
    // cleared.
    mCapturedObject->SetCapturedBy(this, false);
    mCapturing = false;
    const Position p = mCapturedObject->GetPos();
    SetCapturePos({ p.x, p.y, p.z - 0.1f });
    if (const boost::intrusive_ptr<Object_Container>& visual = GameObject::GetVisual()) {
        visual->SetPos(p.x, p.y, p.z - 0.1f);
    }
    mCapturedObject = nullptr;
}

void Capture_Obj::BecomeDone()
{
    GameObjectPro::BecomeDone();
    SendSetDeselect(GameObjectPro::GetName());
}

bool Capture_Obj::HitTest(float x, float y) const
{
    if (mCapturedObject == nullptr || !mCapturing) {
        return GameObjectPro::HitTest(x, y);
    }
    // For a scene the whole rectangle counts, without its right and bottom edges; the sums are
    // widened so that they cannot overflow an int.
    if (mCaptureScene) {
        const Fw::TRect<int> r = const_cast<Capture_Obj*>(this)->GetRect();
        return x >= static_cast<float>(r.mX) && y >= static_cast<float>(r.mY)
            && x < static_cast<float>(std::int64_t { r.mX } + r.mWidth)
            && y < static_cast<float>(std::int64_t { r.mY } + r.mHeight);
    }
    Fw::Image* image = mCaptureSprite ? mCaptureSprite->image.get() : nullptr;
    if (image == nullptr) {
        return false;
    }
    const int w = mCaptureSprite->GetCelWidth();
    const int h = mCaptureSprite->GetCelHeight();
    // Positions come from content: taken in 64 bits, so that the sums below cannot wrap.
    const std::int64_t left = std::int64_t { TruncateToInt(mCaptureSprite->position.x) } - w / 2;
    // The position is the centre of the picture: y = 100 with a cel height of 40 gives top 80, so
    // the rows are 80 to 119.
    const std::int64_t top = std::int64_t { TruncateToInt(mCaptureSprite->position.y) } - h / 2;
    const std::int64_t px = TruncateToInt(x);
    const std::int64_t py = TruncateToInt(y);
    // The 6 x 6 square with its corner at (point - 3) must meet the picture before any pixel is read.
    if (px + 3 <= left || px - 3 >= left + w || py + 3 <= top || py - 3 >= top + h) {
        return false;
    }
    const int cols = std::max<int>(image->mCols, 1);
    // Cels run row by row: with 4 columns, cels of 50 x 40 and cel 6, the corner is (2 * 50, 1 *
    // 40) = (100, 40). cols is at least 1, so neither operation divides by zero.
    const int celX = (mCaptureSprite->cel % cols) * w;
    const int celY = (mCaptureSprite->cel / cols) * h;
    const std::uint32_t* bits = image->LockBits(true);
    bool hit = false;
    // Opaque pixels near the point count as well: a point at x = 100 tries columns 97 to 103. The
    // first hit ends both loops.
    for (std::int64_t i = px - 3; i <= px + 3 && !hit && bits != nullptr; ++i) {
        for (std::int64_t k = py - 3; k <= py + 3 && !hit; ++k) {
            // Keeps to the current cel, so that a neighbouring cel of the same image cannot answer
            // for it.
            if (i >= left && i < left + w && k >= top && k < top + h) {
                const std::uint32_t pixel = bits[(celY + k - top) * image->GetWidth() + celX + i - left];
                hit = (pixel >> 24) != 0;
            }
        }
    }
    image->UnlockBits();
    return hit;
}

void Capture_Obj::UpdateFade(float dt)
{
    const int a = StepFade(dt);
    // Tested before the capture case: a done object shows its capture picture where it was last
    // placed and no longer asks a target for its position.
    if (IsDone() && mReleaseWhenDone) {
        SetCaptureAlpha(a);
        SetSpriteAlpha(mCarriedPicture.node, 0);
        SetNodeColour(Tesk::Color(255, 255, 255, 0));
    } else if (mCapturedObject != nullptr && mCapturing) {
        // Follows the target on every step while captured, with z 0.1 less than the target's: 5
        // becomes 4.9.
        const Position p = mCapturedObject->GetPos();
        SetCapturePos({ p.x, p.y, p.z - 0.1f });
        SetCaptureAlpha(a);
        SetSpriteAlpha(mCarriedPicture.node, 0);
        SetNodeColour(Tesk::Color(255, 255, 255, 0));
    } else {
        // Not captured: the fade goes either to the picture in the hand or to the own one, and the
        // other gets 0.
        SetCaptureAlpha(0);
        SetSpriteAlpha(mCarriedPicture.node, mCarried ? a : 0);
        SetNodeColour(Tesk::Color(255, 255, 255, mCarried ? 0 : a));
    }
}

bool Capture_Obj::OnClick(GameObj_SelectionManager& manager, int button)
{
    if (!GameObjectPro::OnClick(manager, button)) {
        return false;
    }
    manager.SelectObject(this);
    // Does nothing if OnSelect has already ended the capture.
    EndCapture();
    return true;
}

Fw::TRect<int> Capture_Obj::GetRect()
{
    if (mCarried) {
        // A rectangle without width or height covers no point, so the object is not found on the
        // board while carried.
        return { 0, 0, 0, 0 };
    }
    if (mCapturedObject == nullptr || !mCapturing) {
        return GameObjectPro::GetRect();
    }
    if (mCaptureSprite) {
        const Position p = mCapturedObject->GetPos();
        const int w = mCaptureSprite->GetCelWidth();
        const int h = mCaptureSprite->GetCelHeight();
        // Centred on the target. The subtraction is done in 64 bits and then limited, since a far
        // negative position minus half the width could leave the range of int.
        return { ClampToInt(std::int64_t { TruncateToInt(p.x) } - w / 2),
            ClampToInt(std::int64_t { TruncateToInt(p.y) } - h / 2), w, h };
    }
    const Vector3 p = GetCapturePos();
    const auto* props = mCaptureScene->Find<Tesk::SGxUserProps>("CaptureControl");
    if (props == nullptr) {
        return { TruncateToInt(p.x), TruncateToInt(p.y), 0, 0 };
    }
    const Fw::TPoint<int> size = props->props.Get<Fw::TPoint<int>>("GameObjectSize", { 0, 0 });
    // Centred as well: a GameObjectSize of 80 x 40 at (200, 100) gives the corner (160, 80). A
    // missing property gives size 0.
    return { ClampToInt(std::int64_t { TruncateToInt(p.x) } - size.mX / 2),
        ClampToInt(std::int64_t { TruncateToInt(p.y) } - size.mY / 2), size.mX, size.mY };
}

void Capture_Obj::OnSelect()
{
    mCarried = true;
    EndCapture();
}

void Capture_Obj::OnDeselect()
{
    if (!mCarried) {
        return;
    }
    ExecuteState(*this, mInfo.deselect);
    // Puts the object back on its last target. This works because EndCapture clears only
    // mCapturing and leaves mCapturedObject when the hand takes the object away.
    if (mDeselectOnLastCaptured && mCapturedObject != nullptr) {
        mCapturedObject->SetCapturedBy(this, true);
        mCapturing = true;
    }
    mCarried = false;
}

void Capture_Obj::DropOn(GameObj_SelectionManager& manager, Selectable* target)
{
    if (!mCarried) {
        return;
    }
    // A target refuses by returning false; then, as with a drop on nothing, the deselect setting
    // decides whether the hand lets go.
    if (target != nullptr && target->SetCapturedBy(this, true)) {
        // Recorded before the hand lets go, so that an OnDeselect that follows already works with
        // the new target.
        mCapturedObject = target;
        mCapturing = true;
        manager.DeselectObject();
    } else if (mCarriedPicture.deselect) {
        manager.DeselectObject();
    }
}

void Capture_Obj::OnEvent(GameEvent_Decapture& event)
{
    // Events for other names or for a done object are ignored. An object that cannot receive still
    // obeys an event it generated itself.
    if (event.obj_name != GameObjectPro::GetName() || IsDone()
        || !(CanReceive() || event.generator_name == GameObjectPro::GetName())) {
        return;
    }
    if (event.delay <= 0) {
        EndCapture();
    } else {
        // Update counts the delay down and ends the capture when it reaches 0.
        mDecaptures.push_back(event);
    }
}

void Capture_Obj::EndCapture()
{
    if (mCapturedObject != nullptr && mCapturing) {
        mCapturedObject->SetCapturedBy(this, false);
        mCapturing = false;
    }
}

Vector3 Capture_Obj::GetCapturePos() const
{
    if (mCaptureSprite) {
        return mCaptureSprite->position;
    }
    const Tesk::SGxPosition* node = PositionNode(mCaptureScene);
    return node != nullptr ? node->position : Vector3();
}

void Capture_Obj::SetCapturePos(const Vector3& position)
{
    if (mCaptureSprite) {
        mCaptureSprite->position = position;
    } else if (Tesk::SGxPosition* node = PositionNode(mCaptureScene)) {
        node->position = position;
    }
}

void Capture_Obj::SetCaptureAlpha(int alpha)
{
    // Sprite and scene keep their alpha in different places; when neither exists, nothing happens.
    if (mCaptureSprite) {
        SetSpriteAlpha(mCaptureSprite, alpha);
    } else if (Tesk::SGxColor* node = ColourNode(mCaptureScene)) {
        node->color.a = alpha;
    }
}

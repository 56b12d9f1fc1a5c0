#pragma once

#include "game/GAME/GameEvents.h"
#include "game/GameObjects/CarriedPicture.h"
#include "game/GameObjects/GameObjectPro.h"

#include <deque>
#include <string>

// "CaptureObj": an object the player carries and puts onto another one to capture it. While the
// capture holds, the capturer is drawn by its "_c" picture (an image, or a "_c" scene object) on
// the captured object, which can no longer be pointed at. Picking the capturer up, a decapture
// order (now or after its delay) or, with release_when_done, becoming done ends the capture. A
// level can start with a capture in place ("captured_obj"); the pointer code re-attaches it.
// Built on the location-loading thread (which subscribes it); everything else on the main thread.
class Capture_Obj : public GameObjectPro, public Tesk::Subscriber<GameEvent_Decapture> {
public:
    Capture_Obj();
    ~Capture_Obj() override;

    // The carried picture, then the "_c" scene object ("<path>.obj.xml") or else the "_c" image,
    // else the carried image, appended to the object's root.
    void Load(Level_Board* level) override;
    // Counts the queued decaptures down; each one falling due ends the capture.
    void Update(float dt) override;
    // GE_Decaptures and, while capturing, CapturedObjName.
    void SaveState(GameObjectRecord& record) const override;
    void LoadState(const GameObjectRecord& record) override;
    void ReadGameObjectAttributes(
        const Fw::XMLElement& element, const StringTable* strings, const std::string& directory) override;
    // With release_when_done the capture ends for good and the "_c" picture stays where the
    // captured object was.
    void ApplyDoneState() override;
    void BecomeDone() override;
    // While capturing the "_c" picture decides: the image's pixels in the 7 x 7 window around the
    // point, or the scene object's rectangle.
    bool HitTest(float x, float y) const override;
    void UpdateFade(float dt) override;

    // Selectable
    // The interactive object's click; a taken click picks it up and ends the capture.
    bool OnClick(GameObj_SelectionManager& manager, int button) override;
    Tesk::SGxNodePtr GetNode() override { return mCarriedPicture.node; }
    Fw::TRect<int> GetRect() override;
    void OnSelect() override;
    void OnDeselect() override;
    // Captures a target that takes it; else a drop on nothing lets it go when deselect is set.
    void DropOn(GameObj_SelectionManager& manager, Selectable* target) override;
    std::string GetCapturedName() override { return mCapturedName; }

    // The handlers of the object's other events stay visible beside this one.
    using GameObjectPro::OnEvent;
    // A decapture naming it: ends the capture now (delay 0 or less) or queues it.
    void OnEvent(GameEvent_Decapture& event) override;

    // Releases the captured object while the capture holds; the pointer stays set.
    void EndCapture();
    // Where the "_c" picture is drawn, and its alpha.
    Vector3 GetCapturePos() const;
    void SetCapturePos(const Vector3& position);
    void SetCaptureAlpha(int alpha);

    CarriedPicture mCarriedPicture; // pos_m, "_m", deselect and the carried picture node
    float mCapturePos[2] { 0, 0 }; // "pos_c"; pos_m when it gives no number
    std::string mCapturePicture; // "_c"
    bool mReleaseWhenDone = false;
    bool mDeselectOnLastCaptured = false;
    std::deque<GameEvent_Decapture> mDecaptures; // waiting for their delay, in arrival order
    Tesk::SGxSpritePtr mCaptureSprite; // the "_c" image; null with a scene object
    boost::intrusive_ptr<Tesk::SGxName> mCaptureScene; // "CaptureControl"; null with an image
    Selectable* mCapturedObject = nullptr; // captured now or last
    std::string mCapturedName; // "captured_obj", or the saved CapturedObjName
    bool mCapturing = false;
};

#pragma once

#include "game/GAME/GameEvents.h"
#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GAME/LevelFrame.h"
#include "game/GameObjects/GameObject.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/ButtonListener.h"
#include "velk/framework/widgets/Widget.h"

#include <array>
#include <memory>
#include <string>

class GameObjectProperties;
class LocationBoard;
class PSButtonWidget;
struct ContainerInfo;

// A container popup: the zoomed close-up of a drawer, box or safe inside a level. Its objects live
// in its own scene and are reachable only while it is open. The level opens it by adding it as a
// child and closes it by removing it; the popup runs its Open and Close reactions at those
// moments, frames itself, offers a close button, hit-tests its objects with its own selection
// manager and reports releases to its level through its own GameEvent_OnMouseUp generator.
// Main thread only.
class Container : public Tesk::SGxWidget<Fw::Widget>, public Fw::ButtonListener {
public:
    enum : int { kCloseButtonId = 40 };

    // record (kept, not owned) gives the name, rectangle, object names and reactions; its object
    // names are qualified with scopeName, the owning level's name. location (may be null) is asked
    // first about every press.
    Container(ContainerInfo& record, const std::string& scopeName, LocationBoard* location);
    ~Container() override;

    const std::string& GetName() const;
    bool HasName(const std::string& name) const { return GetName() == name; }
    // name is one of the record's (qualified) object names.
    bool HasObject(const std::string& name) const;
    virtual bool IsOpen() const { return mOpen; }
    // The content rectangle from its description (left, top, width, height), in board pixels.
    Fw::TRect<int> GetContentRect() const;
    // Once an object placed in it since the last check is done and so are all the others (an
    // empty list counts as done), the container object gets its setDone.
    void CheckAllDone();
    // Every object leaves the container and is set done directly (the container goes for good).
    void FinishObjects();
    void RunReaction(GameObjectProperties& reaction);
    // The scene group of the container's objects.
    Tesk::SGxVecGroupPtr GetNode() const { return mSceneGroup; }
    GameObj_SelectionManager& GetSelectionManager() { return mSelection; }
    PSButtonWidget* GetCloseButton() const { return mCloseButton.get(); }

    // Fw::Widget
    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void OnDetachedFromManager(Fw::WidgetManager* manager) override;
    void Advance(float units) override;
    void Draw(Graphics& g) override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;
    void OnMouseDrag(int x, int y, int dx, int dy) override;
    void OnMouseMove(int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    // Only the content rectangle: clicks on the frame reach the level below.
    bool IsOpaqueAt(int x, int y) override;

    // Fw::ButtonListener: the close button asks the level to close the container.
    void ButtonDepress(int id) override;

    Tesk::Generator<GameEvent_OnMouseUp> mMouseUp; // the owning level subscribes
    // The level object whose states open and close it; not owned. A hint at an object inside the
    // closed popup points at it.
    GameObject* mContainerObject = nullptr;
    GameObjectList mObjects; // the objects that live in it
    bool mDestroyRequested = false; // a GameEvent_Destroy named it; the level removes it once closed
    // An object was placed in it since the last CheckAllDone; set from the start, so that a popup
    // without objects sets its owner done at its first check.
    bool mCheckPending = true;
    float mTime = 0; // widget time since it was opened, units of 10 ms
    float mLastReleaseX = -1;
    float mLastReleaseY = -1;

private:
    ContainerInfo* mRecord;
    LocationBoard* mLocation;
    GameObj_SelectionManager mSelection;
    Tesk::SGxVecGroupPtr mSceneGroup { new Tesk::SGxVecGroup };
    Tesk::SGxPositionPtr mSceneRoot;
    std::array<Fw::ImagePtr, kBorderPartCount> mFrameImageRefs;
    BorderImages mFrameImages {};
    BorderOffsets mFrameOffsets {};
    bool mHasOffsets = false;
    std::array<int, 4> mFrameHalves {};
    std::unique_ptr<PSButtonWidget> mCloseButton;
    bool mOpen = false;
    bool mHookTookLastDown = false;
};

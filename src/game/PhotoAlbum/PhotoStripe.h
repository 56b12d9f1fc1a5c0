#pragma once

#include "game/GameObjects/BaseAnimaSoundable.h"
#include "game/PhotoAlbum/PhotoAlbumItem.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/Widget.h"

#include <deque>
#include <memory>
#include <vector>

class PhotoAlbum;

// The album's film strip: the photo items side by side, dragged or flicked sideways by the
// pointer; a flick glides on, slowing linearly, and the sliding sound follows the speed. Main
// thread only.
class PhotoStripe : public Tesk::SGxWidget<Fw::Widget>, public BaseAnimaSoundable {
public:
    enum State : int { kIdle = 0, kDragging = 1, kGliding = 2 };

    PhotoStripe();
    ~PhotoStripe() override;

    // The album (not owned) told of photo clicks and deletions; null: none.
    void SetAlbum(PhotoAlbum* album) { mAlbum = album; }

    // Appends item after the last one.
    void AddItem(const std::shared_ptr<PhotoAlbumItem>& item);
    // Takes every item out of the strip and lets them go; not from an item's own handler.
    void Clear();
    // How far the strip may move by dx without leaving a gap at either end.
    int ClampScroll(int dx) const;
    void ScrollBy(int dx);
    void SetState(int state);
    void StopGliding();
    // Deletes photo n's files, renumbers those after it, takes its item out and plays the entry
    // "OnDelete", so that the deletion is heard; false when its files cannot both go.
    bool DeletePhoto(int n);
    // The number of the last item, 0 without items.
    int LastNumber() const;
    // The slide sound's level for a scroll step: 0..100.
    float SoundPercent(int dx) const;

    // Input from the strip or an item.
    void OnDrag(int dx);
    void OnPress();
    void OnRelease();
    void OnPhotoClicked(int number);

    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;
    void OnMouseDrag(int x, int y, int dx, int dy) override;
    // units: 10 ms steps.
    void Advance(float units) override;
    void Draw(Graphics& g) override;
    bool IsOpaqueAt(int x, int y) override;

    const std::deque<std::shared_ptr<PhotoAlbumItem>>& GetItems() const { return mItems; }
    int GetState() const { return mState; }
    int GetSpeed() const { return mSpeed; }
    int GetDragCountdown() const { return mDragCountdown; }

    Fw::ImagePtr mEmptyFilm;
    float mSensitivity = 1.0f;
    int mMaxAccelerate = 25;
    float mDecelerateTime = 0.5f;
    int mSoundMaxAccelerate = 15;

private:
    PhotoAlbum* mAlbum = nullptr;
    std::deque<std::shared_ptr<PhotoAlbumItem>> mItems;
    // Items taken out during a mouse handler of their own: they go at the next advance.
    std::vector<std::shared_ptr<PhotoAlbumItem>> mRemoved;
    int mState = kIdle;
    int mSpeed = 0;
    float mGlideTime = 0;
    int mDragCountdown = 0;
};

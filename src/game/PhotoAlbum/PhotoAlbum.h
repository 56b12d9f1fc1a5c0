#pragma once

#include "game/GAME/GameEvents.h"
#include "game/InLevel/VirtualButton.h"
#include "game/ME/SceneFade.h"
#include "game/PhotoAlbum/PhotoFullScreen.h"
#include "game/PhotoAlbum/PhotoStripe.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/core/Events.h"
#include "velk/framework/widgets/Widget.h"

#include <memory>

class PhotoCamera;
class PhotoSettings;

// The photo album of the in-level screen (Ruvo mode): the player's photos as a film strip over the
// dimmed level, read from the photo folder each time the album opens. A photo clicked shows large;
// a right or middle click deletes it (its files, then the later photos move down one number); the
// close button or a click beside the strip closes the album, whose fade then turns back on the
// level. Built with the in-level screen on the location-loading thread; main thread afterwards.
class PhotoAlbum : public Tesk::SGxWidget<Fw::Widget>,
                   public VirtualButtonParent,
                   public Tesk::Subscriber<Game_Update> {
public:
    // The clickable part of every item and the longest press that still clicks, shared by all
    // albums and set when photo_album.xml is read.
    static Fw::TRect<int> sClickRect;
    static float sClickRate;

    static constexpr const char* kFile = "locations/!Photo/photo_album.xml";

    // Reads photo_album.xml; settings (not owned) names the photo files.
    explicit PhotoAlbum(PhotoSettings& settings);
    ~PhotoAlbum() override;
    PhotoAlbum(const PhotoAlbum&) = delete;
    PhotoAlbum& operator=(const PhotoAlbum&) = delete;

    bool IsShown() const { return mParent != nullptr; }
    bool IsOpen() const { return mOpen; }

    // Opening: the fade starts, and the strip is filled afresh from the photo folder.
    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void OnDetachedFromManager(Fw::WidgetManager* manager) override;
    void Draw(Graphics& g) override;
    void DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g) override;
    // A release on the album itself, beside its children, closes it.
    void MouseUp(int x, int y, int button, int clicks) override;
    // Any command closes the album.
    void OnButton(const std::string& command) override;
    // Steps the closing fade while it lies on the album's former parent; removes it when done.
    void OnEvent(Game_Update& event) override;

    void FillStrip();
    // The item of photo n; null only without a photo folder or an image loader.
    std::shared_ptr<PhotoAlbumItem> MakeItem(int n);
    void OpenPhoto(int n);
    // The location's camera forgets its largest number (after a photo was deleted).
    void ForgetLastPhotoNumber();

    PhotoSettings& GetSettings() { return mSettings; }
    PhotoStripe& GetStrip() { return mStrip; }
    PhotoFullScreen& GetFullView() { return mFullView; }
    SceneFade& GetFade() { return mFade; }
    VirtualButton& GetCloseButton() { return mCloseButton; }
    const Fw::TRect<int>& GetStripRect() const { return mStripRect; }

    // The camera told of deletions; null: the running location's.
    PhotoCamera* mCamera = nullptr;

private:
    void Read();
    void Close();
    // The scene file named by the attribute, under a position node at the album's centre; null,
    // reported with the file and the value when a named file does not load.
    Tesk::SGxPositionPtr LoadScene(const char* attribute, const std::string& name);

    PhotoSettings& mSettings;
    bool mOpen = false;
    bool mSubscribed = false;
    SceneFade mFade;
    PhotoFullScreen mFullView;
    PhotoStripe mStrip;
    VirtualButton mCloseButton;
    Tesk::SGxPositionPtr mBackScene;
    Tesk::SGxPositionPtr mFrontScene;
    Tesk::SGxPositionPtr mSelectScene;
    Fw::ImagePtr mFilmTile;
    Fw::TRect<int> mStripRect { 512, 384, 824, 216 }; // centre form
    Fw::WidgetContainer* mFadeParent = nullptr; // where the closing fade lies, not owned
};

#pragma once

#include "game/Diary/DiaryInterface.h"
#include "game/Diary/DiarySheet.h"
#include "game/Diary/DiaryZaglushka.h"
#include "game/Diary/Page.h"
#include "game/Diary/PageWidget.h"
#include "game/GAME/GameEvents.h"
#include "game/GameObjects/BaseAnimaSoundable.h"
#include "game/InLevel/VirtualButton.h"
#include "game/ME/SceneFade.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/core/Events.h"
#include "velk/framework/widgets/Widget.h"

#include <memory>
#include <string>
#include <vector>

class PhotoSettings;

// The player's diary of the in-level screen (Ruvo mode): a book of the pages collected in play
// (kept in the current profile), described by "locations/!Diary/Diary.xml". Built with the board
// on the location-loading thread; the board shows it by adding it as a child. Open, it dims the
// level, draws the book's background and its page-turn sheets, turns pages on its bookmark
// buttons, shows the picture of a clicked hot spot and closes on a click outside; the dimming fade
// is handed to the parent to fade out after closing. Pages arrive while it is open or closed.
// Main thread only, apart from construction.
class Diary : public Tesk::SGxWidget<Fw::Widget>,
              public Tesk::Subscriber<GameEvent_setDiaryState>,
              public Tesk::Subscriber<Game_Update>,
              public DiaryInterface,
              public VirtualButtonParent {
public:
    static constexpr const char* kFolder = "locations/!Diary/";
    static constexpr int kCursorOverHotSpot = 29; // "DIARY_OBJ_OVER"
    static constexpr float kStagger = 0.1f; // seconds between the sheets of one turn

    // Reads the diary file and the collected pages of the current profile; photo settings (not
    // owned) draw the shown picture.
    explicit Diary(PhotoSettings& settings);
    ~Diary() override;

    // The file (Diary.xml in folder), then LoadState. A missing file leaves the defaults.
    void ReadSettings(const std::string& folder);
    // The collected pages from the current profile, and back into it (marking it changed).
    void LoadState();
    void SaveState();

    bool IsShown() const { return mOpen; }
    // False when Diary.xml could not be read (missing, damaged, or without its Diary element):
    // there is no book to open.
    bool IsAvailable() const { return mAvailable; }
    // The cursor the diary asks for while shown; -1 none.
    int GetCursor() const { return mCursor; }

    void TurnTo(int spread);
    void JumpTo(int spread);

    void OnEvent(GameEvent_setDiaryState& event) override;
    void OnEvent(Game_Update& event) override;
    void OnButton(const std::string& command) override;
    void ShowImage(const std::string& path) override;
    void CloseImage() override;

    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void OnDetachedFromManager(Fw::WidgetManager* manager) override;
    void Advance(float units) override;
    void Draw(Graphics& g) override;
    void DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g) override;
    void SetBounds(int x, int y, int w, int h) override;
    void SetRect(const Fw::TRect<int>& rect) override;
    // A release on the diary itself (outside its pages and bookmarks) closes it.
    void MouseUp(int x, int y, int button, int clicks) override;

    // What the book is built from and shows; read by tests and the developer overlay.
    const std::vector<std::string>& GetCollectedPages() const { return mCollected; }
    const std::vector<PagePtr>& GetPages() const { return mPages; }
    const std::vector<DiarySheetPtr>& GetSheets() const { return mSheets; }
    const std::vector<VirtualButton*>& GetBookmarks() const { return mBookmarks; }
    int GetCurrentSpread() const { return mCurrentSpread; }
    bool IsTurning() const { return mTurning; }
    Fw::Image* GetShownPicture() const { return mPicture.get(); }
    int GetPictureKind() const { return mPictureKind; }
    PageWidget& GetLeftPage() { return mLeft; }
    PageWidget& GetRightPage() { return mRight; }
    SceneFade& GetFade() { return *mFade; }
    // The fade handed to the parent at the last closing while it still fades out; null after.
    SceneFade* GetClosingFade() const { return mClosingFade.get(); }
    DiaryZaglushka& GetStub() { return mStub; }
    const Fw::TRect<int>& GetPagesArea() const { return mPagesArea; }
    const Fw::TPoint<int>& GetSpinePoint() const { return mSpine; }

private:
    void ReadPages(VFS::IOArchive& file);
    void ReadBookmarks(VFS::IOArchive& file);
    void BuildSheets();
    void FillPageWidgets();
    void Close();
    void SubscribeUpdate();
    std::unique_ptr<SceneFade> MakeFade() const;

    PhotoSettings& mPhotoSettings;
    int mCursor = -1;
    int mPictureKind = 0;
    std::unique_ptr<SceneFade> mFade;
    float mFadeMade = 0; // seconds the open diary's fade has come in, at most its duration
    std::unique_ptr<SceneFade> mClosingFade;
    float mClosingLeft = 0; // seconds until the closing fade has gone out
    DiaryZaglushka mStub;
    std::vector<VirtualButton*> mBookmarks; // owned, children of the diary
    Tesk::SGxNodePtr mBackground; // the book's scene under its position node
    BaseAnimaSoundable mOnLeaf; // the "OnLeaf" entry every sheet gets a copy of
    std::vector<DiarySheetPtr> mSheets;
    Tesk::SGxVecGroupPtr mSheetGroup;
    PageWidget mLeft;
    PageWidget mRight;
    int mCurrentSpread = 0;
    bool mTurning = false;
    bool mOpen = false;
    bool mAvailable = false;
    bool mUpdateSubscribed = false;
    Fw::ImagePtr mPicture;

    // From the diary file.
    std::vector<PagePtr> mPages; // every named page of the file, in file order
    std::vector<std::string> mCollected; // the player's pages, in book order
    Fw::ImagePtr mDoublePage;
    Fw::TRect<int> mPagesArea { 10, 10, 10, 10 }; // relative to the diary widget
    Fw::TPoint<int> mSpine; // relative to the pages area's top-left
    int mOffsetLeft = 0;
    int mOffsetRight = 0;
    int mCentreColour = 255;
    int mAgeColour = 255;
};

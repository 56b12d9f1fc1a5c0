#include "game/PhotoAlbum/PhotoAlbum.h"

#include "game/App/GameErrors.h"
#include "game/App/ImageLoader.h"
#include "game/App/ScreenFlow.h"
#include "game/App/ScreenNotes.h"
#include "game/GAME/LocationBoard.h"
#include "game/Hints/SceneFile.h"
#include "game/InLevel/Game_Board.h"
#include "game/Misc/GameHelpers.h"
#include "game/Misc/NumberAttributes.h"
#include "game/PhotoAlbum/PhotoCamera.h"
#include "game/PhotoAlbum/PhotoSettings.h"
#include "platform/NativeFs.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/render/Graphics.h"

#include <cstdint>
#include <type_traits>

namespace {

constexpr int kAlbumWidth = 1024;
constexpr int kAlbumHeight = 768;
const Tesk::Color kAlbumFadeStart(0, 0, 0, 0);
const Tesk::Color kAlbumFadeTarget(0, 0, 0, 150);

// The farthest centre and the longest side of the album's rectangles. A strip of absurd size
// would show no photo, or lie over the whole album.
constexpr int kMaxAlbumSide = 2048;
constexpr NumberRange kCentre { -kMaxAlbumSide, kMaxAlbumSide };
constexpr NumberRange kSide { 1, kMaxAlbumSide };

// A rectangle attribute: four whole numbers (centre x, centre y, width, height); false when it is
// missing, or reported and false when it is damaged, rect then unchanged.
bool ReadRect(VFS::IOArchive& file, const char* name, Fw::TRect<int>& rect)
{
    int values[4] = { rect.mX, rect.mY, rect.mWidth, rect.mHeight };
    if (!ReadNumbers(file, name, { kCentre, kCentre, kSide, kSide }, values))
        return false;
    rect = { values[0], values[1], values[2], values[3] };
    return true;
}

template <class T> void ReadNumber(VFS::IOArchive& file, const char* name, T& value)
{
    std::string text;
    if (!file.SerializeAttribString(name, text))
        return;
    if constexpr (std::is_same_v<T, float>)
        TryParseFloat(text, value);
    else
        TryParseInt(text, value);
}

} // namespace

Fw::TRect<int> PhotoAlbum::sClickRect { 0, 0, 1000, 1000 };
float PhotoAlbum::sClickRate = 0.3f;

PhotoAlbum::PhotoAlbum(PhotoSettings& settings)
    : mSettings(settings)
    , mFullView(settings)
    , mCloseButton("", "", nullptr)
{
    SetBounds(0, 0, kAlbumWidth, kAlbumHeight);
    mFullView.SetBounds(0, 0, kAlbumWidth, kAlbumHeight);
    mFade.SetBounds(0, 0, kAlbumWidth, kAlbumHeight);
    mFade.SetColors(kAlbumFadeStart, kAlbumFadeTarget, 1.0f);
    Read();
    const std::string emptyFilm = std::string(PhotoSettings::kFolder) + "film_empty";
    if (ImageLoader* images = ImageLoader::Get())
        mStrip.mEmptyFilm = images->LoadImage(emptyFilm, false);
    if (!mStrip.mEmptyFilm && !ImageLib::ImageFileExists(emptyFilm))
        ImageLib::ReportMissing(emptyFilm);
    mStrip.SetBounds(mStripRect.mX - mStripRect.mWidth / 2, mStripRect.mY - mStripRect.mHeight / 2,
        mStripRect.mWidth, mStripRect.mHeight);
    // Only now, with the file read, do the strip and the button report to the album.
    mStrip.SetAlbum(this);
    mCloseButton.mOwner = this;
    AddChild(&mStrip);
    AddChild(&mCloseButton);
    mFullView.SetFrontScene(mFrontScene);
}

PhotoAlbum::~PhotoAlbum()
{
    Tesk::Subscriber<Game_Update>::UnsubscribeAll();
    if (mFade.mParent != nullptr)
        mFade.mParent->RemoveChild(&mFade);
    if (mParent != nullptr)
        mParent->RemoveChild(this);
    if (IsParentOf(&mFullView))
        RemoveChild(&mFullView);
    RemoveChild(&mCloseButton);
    mStrip.Clear();
    RemoveChild(&mStrip);
}

Tesk::SGxPositionPtr PhotoAlbum::LoadScene(const char* attribute, const std::string& name)
{
    if (name.empty())
        return nullptr;
    const std::string path = std::string(PhotoSettings::kFolder) + name + ".xml";
    Tesk::SGxNodePtr node = LoadSceneFile(path);
    if (!node) {
        GameErrors::ReportError(std::string(kFile) + ": " + attribute + " \"" + name + "\": the scene file "
                + path + " cannot be loaded; the album goes without it",
            false);
        return nullptr;
    }
    return new Tesk::SGxPosition(node, kAlbumWidth / 2.0f, kAlbumHeight / 2.0f, 0.0f);
}

void PhotoAlbum::Read()
{
    VFS::MP* files = VFS::MP::Instance();
    VFS::IStreamPtr stream = files != nullptr ? files->Open(kFile) : VFS::IStreamPtr();
    if (!stream)
        return;
    VFS::LoaderXml file;
    file.LeaveFaultToCaller();
    file.Open(stream, kFile);
    if (file.HasError()) {
        GameErrors::ReportError("PhotoAlbum: " + file.GetErrorText(), false);
        return;
    }
    VFS::SectionScope root(file, "PhotoAlbum");
    if (!root)
        return;
    {
        VFS::SectionScope strip(file, "PhotoStripe");
        if (strip) {
            ReadRect(file, "rect", mStripRect);
            // Without a click rectangle the whole strip takes clicks.
            Fw::TRect<int> click { mStripRect.mWidth / 2, mStripRect.mHeight / 2, mStripRect.mWidth,
                mStripRect.mHeight };
            ReadRect(file, "click_rect", click);
            sClickRect
                = { click.mX - click.mWidth / 2, click.mY - click.mHeight / 2, click.mWidth, click.mHeight };
            ReadNumber(file, "click_rate", sClickRate);
            ReadNumber(file, "sensitivity", mStrip.mSensitivity);
            ReadNumber(file, "max_accelerate", mStrip.mMaxAccelerate);
            ReadNumber(file, "decelerate_time", mStrip.mDecelerateTime);
            ReadNumber(file, "sound_max_accelerate", mStrip.mSoundMaxAccelerate);
            std::string back, front, select;
            file.SerializeAttribString("back_obj_path", back);
            file.SerializeAttribString("front_obj_path", front);
            file.SerializeAttribString("select_obj_path", select);
            mBackScene = LoadScene("back_obj_path", back);
            mFrontScene = LoadScene("front_obj_path", front);
            mSelectScene = LoadScene("select_obj_path", select);
            mStrip.Load(file, "PhotoStripe");
        }
    }
    file.EnterSection("Button");
    mCloseButton.ReadAttributes(file);
    mCloseButton.BindNode(mBackScene.get());
}

void PhotoAlbum::OnAttachedToManager(Fw::WidgetManager* manager)
{
    sceneTime = 0;
    SGxWidget<Fw::Widget>::OnAttachedToManager(manager);
    mOpen = true;
    // The fade of an earlier closing that still runs is taken back from where it lies.
    if (mFade.mParent != nullptr)
        mFade.mParent->RemoveChild(&mFade);
    mFadeParent = nullptr;
    mFade.FadeIn();
    if (!mSubscribed) {
        Tesk::Generator<Game_Update>::Instance().Subscribe(this, 0);
        mSubscribed = true;
    }
    FillStrip();
    NoteScreen("Photo album opened");
}

void PhotoAlbum::OnDetachedFromManager(Fw::WidgetManager* manager)
{
    SGxWidget<Fw::Widget>::OnDetachedFromManager(manager);
    mOpen = false;
    mStrip.StopGliding();
    NoteScreen("Photo album closed");
}

void PhotoAlbum::FillStrip()
{
    // The files are read afresh: a number the camera wrote again shows its new picture.
    mStrip.Clear();
    for (int n = 1; n <= mSettings.mMaxPhotos; ++n) {
        // The numbering ends at the first number without a thumbnail file.
        if (!Plat::Access(mSettings.ThumbPath(n), 0))
            break;
        if (std::shared_ptr<PhotoAlbumItem> item = MakeItem(n))
            mStrip.AddItem(item);
    }
}

std::shared_ptr<PhotoAlbumItem> PhotoAlbum::MakeItem(int n)
{
    ImageLoader* images = ImageLoader::Get();
    if (n <= 0 || images == nullptr || mSettings.GetFolder().empty())
        return nullptr;
    const auto load = [images](const std::string& path) {
        Fw::ImagePtr image = images->LoadImage(path, false);
        return image && image->GetWidth() > 0 && image->GetHeight() > 0 ? image : nullptr;
    };
    // A thumbnail that does not load (the image loader reports it) keeps its place in the strip,
    // so that every frame shows and opens its own number: its photo stands in for it, and when
    // that does not load either the frame stays empty.
    Fw::ImagePtr thumbnail = load(mSettings.ThumbPath(n));
    if (!thumbnail)
        thumbnail = load(mSettings.PhotoPath(n));
    if (!mFilmTile)
        mFilmTile = images->LoadImage(std::string(PhotoSettings::kFolder) + "film_tile", false);
    return std::make_shared<PhotoAlbumItem>(&mStrip, n, thumbnail,
        Fw::TPoint<int>(mSettings.mThumbWidth, mSettings.mThumbHeight), mFilmTile, mSelectScene);
}

void PhotoAlbum::OpenPhoto(int n)
{
    if (mStrip.GetState() == PhotoStripe::kGliding && !IsParentOf(&mFullView))
        return;
    mStrip.StopGliding();
    ImageLoader* images = ImageLoader::Get();
    // The earlier picture goes first: the file may hold a newer photo under the same number.
    mFullView.SetPicture(nullptr);
    mFullView.SetPicture(images != nullptr ? images->LoadImage(mSettings.PhotoPath(n), false) : nullptr);
    if (!IsParentOf(&mFullView))
        AddChild(&mFullView);
}

void PhotoAlbum::ForgetLastPhotoNumber()
{
    PhotoCamera* camera = mCamera;
    if (camera == nullptr) {
        ScreenFlow* flow = ScreenFlow::Get();
        Game_Board* board = flow != nullptr ? flow->GetGameBoard() : nullptr;
        LocationBoard* location = board != nullptr ? board->GetLocationBoard() : nullptr;
        camera = location != nullptr ? &location->GetCamera() : nullptr;
    }
    if (camera != nullptr)
        camera->ForgetLastPhotoNumber();
}

void PhotoAlbum::Draw(Graphics& g)
{
    mFade.Draw(g);
    if (mBackScene)
        DrawNodeTree(g, mBackScene.get());
}

void PhotoAlbum::DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g)
{
    SGxWidget<Fw::Widget>::DrawTree(flags, g);
    if (mFrontScene && !IsParentOf(&mFullView)) {
        Graphics front(g);
        front.SetOrigin({ mX, mY });
        DrawNodeTree(front, mFrontScene.get());
    }
}

void PhotoAlbum::MouseUp(int, int, int, int)
{
    Close();
}

void PhotoAlbum::OnButton(const std::string&)
{
    Close();
}

void PhotoAlbum::Close()
{
    mStrip.StopGliding();
    Fw::WidgetContainer* parent = mParent;
    if (parent == nullptr)
        return;
    parent->RemoveChild(this);
    parent->AddChild(&mFade);
    mFadeParent = parent;
    mFade.FadeOut();
}

void PhotoAlbum::OnEvent(Game_Update& event)
{
    // While the album is open the fade has no parent and is stepped here; after closing, its new
    // parent steps it, and once it is back at its start colour it goes.
    if (mFade.mParent == nullptr) {
        mFade.Advance(event.dt * 100.0f);
        return;
    }
    if (mFade.mParent == mFadeParent && !mFade.IsFadingIn() && !mFade.IsRunning()) {
        mFade.mParent->RemoveChild(&mFade);
        mFadeParent = nullptr;
        Tesk::Subscriber<Game_Update>::UnsubscribeAll();
        mSubscribed = false;
    }
}

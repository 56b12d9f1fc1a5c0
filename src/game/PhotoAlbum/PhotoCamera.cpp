/*
 * Runs a photo from the flash to its flight off the screen as a small state machine. Shoot or
 * TakeNamedPhoto sets kFlash; from there Update advances mTimer and moves the state on, while Draw
 * only reads them. At the end of the flash Capture renders the scene and reserves a number, the
 * next Update reads the pixels back and queues them for the writer, and a later Update takes the
 * result, which may free the number again. Load has to come first, since a capture without its
 * settings is shown but not stored.
 */
#include "game/PhotoAlbum/PhotoCamera.h"

#include "game/App/AppTitles.h"
#include "game/App/ImageLoader.h"
#include "game/App/ScreenNotes.h"
#include "game/GAME/GameEvents.h"
#include "game/Hints/VisualMode.h"
#include "game/PhotoAlbum/PhotoSettings.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/NativeFs.h"
#include "velk/_tesk/scene/DrawSortVisitor.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/RenderInterface.h"

#include <algorithm>

namespace {

constexpr const char* kPreparedFolder = "locations/!Photo/photos/";

void NotePhoto(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}

// A box through the application, whose box path does not count the time it waits as play.
void TellPlayer(const std::string& text)
{
    if (Fw::AppBase* app = Fw::AppBase::Instance())
        app->ShowMessageBox(text, GetAppTitle(), Plat::MsgButtons::Ok);
}

bool IsReadable(const std::string& path)
{
    // An empty path is what ThumbPath and PhotoPath return when there is no photo folder; it
    // counts as not readable.
    return !path.empty() && Plat::Access(path, 4);
}

// The image's 0xAARRGGBB pixels, read back from the renderer when the picture lives in a texture.
PhotoWriter::Picture PixelsOf(Fw::Image& image, const std::string& path)
{
    PhotoWriter::Picture picture;
    picture.path = path;
    // Both early returns leave the pixels empty, which StoreCapture takes as the sign that the
    // picture cannot be read.
    auto* memory = dynamic_cast<Fw::MemoryImage*>(&image);
    if (memory == nullptr)
        return picture;
    // A render target's own pixels are stale: dropping them makes the renderer copy its picture.
    memory->PurgeBits();
    const std::uint32_t* bits = memory->GetBits();
    if (bits == nullptr)
        return picture;
    picture.width = memory->GetWidth();
    picture.height = memory->GetHeight();
    // Width and height are widened before they are multiplied, so the product is not limited to
    // int. A 1024 x 768 picture gives 786432 pixels.
    picture.pixels.assign(bits, bits + std::size_t(picture.width) * std::size_t(picture.height));
    return picture;
}

} // namespace

PhotoCamera::~PhotoCamera()
{
    // Queued jobs hold their own copy of the pixels, so dropping the pictures takes nothing from
    // them.
    mCapturedPicture.reset();
    mPreparedPicture.reset();
    mTakenNames.clear();
    mUsedNumbers.clear();
}

void PhotoCamera::Load(PhotoSettings* settings)
{
    mSettings = settings;
    if (mSettings != nullptr) {
        for (int n = 1; n <= mSettings->mMaxPhotos; ++n) {
            // A number with only one of its two files counts as free, so a later capture may take
            // it.
            if (IsReadable(mSettings->ThumbPath(n)) && IsReadable(mSettings->PhotoPath(n)))
                mUsedNumbers.insert(n);
        }
    }
    if (GetProfileManager() != nullptr)
        mTakenNames = GetCurrentProfile().Progress.Photos;
}

void PhotoCamera::Shoot(Tesk::SGxVecGroup* scene, OrbMode* orb)
{
    if (scene == nullptr)
        return;
    // The scene is only remembered here. It must stay alive until the flash ends, when Capture
    // renders it and drops the pointer.
    mScene = scene;
    mOrbMode = orb;
    mPrepared = false;
    mState = kFlash;
    NoteScreen("Camera flash");
}

void PhotoCamera::TakeNamedPhoto(const std::string& name)
{
    ImageLoader* images = ImageLoader::Get();
    mPreparedPicture = images != nullptr ? images->LoadImage(kPreparedFolder + name, false) : nullptr;
    // The load is checked before the state is touched, so a failed one starts no flash and adds no
    // name.
    if (!mPreparedPicture) {
        NotePhoto("The prepared photo " + std::string(kPreparedFolder) + name + " cannot be loaded");
        return;
    }
    mState = kFlash;
    NoteScreen("Camera flash");
    // Without a scene the end of the flash skips Capture, and mPrepared makes Draw take the loaded
    // picture.
    mScene = nullptr;
    mOrbMode = nullptr;
    mTakenNames.push_back(name);
    mPrepared = true;
}

bool PhotoCamera::Dismiss()
{
    // Update comes here too when the show time is over, so a click and a timeout start the same
    // flight from timer 0.
    if (mState != kShown)
        return false;
    mState = kFadeOut;
    mTimer = 0;
    NoteScreen("Photo flies away");
    return true;
}

void PhotoCamera::Update(float dt)
{
    ReadWriterResults();
    // This stands before the state switch, so a number reserved further down in this call waits
    // for the next update.
    if (mPendingNumber > 0) {
        StoreCapture(mPendingNumber);
        mPendingNumber = 0;
    }
    switch (mState) {
    case kFlash:
        // Cutting the timer to the end time is what makes the exact comparison below work: with
        // mFlashTime 0.1 and a dt of 0.25 it becomes 0.1. The rest of dt is dropped, so the switch
        // moves on by one state at most.
        mTimer = std::min(mTimer + dt, mFlashTime);
        if (mTimer == mFlashTime) {
            mTimer = 0;
            mState = kWhite;
            // Capture has to stay between the two SetShown calls, or the orb mode would be
            // switched back on before the scene is rendered.
            if (mOrbMode != nullptr)
                mOrbMode->SetShown(false);
            Tesk::EmitGlobal(GameEvent_OnPhoto { false });
            if (mScene != nullptr)
                Capture();
            Tesk::EmitGlobal(GameEvent_OnPhoto { true });
            if (mOrbMode != nullptr)
                mOrbMode->SetShown(true);
        }
        break;
    case kWhite:
        mTimer = std::min(mTimer + dt, mWhiteTime);
        if (mTimer == mWhiteTime) {
            mState = kShown;
            mTimer = 0;
            NoteScreen("Photo shown");
        }
        break;
    case kShown:
        // The photo is looked at for a moment and then flies away by itself; a click sends it
        // off sooner.
        mTimer = std::min(mTimer + dt, mShowTime);
        if (mTimer == mShowTime)
            Dismiss();
        break;
    case kFadeOut:
        mTimer = std::min(mTimer + dt, mFadeTime);
        if (mTimer == mFadeTime) {
            mState = kIdle;
            mTimer = 0;
            NoteScreen("Photo gone");
        }
        break;
    default:
        break;
    }
}

void PhotoCamera::Draw(Graphics& g)
{
    const Tesk::Color previous = g.GetColor();
    if (mState == kFlash || mState == kWhite) {
        // The white rises from 0 to 255 and falls back to 0. Halfway through either phase, at 0.05
        // of 0.1 s or 0.15 of 0.3 s, alpha is about 127.
        const int alpha
            = mState == kFlash ? int(mTimer / mFlashTime * 255) : int(255 - mTimer / mWhiteTime * 255);
        g.SetColor(Tesk::Color(255, 255, 255, alpha));
        g.FillRect(0, 0, mWidth, mHeight);
    } else if ((mState == kShown || mState == kFadeOut) && mSettings != nullptr) {
        const bool prepared = mPrepared && mPreparedPicture;
        Fw::Image* picture = prepared ? mPreparedPicture.get() : mCapturedPicture.get();
        // The photo rests at t = 0 while shown and flies from 0 to 1: 0.3 of 0.6 s gives 0.5.
        const float t = mState == kShown ? 0.0f : mTimer / mFadeTime;
        mSettings->DrawPicture(
            g, picture, prepared ? PhotoSettings::kDiaryPhoto : PhotoSettings::kAlbumPhoto, t);
    }
    g.SetColor(previous);
}

bool PhotoCamera::HasPhoto(const std::string& name) const
{
    return std::find(mTakenNames.begin(), mTakenNames.end(), name) != mTakenNames.end();
}

void PhotoCamera::SaveTakenPhotos()
{
    if (GetProfileManager() != nullptr)
        GetCurrentProfileForWrite().Progress.Photos = mTakenNames;
}

void PhotoCamera::ForgetLastPhotoNumber()
{
    // The set is sorted, so its last element is the largest. With 1 to 4 used and photo 2 deleted,
    // the files 3 and 4 become 2 and 3, and 4 is the number to free.
    if (!mUsedNumbers.empty())
        mUsedNumbers.erase(std::prev(mUsedNumbers.end()));
}

void PhotoCamera::Capture()
{
    // Cleared first, so that a late failure of the photo before is not taken for this one. It
    // stays 0 when the new picture is not stored.
    mShownNumber = 0;
    mCapturedPicture = RenderScene();
    mScene = nullptr;
    if (!mCapturedPicture)
        return;
    if (mSettings == nullptr || mSettings->GetFolder().empty()) {
        NotePhoto("The photo is not stored: there is no player's photo folder");
        return;
    }
    // The picture is read back at the next update, when the device has drawn it: the frame that
    // renders it does not also wait for it.
    mPendingNumber = ReserveNumber();
    mShownNumber = mPendingNumber;
}

Fw::ImagePtr PhotoCamera::RenderScene()
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    // A renderer set in mRenderer goes before the application's.
    Velk::RenderInterface* renderer
        = mRenderer != nullptr ? mRenderer : (app != nullptr ? app->GetRenderInterface() : nullptr);
    Velk::RenderImageFactory* factory = Velk::RenderImageFactory::Instance();
    if (renderer == nullptr || factory == nullptr)
        return nullptr;
    Fw::ImagePtr picture = factory->CreateImage();
    picture->Create(mWidth, mHeight);
    picture->mFlags |= Fw::Image::FlagRenderTarget;
    if (renderer->BeginFrame(picture.get(), 0xFF000000u)) {
        // The tint is put on by a node wrapped around the scene for this render; without settings
        // it is white.
        const Tesk::Color tint = mSettings != nullptr ? mSettings->mColor : Tesk::Color::White;
        Tesk::SGxNodePtr scene(new Tesk::SGxColor(mScene, tint));
        Tesk::DrawSortVisitor::DrawTree(*scene, mWidth, mHeight, *renderer);
        renderer->EndFrame();
    }
    return picture;
}

int PhotoCamera::ReserveNumber()
{
    const int maximum = mSettings->mMaxPhotos;
    int number = 1;
    for (int n = 1; n <= maximum; ++n) {
        // insert succeeds only for a number not yet in the set, so the search and the reservation
        // are one step. With a maximum of 3 and 1 and 3 used, the photo gets 2; the set is then
        // full and emptied, and the next photo gets 1.
        if (mUsedNumbers.insert(n).second) {
            number = n;
            break;
        }
    }
    if (int(mUsedNumbers.size()) >= maximum)
        mUsedNumbers.clear();
    return number;
}

void PhotoCamera::StoreCapture(int number)
{
    // Only the read-back happens here; the thumbnail is drawn and both files are written on the
    // writer's thread.
    PhotoWriter::Job job;
    // mSettings is used unchecked because Capture reserves a number only when there are settings
    // and a folder. The thumbnail gets a path and a size but no pixels.
    job.number = number;
    job.photo = PixelsOf(*mCapturedPicture, mSettings->PhotoPath(number));
    job.thumb.path = mSettings->ThumbPath(number);
    job.thumb.width = mSettings->mThumbWidth;
    job.thumb.height = mSettings->mThumbHeight;
    if (job.photo.pixels.empty()) {
        NotStored(number, "its picture cannot be read");
        return;
    }
    mWriter.Queue(std::move(job));
}

void PhotoCamera::ReadWriterResults()
{
    for (const PhotoWriter::Result& result : mWriter.TakeResults()) {
        if (result.failedPath.empty()) {
            NotePhoto("Photo " + std::to_string(result.number) + " stored");
            continue;
        }
        NotStored(result.number,
            "the file " + ShownPath(result.failedPath) + " cannot be written (" + result.reason + ")");
    }
}

void PhotoCamera::NotStored(int number, const std::string& why)
{
    NotePhoto("Photo " + std::to_string(number) + " is not stored: " + why);
    // Does nothing when ReserveNumber has emptied the set in the meantime.
    mUsedNumbers.erase(number);
    // The photo on the screen is not in the album: it goes without flying there.
    if (number == mShownNumber) {
        // During a new flash mShownNumber still names the photo before, because Capture has not
        // run yet; that flash must go on.
        if (mState != kIdle && mState != kFlash) {
            mState = kIdle;
            mTimer = 0;
            mCapturedPicture.reset();
        }
        mShownNumber = 0;
    }
    TellPlayer("Your photo could not be saved: " + why + ". It is not in the album.");
}

/*
 * Reads the photo settings from an XML file, builds the paths of the numbered photo files and
 * draws a photo at any point of its flight. The constructor reads first and tidies the folder
 * after, because tidying goes through the numbers up to the maximum just read. Read hands each
 * known element to its own method, and the small helpers above them report a damaged value and
 * leave the default in place. DrawPicture then blends between the start and destination values by
 * t, for the camera as for the full view.
 */
#include "game/PhotoAlbum/PhotoSettings.h"

#include "game/App/GameErrors.h"
#include "game/App/ImageLoader.h"
#include "game/Misc/DataFileReader.h"
#include "game/Misc/GameHelpers.h"
#include "game/Misc/NumberAttributes.h"
#include "game/PhotoAlbum/PhotoFiles.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileServices.h"
#include "platform/NativeFs.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"
#include "velk/core/Transform2D.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr const char* kFileName = "Photo.xml";

std::string CurrentProfileFolder()
{
    // Without a profile manager the folder is empty, and with it every photo and thumbnail path.
    if (GetProfileManager() == nullptr)
        return {};
    return GetProfileFolder(GetCurrentProfileName());
}

void ReportSetting(const std::string& text)
{
    GameErrors::ReportError(std::string(PhotoSettings::kFolder) + kFileName + ": " + text, false);
}

// A value that is there but is not what the setting takes: reported, and the setting keeps its
// value.
void ReportBadValue(const Fw::XMLElement& element, const char* name, const char* what)
{
    ReportSetting(std::string(name) + " \"" + element.GetAttribute(name) + "\" is not " + what
        + "; the default is kept");
}

bool Present(const Fw::XMLElement& element, const char* name)
{
    return element.mAttributes.count(name) != 0;
}

// A list attribute is taken only with exactly count numbers.
bool ReadInts(const Fw::XMLElement& element, const char* name, int* out, int count)
{
    const std::string& text = element.GetAttribute(name);
    // There is room for one number more than the longest list asked for, which is four, so that a
    // fifth number shows up in the count instead of being cut off.
    int values[5] = {};
    if (text.empty() || ParseIntList(text, values, 5) != count || !ListItemsAreNumbers(text, count))
        return false;
    // out is written only after all checks, so a failed call leaves the caller's values as they
    // were. ReadEffects relies on this when it tries two lengths in turn.
    std::copy(values, values + count, out);
    return true;
}

bool ReadFloats(const Fw::XMLElement& element, const char* name, float& x, float& y)
{
    const std::string& text = element.GetAttribute(name);
    float values[3] = {};
    // A missing attribute is no error and goes unreported; one that is there but malformed is
    // reported. Both return false and leave x and y alone.
    if (!Present(element, name))
        return false;
    if (text.empty() || ParseFloatList(text, values, 3) != 2 || !ListItemsAreNumbers(text, 2)) {
        ReportBadValue(element, name, "two numbers");
        return false;
    }
    x = values[0];
    y = values[1];
    return true;
}

// The scale a picture is shown at when its flight starts (the album's full view, the diary's
// picture): a factor of 0 would draw it with no size, lost from sight, so the default is kept.
void ReadShownScale(const Fw::XMLElement& element, const char* name, float& x, float& y)
{
    // Read into copies first, so that the two factors are taken together or not at all: 0.5 and 0
    // keeps both defaults.
    float scaleX = x;
    float scaleY = y;
    if (!ReadFloats(element, name, scaleX, scaleY))
        return;
    if (scaleX == 0 || scaleY == 0) {
        ReportSetting(std::string(name) + " \"" + element.GetAttribute(name)
            + "\" would draw the photo with no size; the default is kept");
        return;
    }
    x = scaleX;
    y = scaleY;
}

bool ReadPoint(const Fw::XMLElement& element, const char* name, float& x, float& y)
{
    int values[2] = {};
    // False means missing as well as malformed, which lets ReadImage drop a picture without a
    // usable position.
    if (!Present(element, name))
        return false;
    if (!ReadInts(element, name, values, 2)) {
        ReportBadValue(element, name, "two whole numbers");
        return false;
    }
    x = float(values[0]);
    y = float(values[1]);
    return true;
}

void ReadFloat(const Fw::XMLElement& element, const char* name, float& out)
{
    if (Present(element, name) && !TryParseFloat(element.GetAttribute(name), out))
        ReportBadValue(element, name, "a number");
}

void ReadInt(const Fw::XMLElement& element, const char* name, int& out)
{
    if (Present(element, name) && !TryParseInt(element.GetAttribute(name), out))
        ReportBadValue(element, name, "a whole number");
}

void NoteUndeleted(const std::string& path)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "The photo file " << ShownPath(path) << " cannot be deleted\n";
}

// Deletes the file when it exists; false when it stays.
bool DeleteIfPresent(const std::string& path)
{
    const std::string native = Plat::NativePath(path);
    // A file that is not there counts as deleted, so gaps in the numbers cause no message.
    if (!Plat::Access(native, 0))
        return true;
    if (std::remove(native.c_str()) == 0)
        return true;
    NoteUndeleted(path);
    return false;
}

} // namespace

PhotoSettings::PhotoSettings()
    : PhotoSettings(CurrentProfileFolder())
{
}

PhotoSettings::PhotoSettings(std::string folder)
    : mFolder(std::move(folder))
{
    // The order matters: TidyPhotoFolder needs mMaxPhotos and the folder. With an empty folder it
    // returns at once.
    Read();
    TidyPhotoFolder(*this);
}

std::string PhotoSettings::PhotoPath(int n) const
{
    // The empty result tells callers that there is no folder. Photo and thumbnail of a number
    // share one file name and differ only in the folder.
    return mFolder.empty() ? std::string() : mFolder + PhotoFileName(n);
}

std::string PhotoSettings::ThumbPath(int n) const
{
    return mFolder.empty() ? std::string() : ThumbFolder() + PhotoFileName(n);
}

void PhotoSettings::Read()
{
    // A file cut short or broken is reported by the reader with its line; what came before stands.
    DataFileReader reader(std::string(kFolder) + kFileName);
    // When the file does not open, all settings keep their defaults.
    if (!reader.Open())
        return;
    Fw::XMLElement element;
    while (reader.NextStart(element)) {
        // The section is the path of the enclosing elements: it is empty for the outermost Photo
        // element and "Photo/Effects" for an Image inside Effects. Elements that match no branch
        // are skipped.
        const std::string section = element.mSection.GetPath();
        if (section.empty() && element.mValue == "Photo")
            ReadPhoto(element, reader.GetLine());
        else if (section == "Photo" && element.mValue == "Effects")
            ReadEffects(element);
        else if (section == "Photo/Effects" && element.mValue == "Image")
            ReadImage(element);
    }
}

void PhotoSettings::ReadPhoto(const Fw::XMLElement& element, int line)
{
    // A thumbnail is at least one pixel and never larger than the photo it shows. A damaged size
    // keeps the default: thumbnails of another size would not fit the album's film frames.
    int size[2] = { mThumbWidth, mThumbHeight };
    if (Present(element, "thumb_size")
        && ReadNumbers({ std::string(kFolder) + kFileName, line, element.mValue }, "thumb_size",
            element.GetAttribute("thumb_size"), { { 1, kPhotoWidth }, { 1, kPhotoHeight } }, size)) {
        mThumbWidth = size[0];
        mThumbHeight = size[1];
    }
    // A damaged maximum keeps the default: a small one would make the camera start again at
    // number 1 over the player's photos, a large one would make every scan of the folder long.
    int maxPhotos = 0;
    // Three cases are told apart: 0 is a number but out of range and is reported, a word is
    // reported as no whole number, and a missing attribute keeps the default silently.
    if (TryParseInt(element.GetAttribute("max_photos"), maxPhotos)) {
        if (maxPhotos >= 1 && maxPhotos <= kMaxPhotosLimit)
            mMaxPhotos = maxPhotos;
        else
            ReportSetting("max_photos " + std::to_string(maxPhotos) + " is out of range (1 to "
                + std::to_string(kMaxPhotosLimit) + "); " + std::to_string(mMaxPhotos) + " is used");
    } else if (Present(element, "max_photos")) {
        ReportBadValue(element, "max_photos", "a whole number");
    }
}

void PhotoSettings::ReadEffects(const Fw::XMLElement& element)
{
    // The fourth value starts at 255 and stays so when only three numbers are given: 10, 20, 30
    // becomes the colour (10, 20, 30, 255). Any other count is reported and mColor is kept.
    int color[4] = { 0, 0, 0, 255 };
    if (ReadInts(element, "color", color, 4) || ReadInts(element, "color", color, 3))
        mColor = Tesk::Color(color[0], color[1], color[2], color[3]);
    else if (Present(element, "color"))
        ReportBadValue(element, "color", "three or four whole numbers");
    ReadPoint(element, "pos_diary_dst", mDiaryDstX, mDiaryDstY);
    ReadPoint(element, "pos_photo_album_dst", mAlbumDstX, mAlbumDstY);
    ReadFloats(element, "scale_dst", mScaleDstX, mScaleDstY);
    ReadFloat(element, "alpha", mAlpha);
    ReadFloat(element, "alpha_dst", mAlphaDst);
    ReadFloat(element, "angle_dst", mAngleDst);
    ReadPoint(element, "pos", mPosX, mPosY);
    // The three shown scales refuse a factor of 0, while scale_dst above accepts it, so a photo
    // may shrink to nothing at the end of its flight.
    ReadShownScale(element, "scale", mScaleX, mScaleY);
    ReadShownScale(element, "scale_diary_photo", mScaleDiaryPhotoX, mScaleDiaryPhotoY);
    ReadShownScale(element, "scale_diary_image", mScaleDiaryImageX, mScaleDiaryImageY);
    ReadInt(element, "angle", mAngle);
}

void PhotoSettings::ReadImage(const Fw::XMLElement& element)
{
    boost::intrusive_ptr<ImageCont> image(new ImageCont);
    // The position is required: without it the decoration is left out before its picture is
    // loaded.
    if (!ReadPoint(element, "pos", image->mX, image->mY))
        return;
    const std::string path = std::string(kFolder) + element.GetAttribute("path");
    if (ImageLoader* images = ImageLoader::Get())
        image->mImage = images->LoadImage(path, false);
    // The file names the picture: it must be there (one that does not decode is reported by the loader).
    if (!image->mImage && !ImageLib::ImageFileExists(path))
        ImageLib::ReportMissing(path);
    // The entry is kept even when its picture did not load; DrawPicture passes over it.
    mImages.push_back(image);
}

void PhotoSettings::DeletePhotoFiles()
{
    if (mFolder.empty())
        return;
    // Every number is tried, and a file that cannot be deleted does not stop the rest. Files
    // numbered above mMaxPhotos are not touched.
    for (int n = 1; n <= mMaxPhotos; ++n) {
        DeleteIfPresent(ThumbPath(n));
        DeleteIfPresent(PhotoPath(n));
    }
}

void PhotoSettings::DrawPicture(Graphics& g, Fw::Image* image, int kind, float t) const
{
    if (image == nullptr)
        return;
    // The kind selects the starting scale. Only kDiaryPhoto flies to the diary's point; the other
    // kinds use the album's.
    float scaleX = mScaleX;
    float scaleY = mScaleY;
    if (kind == kDiaryPhoto) {
        scaleX = mScaleDiaryPhotoX;
        scaleY = mScaleDiaryPhotoY;
    } else if (kind == kDiaryImage) {
        scaleX = mScaleDiaryImageX;
        scaleY = mScaleDiaryImageY;
    }
    const float dstX = kind == kDiaryPhoto ? mDiaryDstX : mAlbumDstX;
    const float dstY = kind == kDiaryPhoto ? mDiaryDstY : mAlbumDstY;
    // Unlike scale and alpha, mAngleDst is a turn added to mAngle and not the final angle: with
    // mAngle 10 and mAngleDst 30 the photo ends at 40 degrees.
    const float radians = (mAngleDst * t + float(mAngle)) * std::numbers::pi_v<float> / 180.0f;
    // At t = 0 this is the starting scale and at t = 1 the destination's. From 1 to 0.2, t = 0.5
    // gives 0.6.
    const float sx = scaleX + t * (mScaleDstX - scaleX);
    const float sy = scaleY + t * (mScaleDstY - scaleY);
    const float alpha = mAlpha + t * (mAlphaDst - mAlpha);
    // Photo and decorations go through the same scale and angle, so they shrink and turn alike;
    // only their positions differ.
    const auto place = [&](Fw::Image* picture, float x, float y) {
        const Transform2D transform
            = Transform2D::Scale(0, 0, 0, sx, sy)
                  .Multiply(Transform2D::Rotation(x, y, 0, std::cos(radians), std::sin(radians)));
        g.DrawImageWithTransform(picture, transform, nullptr, true);
    };
    // The alpha settings are read without a range check, so the blended value is clamped before it
    // becomes a colour component.
    const Tesk::Color previous
        = g.ExchangeColor(Tesk::Color(255, 255, 255, int(std::clamp(alpha, 0.0f, 255.0f))));
    // A start at 500 and a destination at 100 give 400 at t = 0.25.
    place(image, mPosX + t * (dstX - mPosX), mPosY + t * (dstY - mPosY));
    if (kind != kDiaryImage) {
        // Each decoration starts from its own position but heads for the photo's destination, so
        // at t = 1 all of them meet there. A kDiaryImage is drawn without them.
        for (const boost::intrusive_ptr<ImageCont>& decoration : mImages) {
            if (decoration->mImage)
                place(decoration->mImage.get(), decoration->mX + t * (dstX - decoration->mX),
                    decoration->mY + t * (dstY - decoration->mY));
        }
    }
    // Puts back the colour that ExchangeColor returned, so the fading alpha does not reach what
    // the caller draws next.
    g.SetColor(previous);
}

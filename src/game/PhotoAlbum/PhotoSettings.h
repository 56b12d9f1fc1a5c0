#pragma once

#include "velk/core/Color.h"
#include "velk/core/GCRefable.h"
#include "velk/framework/image/Image.h"

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <vector>

class Graphics;

namespace Fw {
struct XMLElement;
}

// A decoration image drawn with every photo ("Image" elements of Photo.xml): its own start
// position and its picture, loaded from "locations/!Photo/" + path (null when it did not load).
class ImageCont : public Tesk::GCRefable {
public:
    float mX = 0;
    float mY = 0;
    Fw::ImagePtr mImage;
};

// The settings of the player's photos, read from "locations/!Photo/Photo.xml": where the current
// profile keeps its photos and thumbnails, how they are named, how large the thumbnail is, and how
// a photo is drawn on its flight from its display position to the HUD button that receives it.
// Built on the location-loading thread with the in-level screen; read-only afterwards.
class PhotoSettings {
public:
    // Picture kinds of DrawPicture.
    enum Kind : int { kAlbumPhoto = 0, kDiaryPhoto = 1, kDiaryImage = 2 };

    // The largest number of photos a profile keeps; max_photos outside 1 to it is reported and the
    // default kept.
    static constexpr int kMaxPhotosLimit = 1000;
    // The size of a scene photo; the thumbnail is never larger.
    static constexpr int kPhotoWidth = 1024;
    static constexpr int kPhotoHeight = 768;
    static constexpr const char* kFolder = "locations/!Photo/";

    // The defaults, the current profile's folder, then Photo.xml.
    PhotoSettings();
    // The defaults with folder as the photo folder (ending with '/', or empty: no photos are kept),
    // then Photo.xml.
    explicit PhotoSettings(std::string folder);

    // The photo folder, ending with '/'; empty without a current profile.
    const std::string& GetFolder() const { return mFolder; }
    std::string ThumbFolder() const { return mFolder + "thumbs/"; }
    static std::string PhotoFileName(int n) { return "photo_" + std::to_string(n) + ".png"; }
    // The full paths of photo n and of its thumbnail; empty without a photo folder.
    std::string PhotoPath(int n) const;
    std::string ThumbPath(int n) const;

    // Deletes the thumbnail and then the photo of every number from 1 to the maximum; missing
    // files are skipped, files that stay are logged.
    void DeletePhotoFiles();

    // Draws image (nothing when null) at point t (0..1) of its flight; see the kinds above.
    void DrawPicture(Graphics& g, Fw::Image* image, int kind, float t) const;

    // Photo.xml's values.
    float mAlbumDstX = 50, mAlbumDstY = 50;
    float mDiaryDstX = 50, mDiaryDstY = 50;
    float mScaleDstX = 0.2f, mScaleDstY = 0.2f;
    float mAlphaDst = 0;
    float mAngleDst = 480; // degrees turned over the whole flight
    std::vector<boost::intrusive_ptr<ImageCont>> mImages;
    int mAngle = 0; // degrees at the start
    int mThumbWidth = 256, mThumbHeight = 192;
    Tesk::Color mColor { 255, 255, 255, 255 };
    float mPosX = 512, mPosY = 300;
    float mAlpha = 255;
    float mScaleX = 0.65f, mScaleY = 0.65f;
    float mScaleDiaryPhotoX = 0.65f, mScaleDiaryPhotoY = 0.65f;
    float mScaleDiaryImageX = 0.65f, mScaleDiaryImageY = 0.65f;
    int mMaxPhotos = 50;

private:
    void Read();
    // line: the element's line in the file, for reports.
    void ReadPhoto(const Fw::XMLElement& element, int line);
    void ReadEffects(const Fw::XMLElement& element);
    void ReadImage(const Fw::XMLElement& element);

    std::string mFolder;
};

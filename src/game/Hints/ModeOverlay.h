#pragma once

#include "game/Hints/ClippedColor.h"
#include "game/Hints/ClippedImage.h"
#include "velk/_tesk/scene/SGxNode.h"

#include <boost/intrusive_ptr.hpp>
#include <string>

namespace Fw {
struct XMLElement;
}

// The overlay of a visual or an orb mode: a ClippedImage, a ClippedColor or, for an element with
// neither a picture nor four colour values, none (then every operation does nothing).
class ModeOverlay {
public:
    // The image overlay's mask and the colour overlay's.
    static constexpr const char* kImageMask = "locations/!Orb/Orb/mask";
    static constexpr const char* kColorMask = "locations/!Orb/Orb/color_orb";

    // Reads what both modes share of their element: "front_z", "fade_in", "fade_out",
    // "img_front" with "blend" and "img_pos", or "color"; then "show_front_image". The picture
    // path is the directory followed by "img_front".
    void Read(const Fw::XMLElement& element, const std::string& directory);

    // The node drawn in the level's scene (the image overlay, else the colour overlay), or null.
    Tesk::SGxNode* GetNode() const;
    void ShowFrontImage(bool on);
    bool IsFrontImageOn() const;
    void SetWindowShown(bool shown);
    bool IsWindowShown() const;
    void FollowCursor(float x, float y);
    void LoadImages();
    void ReleaseImages();

    ClippedImage* GetImage() const { return mImage.get(); }
    ClippedColor* GetColor() const { return mColor.get(); }

private:
    boost::intrusive_ptr<ClippedImage> mImage;
    boost::intrusive_ptr<ClippedColor> mColor;
};

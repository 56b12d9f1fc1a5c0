/*
 * Builds a mode's overlay from its XML element and forwards each operation to it. Read leaves at
 * most one of mImage and mColor set, with the picture taking precedence over the colour, and the
 * other methods test the two pointers in that same order. With neither set they do nothing, or
 * return false or null.
 */
#include "game/Hints/ModeOverlay.h"

#include "game/Misc/GameHelpers.h"
#include "velk/framework/resources/XmlParser.h"

namespace {

float FloatAttribute(const Fw::XMLElement& element, const std::string& name, float fallback)
{
    // Preset because the conversion's result is not checked: the fallback stands whenever nothing
    // is written to value.
    float value = fallback;
    TryStringToFloat(element.GetAttribute(name), value);
    return value;
}

// The comparison is exact, so "Add" or an unknown word draws normally.
int BlendOf(const std::string& text)
{
    if (text == "add") {
        return ClippedImage::blendAdd;
    }
    if (text == "mul") {
        return ClippedImage::blendMultiply;
    }
    return ClippedImage::blendNormal;
}

} // namespace

void ModeOverlay::Read(const Fw::XMLElement& element, const std::string& directory)
{
    const float depth = FloatAttribute(element, "front_z", -100);
    const float fadeIn = FloatAttribute(element, "fade_in", 0);
    const float fadeOut = FloatAttribute(element, "fade_out", 0);
    // Both are cleared first, so a repeated Read cannot leave the previous overlay beside the new
    // one.
    mImage = nullptr;
    mColor = nullptr;
    const std::string& picture = element.GetAttribute("img_front");
    if (!picture.empty()) {
        int position[2] = { 512, 384 };
        // The array has room for one number more than wanted, so a list of three can be told from
        // a pair. Unless the count is exactly 2, the picture stays centred at 512, 384.
        int read[3] = {};
        if (ParseIntList(element.GetAttribute("img_pos"), read, 3) == 2) {
            position[0] = read[0];
            position[1] = read[1];
        }
        mImage = new ClippedImage(directory + picture, kImageMask, static_cast<float>(position[0]),
            static_cast<float>(position[1]), depth, BlendOf(element.GetAttribute("blend")));
        mImage->SetFadeTimes(fadeIn, fadeOut);
    } else {
        int rgba[5] = {};
        if (ParseIntList(element.GetAttribute("color"), rgba, 5) == 4) {
            mColor = new ClippedColor(kColorMask, Tesk::Color(rgba[0], rgba[1], rgba[2], rgba[3]), depth);
            mColor->SetFadeTimes(fadeIn, fadeOut);
        }
    }
    // Comes last because the overlay must exist and have its fade times before it is shown.
    if (element.GetAttribute("show_front_image") == "true") {
        ShowFrontImage(true);
    }
}

// The pointer is borrowed: ModeOverlay keeps its own reference, which the next Read drops.
Tesk::SGxNode* ModeOverlay::GetNode() const
{
    if (mImage) {
        return mImage.get();
    }
    return mColor.get();
}

void ModeOverlay::ShowFrontImage(bool on)
{
    if (mImage) {
        mImage->ShowFrontImage(on);
    } else if (mColor) {
        mColor->ShowFrontImage(on);
    }
}

bool ModeOverlay::IsFrontImageOn() const
{
    return mImage ? mImage->IsFrontImageOn() : mColor && mColor->IsFrontImageOn();
}

void ModeOverlay::SetWindowShown(bool shown)
{
    if (mImage) {
        mImage->SetWindowShown(shown);
    } else if (mColor) {
        mColor->SetWindowShown(shown);
    }
}

bool ModeOverlay::IsWindowShown() const
{
    return mImage ? mImage->IsWindowShown() : mColor && mColor->IsWindowShown();
}

void ModeOverlay::FollowCursor(float x, float y)
{
    if (mImage) {
        mImage->FollowCursor(x, y);
    } else if (mColor) {
        mColor->FollowCursor(x, y);
    }
}

void ModeOverlay::LoadImages()
{
    if (mImage) {
        mImage->LoadImages();
    } else if (mColor) {
        mColor->LoadImages();
    }
}

void ModeOverlay::ReleaseImages()
{
    if (mImage) {
        mImage->ReleaseImages();
    } else if (mColor) {
        mColor->ReleaseImages();
    }
}

#pragma once

#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/framework/image/Image.h"

#include <string>

class GameObjectPro;
namespace Fw {
struct XMLElement;
}

// What the objects the hand carries (apply and capture objects) share: the picture the hand shows
// while they are carried, where it sits, and whether a drop on nothing lets them go.
struct CarriedPicture {
    float pos[2] { 0, 0 }; // "pos_m": the picture's place in the hand's drag node
    std::string picture; // "_m": the file name, relative to the object's folder
    bool deselect = false; // a drop on nothing lets the object go
    Tesk::SGxSpritePtr node; // null until the object is loaded

    // "deselect" (anything but exactly "false" sets it), "_m" and "pos_m".
    void ReadAttributes(const Fw::XMLElement& element);
    // Loads the picture (a null image when the file is missing) into a transparent white sprite.
    void Load(const GameObjectPro& object);
};

// The object's folder followed by name, or, when name is empty, by the object's name without its
// level and suffix.
std::string ObjectPicturePath(const GameObjectPro& object, const std::string& name, const char* suffix);
// The image at path through the application's image loader; null when missing (logged).
Fw::ImagePtr LoadObjectPicture(const GameObjectPro& object, const std::string& path);
// A sprite of image at (x, y, 0), white and transparent.
Tesk::SGxSpritePtr MakeHiddenSprite(Fw::ImagePtr image, float x, float y);
void SetSpriteAlpha(const Tesk::SGxSpritePtr& sprite, int alpha);
// Asks the hand to let go of the object of that name.
void SendSetDeselect(const std::string& name);
// Tells the key objects that the object of that name was taken into or left the hand.
void SendIsSelected(const std::string& name, bool selected);

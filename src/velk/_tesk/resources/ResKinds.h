#pragma once

#include "velk/_tesk/resources/ResSection.h"
#include "velk/framework/image/ImageLoadSettings.h"

#include <cstdint>

// The resource kinds of a file's resource list that the engine defines: "Image", "Font" and
// "Sound". Each first reuses an object that the surrounding maps hold under its id, then follows a
// "!ref:" path through the maps, and only then loads its file (relative to the list's folder).
// Failures only make Load answer false: the record stays loaded-but-empty.

namespace VFS {

class ImageRes : public BaseRes {
public:
    ImageRes();

    // After the common attributes: "alphaimage", "alphacolor" (decimal), "rows", "cols", "blend"
    // and "colorop" by name, "noalpha", "nopal", the flags "a4r4g4b4", "a8r8g8b8", "grayscale",
    // "nobits", "minsubdivide", "anim" by name and "framedelay" (decimal milliseconds).
    bool Serialize(IOArchive& archive) override;
    // The image of the id or of the "!ref:" id from the map; otherwise the file from the
    // application's image-file source (the shared image cache), else read into a new renderer
    // image (tried against the folder, then as written); then set up by the settings.
    bool Load(ResLoadContext& context) override;
    // The image as a counted pointer.
    boost::any GetValue() override { return image; }

    Fw::ImageLoadSettings settings; // frame delay 100 unless given
    Fw::ImagePtr image;
};

class FontRes : public BaseRes {
public:
    // After the common attributes: "image", "tags", the flag "utf"; for a path starting with
    // "!sys:" (any letter case, removed from the path) "size" and the flags "bold", "italic",
    // "shadow", "underline".
    bool Serialize(IOArchive& archive) override;
    // The font of the id from the map; a system font of the face name; the font of a "!ref:" id;
    // or a bitmap font from the descriptor file.
    bool Load(ResLoadContext& context) override;
    // The font as a counted pointer.
    boost::any GetValue() override { return font; }

    std::string imagePath; // kept with the record; loading does not use it
    std::string tags; // not supported: a non-empty value is reported as a content assertion
    int pointSize = 14; // system fonts only
    bool systemFont = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool shadow = false;
    bool utf8 = false; // the bitmap font's UTF-8 option
    Fw::FontPtr font;
};

class SoundRes : public BaseRes {
public:
    // After the common attributes: "pan" and "volume".
    bool Serialize(IOArchive& archive) override;
    // The sound of the id or of the "!ref:" id from the map; otherwise the file from the sound
    // manager that the map gives under the id "SoundManager" (tried against the folder, then as
    // written), with the record's volume and pan.
    bool Load(ResLoadContext& context) override;
    // The sound as a counted pointer.
    boost::any GetValue() override { return sound; }

    int pan = 0; // 0 leaves the sound's own pan
    float volume = -1; // below 0 leaves the sound's own volume
    Fw::SoundSourcePtr sound;
};

// Registers the factories of the built-in kinds ("Image", "Font", "Sound", then the GUI's "Props"
// and "Widget") once, in that order.
// Resource lists call it before they read their first record.
void RegisterBuiltInResFactories();

} // namespace VFS

/*
 * Turns list entries of the three engine kinds into records that find or load their object on
 * demand. A factory creates an empty record, Serialize fills it from the attributes, and Load
 * later produces the object that GetValue boxes. Load marks the record as loaded before it asks
 * the map, because that map may be the very list holding the record: the nested lookup then finds
 * the flag set, returns the still empty pointer and lets Load carry on with the path.
 */
#include "velk/_tesk/resources/ResKinds.h"

#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/scene/NumberKeys.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/font/ImageFont.h"
#include "velk/framework/font/SysFont.h"
#include "velk/framework/gui/GuiRes.h"
#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/image/ImageLib.h"

#include <string_view>

namespace VFS {

namespace {

constexpr std::string_view kRefPrefix = "!ref:";
constexpr std::string_view kSysPrefix = "!sys:";

// The position of a name in the NUL-separated list is its value: add is 1 and mulinvdst is 5. The
// range has to grow with the list.
const TheEnumInfo kBlendNames(0, 5, "\0add\0addinvsrc\0mul\0mulinvsrc\0mulinvdst");
const TheEnumInfo kColorOpNames(0, 1, "\0add");
const TheEnumInfo kAnimNames(0, 3, "none\0once\0pingpong\0loop");

bool StartsWithNoCase(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && EqualNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

// An enumeration attribute by name, transferred only when the archive has the attribute.
void SerializeEnumAttrib(IOArchive& archive, const char* name, const EnumInfo& info, int& value)
{
    if (!archive.Attrib(name))
        return;
    EnumValueRef ref { &info, value };
    SerializeValue(archive.GetValueStream(), ref);
    value = ref.value;
}

template <class Record> class KindFactory : public ResFactory {
public:
    explicit KindFactory(const char* kindName)
        : ResFactory(kindName)
    {
    }
    BaseResPtr Create() override { return BaseResPtr(new Record()); }
};

// The built-in factories, registered in this order (the last one heads the list).
struct BuiltInFactories {
    KindFactory<ImageRes> image { "Image" };
    KindFactory<FontRes> font { "Font" };
    KindFactory<SoundRes> sound { "Sound" };
};

} // namespace

void RegisterBuiltInResFactories()
{
    // A function-local static is constructed once, on the first call, even when several threads
    // arrive together. Its members end in reverse order, as the factory list needs.
    static const BuiltInFactories factories;
    GuiPropsResFactory::Instance();
    GuiProtoResFactory::Instance();
}

ImageRes::ImageRes()
{
    settings.anim.frameDelay = 100;
}

bool ImageRes::Serialize(IOArchive& archive)
{
    if (!BaseRes::Serialize(archive))
        return false;
    archive.SerializeKey("alphaimage", settings.alphaImage, std::string());
    archive.SerializeKey("alphacolor", settings.alphaColor, 0xFFFFFFu);
    // A frame grid that is no number, or beyond what a picture can hold, is reported and taken as one.
    int rows = settings.rows;
    int cols = settings.cols;
    Tesk::NumberKey(archive, "rows", rows, 1, 0, 65535);
    Tesk::NumberKey(archive, "cols", cols, 1, 0, 65535);
    settings.rows = static_cast<std::uint16_t>(rows);
    settings.cols = static_cast<std::uint16_t>(cols);

    // The draw mode packs the blend number into its low three bits and the colour addition into a
    // separate flag. Both are unpacked, offered to the archive and packed again: blend "mul" with
    // colorop "add" becomes 3 combined with DrawModeColorAdd. An absent attribute keeps what the
    // record already had; bits outside these two parts are dropped.
    int blend = settings.drawMode & 0x7;
    SerializeEnumAttrib(archive, "blend", kBlendNames, blend);
    int colorOp = (settings.drawMode & Fw::Image::DrawModeColorAdd) ? 1 : 0;
    SerializeEnumAttrib(archive, "colorop", kColorOpNames, colorOp);
    settings.drawMode
        = static_cast<std::uint8_t>((blend & 0x7) | (colorOp ? Fw::Image::DrawModeColorAdd : 0));

    // The attribute states the opposite of the setting, so the value is inverted before the call
    // and again after it: noalpha true ends as lookForAlpha false. "nopal" works the same way.
    bool noAlpha = !settings.lookForAlpha;
    archive.SerializeKey("noalpha", noAlpha, false);
    settings.lookForAlpha = !noAlpha;
    bool noPalette = !settings.palletize;
    archive.SerializeKey("nopal", noPalette, false);
    settings.palletize = !noPalette;

    settings.a4r4g4b4 = archive.SerializeFlag("a4r4g4b4", settings.a4r4g4b4);
    settings.a8r8g8b8 = archive.SerializeFlag("a8r8g8b8", settings.a8r8g8b8);
    settings.grayscale = archive.SerializeFlag("grayscale", settings.grayscale);
    settings.purgeBits = archive.SerializeFlag("nobits", settings.purgeBits);
    settings.minSubdivide = archive.SerializeFlag("minsubdivide", settings.minSubdivide);

    int anim = settings.anim.kind;
    SerializeEnumAttrib(archive, "anim", kAnimNames, anim);
    settings.anim.kind = anim;
    archive.SerializeKey("framedelay", settings.anim.frameDelay, 100);
    return true;
}

bool ImageRes::Load(ResLoadContext& context)
{
    flags |= FlagLoaded;
    if (context.map != nullptr) {
        if (!id.empty()) {
            image = context.map->GetImage(id.c_str());
            if (image)
                return true;
        }
        // A reference is final: "!ref:logo" asks the map for "logo", and a miss ends the load
        // instead of being tried as a file name.
        if (StartsWithNoCase(path, kRefPrefix)) {
            image = context.map->GetImage(path.c_str() + kRefPrefix.size());
            return image != nullptr;
        }
    }
    const std::string full = Normalize(path, context.baseDir);
    Fw::ImagePtr loaded;
    if (Velk::ImageFileFactory* files = Velk::ImageFileFactory::Instance())
        files->GetImage(loaded, full, nullptr);
    if (!loaded) {
        loaded = settings.ReadNewImage(full);
        if (!loaded)
            loaded = settings.ReadNewImage(path);
        if (!loaded) {
            // Reported as missing when neither spelling exists; a file that is present but could
            // not be read fails without this report.
            if (!ImageLib::ImageFileExists(full) && !ImageLib::ImageFileExists(path))
                ImageLib::ReportMissing(full);
            return false;
        }
    }
    settings.ApplyTo(*loaded);
    image = loaded;
    return true;
}

bool FontRes::Serialize(IOArchive& archive)
{
    if (!BaseRes::Serialize(archive))
        return false;
    archive.SerializeKey("image", imagePath, std::string());
    archive.SerializeKey("tags", tags, std::string());
    utf8 = archive.SerializeFlag("utf", utf8);
    // For "!sys:Sans" the record keeps the path "Sans" and sets systemFont, which Load branches on
    // afterwards. Size and styles are read just in this case; a bitmap font keeps their defaults.
    if (StartsWithNoCase(path, kSysPrefix)) {
        systemFont = true;
        path.erase(0, kSysPrefix.size());
        archive.SerializeKey("size", pointSize, 14);
        bold = archive.SerializeFlag("bold", bold);
        italic = archive.SerializeFlag("italic", italic);
        shadow = archive.SerializeFlag("shadow", shadow);
        underline = archive.SerializeFlag("underline", underline);
    }
    return true;
}

bool FontRes::Load(ResLoadContext& context)
{
    // A repeated call answers from the first attempt, so a font that failed is not built again.
    if (IsLoaded())
        return font != nullptr;
    flags |= FlagLoaded;
    if (context.map != nullptr && !id.empty()) {
        font = context.map->GetFont(id.c_str());
        if (font)
            return true;
    }
    if (path.empty())
        return false;
    if (systemFont) {
        if (pointSize < 1)
            return false;
        // Character set 0 (the Western one); each style goes to its own place.
        auto* sysFont = new Fw::SysFont(path, pointSize, 0, bold, italic, underline);
        sysFont->mShadow = shadow;
        font = sysFont;
        return true;
    }
    if (path.starts_with(kRefPrefix)) {
        if (context.map == nullptr)
            return false;
        font = context.map->GetFont(path.c_str() + kRefPrefix.size());
        return font != nullptr;
    }
    // The counted pointer owns the new font from the start, so the early return below releases it
    // when the descriptor did not load.
    boost::intrusive_ptr<Fw::ImageFont> imageFont = new Fw::ImageFont(Normalize(path, context.baseDir), utf8);
    if (!imageFont->GetFontData() || !imageFont->GetFontData()->mLoaded)
        return false;
    if (!tags.empty()) {
        static bool tagsSite = false;
        Tesk::ReportContentAssert("!\"RTNEVER\"", &tagsSite, "..\\velk\\_tesk\\VfsResIO.Font", __LINE__, "");
    }
    font = imageFont;
    return true;
}

bool SoundRes::Serialize(IOArchive& archive)
{
    if (!BaseRes::Serialize(archive))
        return false;
    archive.SerializeKey("pan", pan, 0);
    archive.SerializeKey("volume", volume, -1.0f);
    return true;
}

bool SoundRes::Load(ResLoadContext& context)
{
    flags |= FlagLoaded;
    // Without a map there is no sound manager to load from, so even a plain file path fails.
    if (context.map == nullptr)
        return false;
    if (!id.empty()) {
        sound = context.map->GetSound(id.c_str());
        if (sound)
            return true;
    }
    if (StartsWithNoCase(path, kRefPrefix)) {
        sound = context.map->GetSound(path.c_str() + kRefPrefix.size());
        return sound != nullptr;
    }
    // Asked through the map, so a resource list passes the request to its parent first, up to a
    // map that answers this id with a raw manager pointer.
    Fw::SoundManager* manager = context.map->GetSoundManager("SoundManager");
    if (manager == nullptr)
        return false;
    Fw::SoundSourcePtr loaded = manager->GetSound(Normalize(path, context.baseDir));
    if (!loaded)
        loaded = manager->GetSound(path);
    if (!loaded)
        return false;
    // Volume 0 is a real setting and is applied, while the default -1 is skipped. Pan has no such
    // spare value: 0 means unset.
    if (volume >= 0)
        loaded->mBaseVolume = volume;
    if (pan != 0)
        loaded->mPan = pan;
    sound = loaded;
    return true;
}

} // namespace VFS

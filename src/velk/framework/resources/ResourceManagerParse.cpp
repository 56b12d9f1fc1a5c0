// Reading the resource manifest: the "ResourceManifest" root, its "Resources" sections and the
// elements "Image", "Sound", "Font" and "SetDefaults".
#include "velk/framework/resources/ResourceManager.h"

#include "velk/core/IntClamp.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/resources/XmlParser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Fw {

namespace {

constexpr const char* kSysFontPrefix = "!sys:";

// Null means the attribute is absent, which an empty value is not. The pointer leads into the
// element's own map, so it holds until that element is changed or destroyed.
const std::string* FindAttribute(const XMLElement& element, const char* name)
{
    const auto found = element.mAttributes.find(name);
    return found == element.mAttributes.end() ? nullptr : &found->second;
}

// Presence alone counts and the value is not looked at: bold="false" still turns bold on.
bool HasAttribute(const XMLElement& element, const char* name)
{
    return element.mAttributes.count(name) != 0;
}

// The value of the leading decimal digits (no sign); 0 when there are none. Digits past what an
// int holds keep the largest int.
int LeadingDigits(const std::string& text)
{
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        // Limiting the value at each digit keeps the product inside a long long however long the
        // text is. "12x3" gives 12; "99999999999" reaches 0x7FFFFFFF at the tenth digit and stays
        // there.
        value = std::min<long long>(value * 10 + (c - '0'), 0x7FFFFFFF);
    }
    return static_cast<int>(value);
}

// A decimal int as "%d" reads it (leading blanks, a sign, digits); false when the text does not
// start with one. A number beyond an int's range keeps the nearer end of the range.
bool ReadDecimal(const std::string& text, int& value)
{
    char* end = nullptr;
    // strtoll stops at the first character that is no digit, so "12pt" reads as 12. When nothing
    // was read, value keeps what the caller put there, and callers rely on that for their
    // defaults.
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str())
        return false;
    value = ClampToInt(number);
    return true;
}

// A hexadecimal number as "%x" reads it (with or without "0x"); false when the text does not start
// with one. A number beyond 32 bits keeps 0xFFFFFFFF.
bool ReadHex(const std::string& text, std::uint32_t& value)
{
    char* end = nullptr;
    const unsigned long long number = std::strtoull(text.c_str(), &end, 16);
    if (end == text.c_str())
        return false;
    value = std::uint32_t(std::min<unsigned long long>(number, 0xFFFFFFFFu));
    return true;
}

// The draw mode of a blend name ("add" 1 .. "mulinvdst" 5, any letter case); 0 for other names.
std::uint8_t BlendMode(const std::string& name)
{
    static const char* const kNames[] = { "add", "addinvsrc", "mul", "mulinvsrc", "mulinvdst" };
    // The place in the table makes the number, so the order must not change: "mul" stands at index
    // 2 and gives 3.
    for (int i = 0; i < 5; ++i) {
        if (EqualNoCase(name, kNames[i]))
            return static_cast<std::uint8_t>(i + 1);
    }
    return 0;
}

} // namespace

// Reads one manifest from start to end under the lock. The parse methods below share the parser in
// mXMLParser, which is dropped after the last Fail so that messages can still name its line and
// file. mHasFailed is not cleared on entry, so a failure from before also gives false.
bool ResourceManager::ParseResourcesFile(const std::string& fileName)
{
    CriticalSectionLock hold(mLock);
    mXMLParser = std::make_unique<XMLParser>();
    if (!mXMLParser->OpenFile(fileName)) {
        // A file that is not there is not being read: the message gets no line or file.
        mXMLParser.reset();
        Fail("Resource file not found: " + fileName);
        return !mHasFailed;
    }
    if (std::find(mManifestFiles.begin(), mManifestFiles.end(), fileName) == mManifestFiles.end())
        mManifestFiles.push_back(fileName);
    if (!ReadManifestTag())
        Fail("Expecting ResourceManifest tag");
    ParseManifestBody();
    // NextElement also returns false at the normal end of the file; HasFailed tells the two apart.
    if (mXMLParser->HasFailed())
        Fail(mXMLParser->GetErrorText());
    mXMLParser.reset();
    return !mHasFailed;
}

// Judges the first start tag and skips what comes before it, such as an "<?xml ...?>" instruction.
bool ResourceManager::ReadManifestTag()
{
    XMLElement element;
    while (mXMLParser->NextElement(element)) {
        if (element.mType == XMLElement::TYPE_START)
            return element.mValue == "ResourceManifest";
    }
    if (mXMLParser->HasFailed())
        Fail(mXMLParser->GetErrorText());
    return false;
}

// ParseSection takes everything up to its own end tag, so this loop sees just the top-level items.
// End tags and processing instructions match no branch and are passed over.
void ResourceManager::ParseManifestBody()
{
    XMLElement element;
    while (!mXMLParser->HasFailed() && mXMLParser->NextElement(element)) {
        if (element.mType == XMLElement::TYPE_START && element.mValue == "Resources") {
            mCurResGroup = element.GetAttribute("id");
            // operator[] makes the group on first use, and two sections with one id fill the same
            // list. Loading uses this member too: call BeginLoadResources after parsing, since it
            // also sets the iterator that belongs to the list.
            mCurResGroupList = &mResGroupMap[mCurResGroup];
            if (mCurResGroup.empty()) {
                Fail("No id specified.");
                return;
            }
            if (!ParseSection())
                return;
        } else if (element.mType == XMLElement::TYPE_START) {
            Fail("Invalid Section '" + element.mValue + "'");
            return;
        } else if (element.mType == XMLElement::TYPE_TEXT) {
            Fail("Element Not Expected '" + element.mValue + "'");
            return;
        }
    }
}

// The elements of a section hold no content, so the next item has to be the end tag. For "<Image
// ... />" the parser supplies one.
bool ResourceManager::ExpectEndTag()
{
    XMLElement element;
    if (!mXMLParser->NextElement(element))
        return false;
    if (element.mType != XMLElement::TYPE_END)
        return Fail("Unexpected element found.");
    return true;
}

// ExpectEndTag takes the end tags of the children, and the parser has already matched end names,
// so the first end tag seen here closes the section itself.
bool ResourceManager::ParseSection()
{
    XMLElement element;
    for (;;) {
        if (!mXMLParser->NextElement(element))
            return false;
        if (element.mType == XMLElement::TYPE_END)
            return true;
        if (element.mType == XMLElement::TYPE_START) {
            bool parsed = false;
            if (element.mValue == "Image")
                parsed = ParseImage(element);
            else if (element.mValue == "Sound")
                parsed = ParseSound(element);
            else if (element.mValue == "Font")
                parsed = ParseFont(element);
            else if (element.mValue == "SetDefaults")
                parsed = ParseSetDefaults(element);
            else if (!ParseExtraElement(element))
                return Fail("Invalid Section '" + element.mValue + "'");
            else
                parsed = true;
            if (!parsed || !ExpectEndTag())
                return false;
        } else if (element.mType == XMLElement::TYPE_TEXT) {
            return Fail("Element Not Expected '" + element.mValue + "'");
        }
    }
}

// Fills in what images, sounds and fonts share and hands the record to the map, which owns it; the
// group list and the caller get a plain pointer. Callers cast it back to the type they passed in.
// On failure the result is null, and a caller must stop there.
ResourceManager::BaseRes* ResourceManager::ParseCommon(
    const XMLElement& element, std::unique_ptr<BaseRes> record, ResMap& map)
{
    const std::string* path = FindAttribute(element, "path");
    if (path == nullptr || path->empty()) {
        Fail("No path specified.");
        return nullptr;
    }
    record->mXMLAttributes = element.mAttributes;
    record->mFromProgram = false;
    // A leading '!' marks a path that takes no default path. With the default "images/", "a.png"
    // becomes "images/a.png", while "!ref:A" stays as written.
    record->mPath = (*path)[0] == '!' ? *path : mDefaultPath + *path;
    if (record->mPath == "!program")
        record->mFromProgram = true;
    if (const std::string* id = FindAttribute(element, "id"))
        record->mId = mDefaultIdPrefix + *id;
    else
        record->mId = mDefaultIdPrefix + GetFileName(record->mPath, true);
    record->mResGroup = mCurResGroup;

    const auto [where, inserted] = map.emplace(record->mId, std::move(record));
    // Ids are unique within one map, so an image and a sound can share one. On a clash the first
    // record stays and the new one is dropped.
    if (!inserted) {
        Fail("Resource already defined.");
        return nullptr;
    }
    BaseRes* registered = where->second.get();
    if (mCurResGroupList != nullptr)
        mCurResGroupList->push_back(registered);
    return registered;
}

bool ResourceManager::ParseImage(const XMLElement& element)
{
    auto* res = static_cast<ImageRes*>(ParseCommon(element, std::make_unique<ImageRes>(), mImageMap));
    if (res == nullptr)
        return false;
    ImageLoadSettings& settings = res->mSettings;
    if (const std::string* alpha = FindAttribute(element, "alphaimage"))
        settings.alphaImage = mDefaultPath + *alpha;
    settings.lookForAlpha = !HasAttribute(element, "noalpha");
    settings.palletize = !HasAttribute(element, "nopal");
    settings.a4r4g4b4 = HasAttribute(element, "a4r4g4b4");
    settings.a8r8g8b8 = HasAttribute(element, "a8r8g8b8");
    settings.grayscale = HasAttribute(element, "grayscale");
    settings.purgeBits = HasAttribute(element, "nobits") || HasAttribute(element, "nobits3d")
        || HasAttribute(element, "nobits2d");
    settings.minSubdivide = HasAttribute(element, "minsubdivide");

    if (const std::string* color = FindAttribute(element, "alphacolor")) {
        std::uint32_t value = 0;
        if (ReadHex(*color, value))
            settings.alphaColor = value;
    }
    if (const std::string* rows = FindAttribute(element, "rows"))
        settings.rows = static_cast<std::uint16_t>(LeadingDigits(*rows));
    if (const std::string* cols = FindAttribute(element, "cols"))
        settings.cols = static_cast<std::uint16_t>(LeadingDigits(*cols));

    const std::string* blend = FindAttribute(element, "blend");
    if (blend == nullptr)
        blend = FindAttribute(element, "drawmode");
    // An unknown name gives 0, the same as no blend at all. The colour flag is then added to that
    // number instead of replacing it.
    settings.drawMode = blend ? BlendMode(*blend) : 0;
    if (const std::string* colorOp = FindAttribute(element, "colorop");
        colorOp && EqualNoCase(*colorOp, "add"))
        settings.drawMode |= Image::DrawModeColorAdd;

    if (const std::string* anim = FindAttribute(element, "anim")) {
        // The index found is stored as the kind, so this order has to match the constants of
        // Image::AnimInfo: "pingpong" gives 2.
        static const char* const kKinds[] = { "none", "once", "pingpong", "loop" };
        int kind = -1;
        for (int i = 0; i < 4; ++i) {
            if (EqualNoCase(*anim, kKinds[i]))
                kind = i;
        }
        if (kind < 0)
            return Fail("Invalid animation type.");
        settings.anim.kind = kind;
        if (kind != Image::AnimInfo::None) {
            // A missing, unreadable, zero or negative framedelay leaves the delay already in the
            // settings.
            int delay = 0;
            if (const std::string* text = FindAttribute(element, "framedelay");
                text && ReadDecimal(*text, delay) && delay > 0)
                settings.anim.frameDelay = delay;
        }
    }
    return true;
}

bool ResourceManager::ParseSound(const XMLElement& element)
{
    auto* res = static_cast<SoundRes*>(ParseCommon(element, std::make_unique<SoundRes>(), mSoundMap));
    if (res == nullptr)
        return false;
    if (const std::string* volume = FindAttribute(element, "volume")) {
        float value = 0;
        if (std::sscanf(volume->c_str(), "%f", &value) == 1)
            res->mVolume = value;
    }
    if (const std::string* pan = FindAttribute(element, "pan"))
        ReadDecimal(*pan, res->mPan);
    return true;
}

bool ResourceManager::ParseFont(const XMLElement& element)
{
    auto* res = static_cast<FontRes*>(ParseCommon(element, std::make_unique<FontRes>(), mFontMap));
    if (res == nullptr)
        return false;
    if (const std::string* image = FindAttribute(element, "image"))
        res->mImagePath = *image;
    if (res->mPath.starts_with(kSysFontPrefix)) {
        res->mSysFont = true;
        // ParseCommon has already made the id, so one taken from the path comes from the uncut
        // path. From here on mSysFont marks the kind, not the prefix.
        res->mPath.erase(0, std::char_traits<char>::length(kSysFontPrefix));
        const std::string* size = FindAttribute(element, "size");
        if (size == nullptr || !ReadDecimal(*size, res->mSize) || res->mSize < 1)
            return Fail("SysFont needs point size");
        res->mBold = HasAttribute(element, "bold");
        res->mItalic = HasAttribute(element, "italic");
        res->mUnderline = HasAttribute(element, "underline");
        res->mShadow = HasAttribute(element, "shadow");
    }
    const std::pair<const char*, int FontRes::*> spacings[] = {
        { "line_spacing", &FontRes::mLineSpacingOffset },
        { "char_spacing", &FontRes::mCharSpacing },
        { "vert_padding", &FontRes::mVertPadding },
        { "vert_offset", &FontRes::mVertOffset },
    };
    // A field whose attribute is absent or unreadable is not written; DoLoadFont passes on just
    // the ones that differ from kNotGiven.
    for (const auto& [name, field] : spacings) {
        if (const std::string* value = FindAttribute(element, name))
            ReadDecimal(*value, res->*field);
    }
    return true;
}

bool ResourceManager::ParseExtraElement(const XMLElement&)
{
    // False makes ParseSection stop with "Invalid Section"; true would make it go on to the end
    // tag.
    return false;
}

bool ResourceManager::ParseSetDefaults(const XMLElement& element)
{
    // The defaults are members and no parse method here resets them, so they hold for the elements
    // that follow, in later sections and files too. The slash is taken off and put back, so
    // "images" and "images/" both give "images/".
    if (const std::string* path = FindAttribute(element, "path"))
        mDefaultPath = RemoveTrailingSlash(*path) + "/";
    if (const std::string* prefix = FindAttribute(element, "idprefix"))
        mDefaultIdPrefix = RemoveTrailingSlash(*prefix);
    return true;
}

} // namespace Fw

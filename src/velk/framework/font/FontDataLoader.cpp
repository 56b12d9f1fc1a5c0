/*
 * Turns the commands of a bitmap font descriptor into the layers, glyph records and kerning pairs
 * of one Fw::FontData. ExecuteCommand picks a handler by the command's first item; the handler
 * checks its parameters, writes into the layer it names and answers a result code. The
 * per-character commands share GetPerCharList, which finds or builds the records that the values
 * go into. Order matters: a layer has to be created before it is named, its image set before its
 * image map, and the encoding chosen before character lists and kerning pairs are read, since
 * codes are decoded at that moment. Records and pairs stay in descriptor order here; FontData
 * sorts them after the load.
 */
#include "velk/framework/font/FontDataLoader.h"

#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Color.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/image/ImageLib.h"

#include <algorithm>
#include <cstdint>
#include <limits>

using Fw::DataElement;
using Fw::FontLayer;
using Fw::GlyphRecord;
using Fw::ListDataElement;
using Fw::SingleDataElement;

namespace {

// The cast is unchecked, so the caller has to know that the element is not a list.
const std::string& TextOf(const DataElement& element)
{
    return static_cast<const SingleDataElement&>(element).mText;
}

// An integer parameter taken from the element's own text (names are not resolved).
bool IntParameter(const DataElement& element, int& value)
{
    // The list test comes first because TextOf may only be used on a single element.
    return !element.IsList() && StringToInt(TextOf(element), value);
}

// The items of a list of exactly count integers.
bool IntTuple(const DataElement& element, std::size_t count, int* values)
{
    // When an item is not an integer, the ones before it are already in values, so callers pass a
    // local array and copy from it only on success.
    if (!element.IsList())
        return false;
    const auto& list = static_cast<const ListDataElement&>(element);
    if (list.Size() != count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!IntParameter(list.At(i), values[i]))
            return false;
    }
    return true;
}

// Takes 64 bits so that a sum of two ints can be tested before it is narrowed.
bool FitsInt16(long long value)
{
    return value >= std::numeric_limits<std::int16_t>::min()
        && value <= std::numeric_limits<std::int16_t>::max();
}

} // namespace

// The font data is held by reference and must outlive the loader. Going through SetUtf8 gives the
// loader and the font data the same starting encoding.
FontDataLoader::FontDataLoader(Fw::FontData& data, std::string path, bool utf8Default)
    : mData(data)
    , mPath(std::move(path))
{
    SetUtf8(utf8Default);
}

void FontDataLoader::ReportError(const std::string& message)
{
    DescParser::ReportError(message);
    mMessages.push_back(message);
}

void FontDataLoader::SetUtf8(bool utf8)
{
    // The loader keeps its own decoder so that a change applies at once to the lists and pairs
    // that follow. Codes already stored in records are not decoded again.
    mUtf8 = utf8;
    mDecoder = utf8 ? &Fw::DecodeUtf8 : &Fw::DecodeSingleByte;
    mData.SetUtf8(utf8);
}

// The command must hold at least its name. Names match without regard to case, and the sizes
// checked by the handlers include the name itself, so a command with two parameters has size 3.
int FontDataLoader::ExecuteCommand(ListDataElement& command)
{
    const std::string& name = TextOf(command.At(0));
    auto is = [&](const char* commandName) { return EqualNoCase(name, commandName); };

    if (is("Encoding"))
        return Encoding(command);
    if (is("SetDefaultPointSize"))
        return SetDefaultPointSize(command);
    if (is("CreateLayer"))
        return CreateLayer(command);
    if (is("CreateLayerFrom"))
        return CreateLayerFrom();
    // The six integer settings differ only in the field they fill, so a pointer to member selects
    // it and one handler serves them.
    if (is("LayerSetPointSize"))
        return SetLayerInt(command, &FontLayer::mPointSize);
    if (is("LayerSetHeight"))
        return SetLayerInt(command, &FontLayer::mHeight);
    if (is("LayerSetAscent"))
        return SetLayerInt(command, &FontLayer::mAscent);
    if (is("LayerSetAscentPadding"))
        return SetLayerInt(command, &FontLayer::mAscentPadding);
    if (is("LayerSetLineSpacingOffset"))
        return SetLayerInt(command, &FontLayer::mLineSpacingOffset);
    if (is("LayerSetSpacing"))
        return SetLayerInt(command, &FontLayer::mSpacing);
    if (is("LayerSetColorMult"))
        return SetLayerColor(command, &FontLayer::mColorMult);
    if (is("LayerSetColorAdd"))
        return SetLayerColor(command, &FontLayer::mColorAdd);
    if (is("LayerPointRange"))
        return LayerPointRange(command);
    if (is("LayerSetImage"))
        return LayerSetImage(command);
    if (is("LayerSetOffset"))
        return LayerSetOffset(command);
    if (is("LayerSetCharWidths"))
        return LayerSetCharWidths(command);
    if (is("LayerSetImageMap"))
        return LayerSetImageMap(command);
    if (is("LayerSetCharOffsets"))
        return LayerSetCharOffsets(command);
    if (is("LayerSetKerningPairs"))
        return LayerSetKerningPairs(command);
    return ResultUnknownCommand;
}

bool FontDataLoader::FindLayer(const DataElement& element, FontLayer*& layer)
{
    if (element.IsList())
        return false;
    // Layers are stored under upper-case names, so converting here makes references to them
    // independent of case.
    layer = mData.FindLayer(ToUpper(TextOf(element)));
    if (!layer) {
        ReportError("Undefined Layer");
        return false;
    }
    return true;
}

int FontDataLoader::FirstCode(const std::string& text) const
{
    int bytes = 0;
    const int code = mDecoder(text.data(), text.size(), bytes);
    // A larger code becomes 0 instead of being cut to 16 bits, which would turn it into another
    // character: 0x1F600 would end up as 0xF600.
    return code > 0xFFFF ? 0 : code;
}

// The pointer handed out in first goes into the layer's vector, so it holds only until the records
// are next resized. For a list of 'A' and 'B' the vector gets three records, A, B and the space,
// and the result is 2, on the first use and on later ones.
int FontDataLoader::GetCharRecords(const DataElement& element, FontLayer& layer, GlyphRecord*& first)
{
    std::vector<GlyphRecord>& records = layer.mGlyphs;
    if (element.IsList()) {
        std::vector<std::string> strings;
        // The strings of an inline list are only checked for form, not used to choose a record. An
        // earlier named list must have created the records, or there is no last one to give.
        if (!ListToStrings(&element, strings) || records.empty())
            return -1;
        first = &records.back();
        return 1;
    }
    // The layer is part of the key because each layer has records of its own: one list used by two
    // layers has to be applied to both.
    const auto key = std::make_pair(static_cast<const FontLayer*>(&layer), ToUpper(TextOf(element)));
    if (mAppliedLists.count(key)) {
        first = records.data();
        return records.empty() ? 0 : int(records.size() - 1);
    }
    std::vector<std::string> strings;
    // A name that does not lead to a list of strings counts as zero characters rather than as a
    // format error, so GetPerCharList then accepts only an empty value list.
    if (!ListToStrings(&element, strings)) {
        first = records.data();
        return 0;
    }
    records.resize(strings.size() + 1);
    for (std::size_t i = 0; i < strings.size(); ++i)
        records[i].code = std::uint16_t(FirstCode(strings[i]));
    // The space sits behind the listed characters and outside the returned count, so values for a
    // named list never reach it; an inline list does.
    records.back().code = ' ';
    mAppliedLists.insert(key);
    first = records.data();
    return int(strings.size());
}

int FontDataLoader::SetLayerInt(const ListDataElement& command, int FontLayer::*field)
{
    if (command.Size() != 3)
        return ResultParameterCount;
    FontLayer* layer = nullptr;
    int value = 0;
    // Both parameters are checked before the field is written, so a bad command leaves the layer
    // unchanged.
    if (!FindLayer(command.At(1), layer) || !IntParameter(command.At(2), value))
        return ResultParameterFormat;
    layer->*field = value;
    return ResultDone;
}

int FontDataLoader::SetLayerColor(const ListDataElement& command, std::array<int, 4> FontLayer::*field)
{
    if (command.Size() != 3)
        return ResultParameterCount;
    FontLayer* layer = nullptr;
    if (!FindLayer(command.At(1), layer))
        return ResultParameterFormat;
    const DataElement* colour = ResolveName(&command.At(2));
    if (colour->IsList()) {
        // Read into a local array first, so a list that is not four integers leaves the layer's
        // colour whole. The command still answers ResultDone in that case.
        int channels[4] = {};
        if (IntTuple(*colour, 4, channels))
            layer->*field = { channels[0], channels[1], channels[2], channels[3] };
        return ResultDone;
    }
    int packed = 0;
    if (!IntParameter(*colour, packed))
        return ResultParameterFormat;
    // The packed form carries alpha in its top byte while the field is ordered r, g, b, a, so
    // 0x80FF0000 becomes { 255, 0, 0, 128 }. The cast keeps the bit pattern when the int is
    // negative.
    const Tesk::Color c(static_cast<std::uint32_t>(packed));
    layer->*field = { c.r, c.g, c.b, c.a };
    return ResultDone;
}

int FontDataLoader::Encoding(const ListDataElement& command)
{
    if (command.Size() != 2)
        return ResultParameterCount;
    if (command.At(1).IsList())
        return ResultParameterFormat;
    // The name is lowered before comparing, so "UTF-8" and "utf-8" choose the same decoder.
    const std::string name = ToLower(TextOf(command.At(1)));
    if (name == "utf8" || name == "utf-8")
        SetUtf8(true);
    else if (name == "asci" || name == "ascii")
        SetUtf8(false);
    else
        return ResultParameterFormat;
    return ResultDone;
}

int FontDataLoader::SetDefaultPointSize(const ListDataElement& command)
{
    if (command.Size() != 2)
        return ResultParameterCount;
    int size = 0;
    if (!IntParameter(command.At(1), size))
        return ResultParameterFormat;
    mData.mDefaultPointSize = size;
    return ResultDone;
}

int FontDataLoader::CreateLayer(const ListDataElement& command)
{
    if (command.Size() != 2)
        return ResultParameterCount;
    if (command.At(1).IsList())
        return ResultParameterFormat;
    const std::string name = ToUpper(TextOf(command.At(1)));
    // A repeated name keeps the existing layer with everything set on it; the message is reported,
    // but the command's result is ResultDone.
    if (mData.FindLayer(name)) {
        ReportError("Layer Already Exists");
        return ResultDone;
    }
    // The font holds three layers; a fourth is refused rather than written past them.
    return mData.AddLayer(name) ? ResultDone : ResultParameterFormat;
}

int FontDataLoader::CreateLayerFrom()
{
    // Static, so one flag is shared by all loads rather than kept per loader.
    static bool siteFlag = false;
    Tesk::ReportContentAssert(
        "false", &siteFlag, "ImageFont.Load", __LINE__, "CreateLayerFrom is not supported (" + mPath + ")");
    return ResultUnknownCommand;
}

int FontDataLoader::LayerPointRange(const ListDataElement& command)
{
    if (command.Size() != 4)
        return ResultParameterCount;
    FontLayer* layer = nullptr;
    int smallest = 0;
    int largest = 0;
    // Both limits are read before either is stored, so the range changes as a pair or not at all.
    // Their order is not checked.
    if (!FindLayer(command.At(1), layer) || !IntParameter(command.At(2), smallest)
        || !IntParameter(command.At(3), largest))
        return ResultParameterFormat;
    layer->mMinPointSize = smallest;
    layer->mMaxPointSize = largest;
    return ResultDone;
}

int FontDataLoader::LayerSetImage(const ListDataElement& command)
{
    if (command.Size() != 3)
        return ResultParameterCount;
    FontLayer* layer = nullptr;
    std::string file;
    if (!FindLayer(command.At(1), layer) || !GetTextParameter(&command.At(2), file))
        return ResultParameterFormat;
    const std::string path = VFS::Normalize(file, GetDirectoryWithSlash(mPath));
    Fw::ImagePtr image;
    if (Velk::ImageFileFactory* factory = Velk::ImageFileFactory::Instance())
        factory->GetImage(image, path, nullptr);
    // The image is also null when there is no factory instance, so that case ends in the same
    // error.
    if (!image) {
        std::string message = "Failed to Load Image \"" + ShownPath(path) + "\"";
        if (std::string file = ImageLib::DamagedImageFile(path); !file.empty()) {
            // The message has to use file before the next statement moves it away.
            message += ": the file is damaged in " + VFS::DamagedIn(file);
            mDamagedFile = std::move(file);
        }
        ReportError(message);
        return ResultFailed;
    }
    // Reached only with a loaded image, so a failed command leaves the layer's earlier image in
    // place.
    layer->mImage = std::move(image);
    return ResultDone;
}

int FontDataLoader::LayerSetOffset(const ListDataElement& command)
{
    if (command.Size() != 3)
        return ResultParameterCount;
    FontLayer* layer = nullptr;
    int offset[2] = {};
    if (!FindLayer(command.At(1), layer))
        return ResultParameterFormat;
    const ListDataElement* list = GetListParameter(&command.At(2));
    // The offset must be exactly two integers; both are stored together once they have been read.
    if (!list || !IntTuple(*list, 2, offset))
        return ResultParameterFormat;
    layer->mOffsetX = offset[0];
    layer->mOffsetY = offset[1];
    return ResultDone;
}

int FontDataLoader::GetPerCharList(const ListDataElement& command, FontLayer*& layer, GlyphRecord*& records,
    int& count, const ListDataElement*& values)
{
    if (command.Size() != 4)
        return ResultParameterCount;
    if (!FindLayer(command.At(1), layer))
        return ResultParameterFormat;
    // This runs before the value list is checked, so a command that then fails may already have
    // built the layer's records and marked the list as applied.
    count = GetCharRecords(command.At(2), *layer, records);
    values = GetListParameter(&command.At(3));
    if (count < 0 || !values)
        return ResultParameterFormat;
    // One value is needed per listed character: two for a list of 'A' and 'B', without one for the
    // extra space, and exactly one for an inline list. Negative counts were turned away above, so
    // the cast is harmless.
    if (values->Size() != std::size_t(count))
        return ResultSizeMismatch;
    return ResultDone;
}

int FontDataLoader::LayerSetCharWidths(const ListDataElement& command)
{
    FontLayer* layer = nullptr;
    GlyphRecord* records = nullptr;
    const ListDataElement* widths = nullptr;
    int count = 0;
    if (const int result = GetPerCharList(command, layer, records, count, widths); result != ResultDone)
        return result;
    // Values are stored as they are read, so an error part of the way through leaves the earlier
    // records changed.
    for (int i = 0; i < count; ++i) {
        int width = 0;
        if (!IntParameter(widths->At(std::size_t(i)), width))
            return ResultParameterFormat;
        records[i].width = std::int16_t(width);
    }
    return ResultDone;
}

int FontDataLoader::LayerSetImageMap(const ListDataElement& command)
{
    FontLayer* layer = nullptr;
    GlyphRecord* records = nullptr;
    const ListDataElement* rects = nullptr;
    int count = 0;
    if (const int result = GetPerCharList(command, layer, records, count, rects); result != ResultDone)
        return result;
    // The rectangles are checked against the image's size, so LayerSetImage has to come first.
    if (!layer->mImage) {
        ReportError("Layer image not set");
        return ResultFailed;
    }
    // With 64-bit operands x + w and y + h cannot overflow, even for the largest ints a descriptor
    // can give.
    const long long imageWidth = layer->mImage->GetWidth();
    const long long imageHeight = layer->mImage->GetHeight();
    for (int i = 0; i < count; ++i) {
        int r[4] = {};
        if (!IntTuple(rects->At(std::size_t(i)), 4, r))
            return ResultParameterFormat;
        // Touching the edge is allowed: in an image 256 wide, x 240 with w 16 passes and w 17
        // fails. As no value may be negative, a sum that fits in 16 bits means both of its parts
        // fit too.
        const long long x = r[0], y = r[1], w = r[2], h = r[3];
        // Rectangles are stored in 16 bits, so they must also fit there; an inverted rectangle
        // would reach outside the image just as one past its edge.
        if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > imageWidth || y + h > imageHeight || !FitsInt16(x + w)
            || !FitsInt16(y + h)) {
            ReportError("Image rectangle out of bounds");
            return ResultFailed;
        }
        records[i].x = std::int16_t(x);
        records[i].y = std::int16_t(y);
        records[i].w = std::int16_t(w);
        records[i].h = std::int16_t(h);
    }
    // Takes the largest h + offsetY, so a glyph 12 high placed at 3 reaches 15. It uses the
    // offsets stored so far; LayerSetCharOffsets does not work it out again. Without the test for
    // an empty list, the starting minimum would be stored as the height.
    if (count > 0) {
        int lowest = std::numeric_limits<int>::min();
        for (int i = 0; i < count; ++i)
            lowest = std::max(lowest, records[i].h + records[i].offsetY);
        layer->mLowestGlyphBottom = lowest;
    }
    return ResultDone;
}

// Needs no image, as offsets may be negative and are not compared with its size.
int FontDataLoader::LayerSetCharOffsets(const ListDataElement& command)
{
    FontLayer* layer = nullptr;
    GlyphRecord* records = nullptr;
    const ListDataElement* offsets = nullptr;
    int count = 0;
    if (const int result = GetPerCharList(command, layer, records, count, offsets); result != ResultDone)
        return result;
    for (int i = 0; i < count; ++i) {
        int offset[2] = {};
        if (!IntTuple(offsets->At(std::size_t(i)), 2, offset))
            return ResultParameterFormat;
        records[i].offsetX = std::int16_t(offset[0]);
        records[i].offsetY = std::int16_t(offset[1]);
    }
    return ResultDone;
}

int FontDataLoader::LayerSetKerningPairs(const ListDataElement& command)
{
    if (command.Size() != 4)
        return ResultParameterCount;
    FontLayer* layer = nullptr;
    if (!FindLayer(command.At(1), layer))
        return ResultParameterFormat;
    const ListDataElement* pairs = GetListParameter(&command.At(2));
    const ListDataElement* offsets = GetListParameter(&command.At(3));
    if (!pairs || !offsets)
        return ResultParameterFormat;
    // Each pair takes the offset at the same position in the second list, so the lists must be
    // equally long.
    if (pairs->Size() != offsets->Size())
        return ResultSizeMismatch;
    std::vector<std::string> texts;
    if (!ListToStrings(pairs, texts))
        return ResultParameterFormat;
    // Collected aside and moved in at the end: an error leaves the layer's earlier pairs alone,
    // and success replaces them instead of adding to them.
    std::vector<Fw::KerningPair> result;
    result.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        int offset = 0;
        if (!IntParameter(offsets->At(i), offset))
            return ResultParameterFormat;
        int bytes = 0;
        // For 'AV' in a single-byte encoding, first is 65 with 1 byte used, rest is "V" and second
        // is 86. Characters after the second are ignored. In UTF-8 the first character may take
        // several bytes, so the byte count decides where the second starts.
        const int first = mDecoder(texts[i].data(), texts[i].size(), bytes);
        const std::string rest = texts[i].substr(std::size_t(std::max(bytes, 0)));
        // Code 0 means the text has no usable first character, so nothing after it is decoded.
        const int second = first == 0 ? 0 : mDecoder(rest.data(), rest.size(), bytes);
        // Glyph codes have 16 bits: a pair naming a character beyond them could never apply.
        if (first > 0xFFFF || second > 0xFFFF)
            continue;
        // KerningPair declares second before first, and the initialiser has to follow that order.
        result.push_back({ std::uint16_t(second), std::uint16_t(first), offset });
    }
    layer->mKerningPairs = std::move(result);
    return ResultDone;
}

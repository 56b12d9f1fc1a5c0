/*
 * Holds a font's layers with their glyph and kerning tables, and the decoder for its texts.
 * LoadFromFile runs a FontDataLoader on this object and, if that succeeds, PrepareLayers selects
 * the decoder and sorts each layer's tables. FindGlyph and KerningOffset are binary searches, so
 * they give right answers only after that sorting, and changing the tables later calls for
 * PrepareLookups again.
 */
#include "velk/framework/font/FontData.h"

#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/framework/font/FontDataLoader.h"

#include <algorithm>
#include <utf8.h>

namespace Fw {

int DecodeSingleByte(const char* text, std::size_t available, int& byteCount)
{
    if (available == 0) {
        byteCount = 0;
        return 0;
    }
    byteCount = 1;
    return static_cast<unsigned char>(text[0]);
}

int DecodeUtf8(const char* text, std::size_t available, int& byteCount)
{
    if (available == 0) {
        byteCount = 0;
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        byteCount = 1;
        return lead;
    }
    const char* it = text;
    // A UTF-8 sequence has at most four bytes. One cut off by the end of the text fails validation
    // like any other malformed one.
    const char* end = text + std::min<std::size_t>(available, 4);
    std::uint32_t codePoint = 0;
    if (utf8::internal::validate_next(it, end, codePoint) != utf8::internal::UTF8_OK) {
        // Code 0 is what ends a text, so measuring stops at the first malformed byte.
        byteCount = 1;
        return 0;
    }
    // Validation moved the iterator behind the sequence: the bytes C3 A9 give code 0xE9 and a
    // count of 2.
    byteCount = int(it - text);
    return int(codePoint);
}

FontLayer::FontLayer(FontData* owner, std::string name)
    : mName(std::move(name))
    , mOwner(owner)
{
}

const GlyphRecord& FontLayer::EmptyGlyph()
{
    static const GlyphRecord empty;
    return empty;
}

void FontLayer::PrepareLookups()
{
    // Stable, so among records with the same code the one added first stays in front, and that is
    // the one lower_bound finds.
    std::stable_sort(mGlyphs.begin(), mGlyphs.end(),
        [](const GlyphRecord& a, const GlyphRecord& b) { return a.code < b.code; });
    std::sort(mKerningPairs.begin(), mKerningPairs.end(),
        [](const KerningPair& a, const KerningPair& b) { return a.Key() < b.Key(); });
    for (GlyphRecord& glyph : mGlyphs) {
        glyph.kerningCount = 0;
        glyph.kerningStart = 0;
    }
    // Walks the sorted pairs in runs that share a first character and notes each run in that
    // character's glyph. With first codes 65, 65, 86, glyph 65 gets start 0 and count 2, and glyph
    // 86 gets start 2 and count 1. This relies on Key keeping pairs with the same first character
    // together.
    std::size_t start = 0;
    while (start < mKerningPairs.size()) {
        const std::uint16_t first = mKerningPairs[start].first;
        std::size_t end = start + 1;
        while (end < mKerningPairs.size() && mKerningPairs[end].first == first)
            ++end;
        auto glyph = std::lower_bound(mGlyphs.begin(), mGlyphs.end(), first,
            [](const GlyphRecord& record, std::uint16_t code) { return record.code < code; });
        // A run's place and length must fit the records' 16-bit fields; runs beyond them are
        // left without kerning.
        if (glyph != mGlyphs.end() && glyph->code == first && start <= 0xFFFF && end - start <= 0xFFFF) {
            glyph->kerningCount = std::uint16_t(end - start);
            glyph->kerningStart = std::uint16_t(start);
        }
        start = end;
    }
}

const GlyphRecord& FontLayer::FindGlyph(int code) const
{
    // Glyph codes are 16-bit, so a code point above 0xFFFF, which DecodeUtf8 can return, gets the
    // empty glyph. Callers always receive a valid reference.
    if (code < 0 || code > 0xFFFF)
        return EmptyGlyph();
    auto glyph = std::lower_bound(mGlyphs.begin(), mGlyphs.end(), code,
        [](const GlyphRecord& record, int c) { return int(record.code) < c; });
    if (glyph == mGlyphs.end() || glyph->code != code)
        return EmptyGlyph();
    return *glyph;
}

// Takes the second character before the first one's glyph. The search covers just the run recorded
// in that glyph, and a pair that is not listed gives 0.
int FontLayer::KerningOffset(int second, const GlyphRecord& first) const
{
    if (first.kerningCount == 0 || second < 0 || second > 0xFFFF)
        return 0;
    // Both ends are clamped to the table, so a recorded run can never lead outside it.
    const std::size_t begin = std::min<std::size_t>(first.kerningStart, mKerningPairs.size());
    const std::size_t end = std::min<std::size_t>(begin + first.kerningCount, mKerningPairs.size());
    const KerningPair key { std::uint16_t(second), first.code, 0 };
    auto pair = std::lower_bound(mKerningPairs.begin() + std::ptrdiff_t(begin),
        mKerningPairs.begin() + std::ptrdiff_t(end), key,
        [](const KerningPair& a, const KerningPair& b) { return a.Key() < b.Key(); });
    if (pair == mKerningPairs.begin() + std::ptrdiff_t(end) || pair->Key() != key.Key())
        return 0;
    return pair->offset;
}

bool FontData::LoadFromFile(const std::string& path, bool utf8Default)
{
    // A font loads once; a further call returns false and changes nothing. After a failed load
    // mLoaded is still false, so another call does parse again.
    if (mLoaded)
        return false;
    mPath = path;
    FontDataLoader loader(*this, path, utf8Default);
    mLoaded = loader.ParseFile(path);
    if (mLoaded) {
        PrepareLayers();
        return true;
    }
    // Several messages are joined into one line, as in "A; B". No message at all is treated as the
    // file being unreadable, and that report carries no line number.
    std::string reason;
    for (const std::string& message : loader.GetMessages())
        reason += (reason.empty() ? "" : "; ") + message;
    // A file lost to a damaged pack is reported as that pack's damage.
    if (reason.empty()) {
        if (!VFS::ReportDamagedFile(path, "Font descriptor '" + path + "': ", ""))
            Tesk::LogContentError("Font descriptor '" + path + "' cannot be read");
        return false;
    }
    const std::string text
        = "Font descriptor '" + path + "', line " + std::to_string(loader.GetCommandLine()) + ": " + reason;
    // The general content error is logged only when the failure was not put down to a damaged
    // file.
    if (loader.GetDamagedFile().empty() || !VFS::ReportDamage(loader.GetDamagedFile(), text))
        Tesk::LogContentError(text);
    return false;
}

void FontData::PrepareLayers()
{
    SetUtf8(mUtf8);
    for (int i = 0; i < mLayerCount; ++i)
        mLayers[std::size_t(i)]->PrepareLookups();
}

void FontData::SetUtf8(bool utf8)
{
    // The flag and the decoder pointer have to change together, which is why both are set here.
    mUtf8 = utf8;
    mDecoder = utf8 ? &DecodeUtf8 : &DecodeSingleByte;
}

// Returns null once kMaxLayers is reached. Names are not checked for duplicates; FindLayer returns
// the earliest match.
FontLayer* FontData::AddLayer(const std::string& upperName)
{
    if (mLayerCount >= kMaxLayers)
        return nullptr;
    mLayers[std::size_t(mLayerCount)] = new FontLayer(this, upperName);
    return mLayers[std::size_t(mLayerCount++)].get();
}

// Compares exactly, so the caller must pass the name in upper case, as it was given to AddLayer.
FontLayer* FontData::FindLayer(const std::string& upperName) const
{
    for (int i = 0; i < mLayerCount; ++i) {
        if (mLayers[std::size_t(i)]->mName == upperName)
            return mLayers[std::size_t(i)].get();
    }
    return nullptr;
}

} // namespace Fw

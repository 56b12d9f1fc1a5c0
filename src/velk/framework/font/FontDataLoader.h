#pragma once

#include "velk/framework/font/DescParser.h"
#include "velk/framework/font/FontData.h"

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Executes the commands of a bitmap font descriptor into a Fw::FontData, for one load:
//
//   Encoding utf8|utf-8|asci|ascii          SetDefaultPointSize n       CreateLayer NAME
//   LayerSetImage NAME file                 LayerSetOffset NAME (x y)
//   LayerSetPointSize|Height|Ascent|AscentPadding|LineSpacingOffset|Spacing NAME n
//   LayerSetColorMult|ColorAdd NAME (r g b a) | 0xAARRGGBB          LayerPointRange NAME min max
//   LayerSetCharWidths NAME chars (w ...)   LayerSetImageMap NAME chars ((x y w h) ...)
//   LayerSetCharOffsets NAME chars ((x y) ...)   LayerSetKerningPairs NAME ('AV' ...) (offset ...)
//
// `chars` is normally the name of a definition holding a list of one-character strings: the first
// time a layer meets that name its glyph records are rebuilt from the list, plus one extra record
// for the space; later commands with the same name reuse them. Given inline as a list, it stands
// for the layer's last record (the extra space). Image files are relative to the descriptor.
class FontDataLoader : public Fw::DescParser {
public:
    FontDataLoader(Fw::FontData& data, std::string path, bool utf8Default);

    int ExecuteCommand(Fw::ListDataElement& command) override;
    // Keeps the message as the error text and in the list of the load's messages, which the font
    // data writes to the log when the load fails.
    void ReportError(const std::string& message) override;

    // The layer the element names (upper-cased); false for a list, and false with "Undefined
    // Layer" for an unknown name.
    bool FindLayer(const Fw::DataElement& element, Fw::FontLayer*& layer);
    // The records a character-list parameter stands for: first receives the first of them and
    // the result is their count; -1 when the parameter has the wrong form.
    int GetCharRecords(const Fw::DataElement& element, Fw::FontLayer& layer, Fw::GlyphRecord*& first);
    // The common start of the per-character layer commands (layer, character list, list of one value
    // per character): fills layer, records, count and values and answers ResultDone, or the error
    // result of the first check that fails.
    int GetPerCharList(const Fw::ListDataElement& command, Fw::FontLayer*& layer, Fw::GlyphRecord*& records,
        int& count, const Fw::ListDataElement*& values);
    // Layer command with one integer parameter stored in field.
    int SetLayerInt(const Fw::ListDataElement& command, int Fw::FontLayer::*field);
    // Layer command with one colour parameter stored in field.
    int SetLayerColor(const Fw::ListDataElement& command, std::array<int, 4> Fw::FontLayer::*field);
    // Sets the decoding of the loader and of the font data.
    void SetUtf8(bool utf8);

    const std::vector<std::string>& GetMessages() const { return mMessages; }
    // A picture the load could not read because its pack is damaged, or empty.
    const std::string& GetDamagedFile() const { return mDamagedFile; }

private:
    int Encoding(const Fw::ListDataElement& command);
    int SetDefaultPointSize(const Fw::ListDataElement& command);
    int CreateLayer(const Fw::ListDataElement& command);
    int CreateLayerFrom();
    int LayerPointRange(const Fw::ListDataElement& command);
    int LayerSetImage(const Fw::ListDataElement& command);
    int LayerSetOffset(const Fw::ListDataElement& command);
    int LayerSetCharWidths(const Fw::ListDataElement& command);
    int LayerSetImageMap(const Fw::ListDataElement& command);
    int LayerSetCharOffsets(const Fw::ListDataElement& command);
    int LayerSetKerningPairs(const Fw::ListDataElement& command);

    // The code of the first character of text under the current decoding; 0 when it has none
    // or when it lies beyond the 16 bits of glyph codes.
    int FirstCode(const std::string& text) const;

    Fw::FontData& mData;
    std::string mPath;
    bool mUtf8 = false;
    Fw::CharDecoder mDecoder = &Fw::DecodeSingleByte;
    std::set<std::pair<const Fw::FontLayer*, std::string>> mAppliedLists; // (layer, upper-case name)
    std::vector<std::string> mMessages;
    std::string mDamagedFile;
};

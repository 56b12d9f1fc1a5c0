// Word-wrapping colour-coded text: 100 KB of paragraphs with colour escapes, wrapped at 400 pixels
// (BM_WrapParagraphs; argument 1 also justifies), against measuring the same text once without
// wrapping (BM_MeasureColoredText). Goal: BM_WrapParagraphs under 3 x BM_MeasureColoredText.

#include "game/Dialogues/ColoredText.h"
#include "game/Dialogues/TextWrapping.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/font/FontData.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A proportional font of fixed widths (5 to 12 pixels by character) that reads UTF-8 and draws
// nothing: the cost measured is the text handling, not a glyph lookup.
class BenchFont : public Fw::Font {
public:
    Fw::FontPtr Duplicate() const override { return new BenchFont(*this); }
    int CharWidthAfter(int c, int) override { return c == ' ' ? 4 : 5 + c % 8; }
    int DecodeChar(const char* text, std::size_t available, int& byteCount) override
    {
        return Fw::DecodeUtf8(text, available, byteCount);
    }
    int DrawString(Velk::RenderInterface&, const char*, int, int, int, int*) override { return 0; }
};

// About 100 KB: paragraphs of 40 to 120 words, a colour escape around every ninth word, some
// words with accented letters.
std::string ColouredText()
{
    const char* const words[] = { "lamp", "keeper", "clock", "brass", "lighthouse", "ferry", "caf\xC3\xA9",
        "stopped", "the", "of", "at", "minutes", "turning", "again", "sea", "night", "\xC3\xA9t\xC3\xA9" };
    std::string text;
    std::uint32_t state = 7;
    int inParagraph = 0;
    int paragraphLength = 60;
    while (text.size() < 100 * 1024) {
        state = state * 1664525u + 1013904223u;
        const char* word = words[(state >> 16) % std::size(words)];
        if ((state >> 8) % 9 == 0) {
            text += std::string("^F7C948^") + word + "^oldclr^";
        } else {
            text += word;
        }
        if (++inParagraph == paragraphLength) {
            text += '\n';
            inParagraph = 0;
            paragraphLength = 40 + int((state >> 20) % 81);
        } else {
            text += ' ';
        }
    }
    return text;
}

void BM_MeasureColoredText(benchmark::State& state)
{
    BenchFont font;
    const std::string text = ColouredText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeasureColoredText(&font, text));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_MeasureColoredText)->Unit(benchmark::kMicrosecond);

void BM_WrapParagraphs(benchmark::State& state)
{
    BenchFont font;
    const std::string text = ColouredText();
    const std::vector<std::vector<std::string>> words
        = SplitParagraphsIntoWords(SplitColoredText(text, "\n", false, false), " ", true);
    const bool justify = state.range(0) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WrapParagraphs(words, &font, 400, justify));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_WrapParagraphs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

#include "game/Dialogues/TextWrapping.h"

#include "game/Dialogues/ColoredText.h"
#include "velk/framework/font/Font.h"

#include <algorithm>
#include <string_view>

namespace {

// The byte length of the UTF-8 sequence that lead starts (1 for a byte that starts none).
std::size_t Utf8SequenceLength(unsigned char lead)
{
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The state of one WrapParagraphs call: the finished lines and the line being filled.
class Wrapper {
public:
    Wrapper(Fw::Font& font, int maxWidth)
        : mFont(font)
        , mMaxWidth(maxWidth)
    {
    }

    void AddWord(const std::string& word)
    {
        const int w = MeasureColoredText(&mFont, word);
        if (w >= mMaxWidth) {
            if (mLineWidth != 0) {
                mFresh = Flush();
            }
            CutWord(word);
        } else if (w + mLineWidth + 1 >= mMaxWidth) {
            mFresh = Flush();
            mLine.append(word);
            mLine += ' ';
            mLineWidth = w + 1;
        } else {
            if (!mFresh) {
                mLine += ' ';
                ++mLineWidth;
            }
            mLine += word;
            mLineWidth += w;
            mFresh = false;
        }
    }

    void EndParagraph(bool hadWords)
    {
        if (!hadWords) {
            mLine = "\n";
            mLineWidth = 0;
        }
        mFresh = Flush();
    }

    // The finished lines, the last one without its newline byte.
    std::vector<std::string>& Finish()
    {
        if (!mLines.empty() && !mLines.back().empty() && mLines.back().back() == '\n') {
            mLines.back().pop_back();
        }
        return mLines;
    }

    int Widest() const { return mWidest; }

private:
    bool Flush()
    {
        if (mLine.empty()) {
            return false;
        }
        mWidest = std::max(mWidest, mLineWidth);
        if (mLine != "\n") {
            mLine += '\n';
        }
        const std::size_t capacity = mLine.capacity();
        mLines.push_back(std::move(mLine));
        mLine.clear();
        mLine.reserve(capacity); // the next line is likely as long
        mLineWidth = 0;
        return true;
    }

    // Ends the line with bytes [from, to) of word, width wide. The line may already hold
    // zero-width text (a colour escape on its own): it stays in front.
    void EndChunk(const std::string& word, std::size_t from, std::size_t to, int width)
    {
        mLine.append(word, from, to - from);
        mLineWidth = width;
        mFresh = Flush();
    }

    // The width of the character at p after previous, and its bytes. A UTF-8 sequence stays one
    // character even for a font that reads single bytes.
    int CharAt(const std::string& word, std::size_t p, int& previous, std::size_t& bytes)
    {
        const std::size_t expected = Utf8SequenceLength(static_cast<unsigned char>(word[p]));
        int width = 0;
        bytes = 0;
        do {
            int count = 0;
            int c = 0;
            width
                += mFont.NextCharWidth(word.data() + p + bytes, word.size() - p - bytes, previous, count, c);
            if (c != 0) {
                previous = c;
            }
            bytes += static_cast<std::size_t>(std::max(count, 1));
        } while (bytes < expected && p + bytes < word.size()
            && (static_cast<unsigned char>(word[p + bytes]) & 0xC0) == 0x80);
        return width;
    }

    // A word too wide for a line, cut into lines of as many characters as fit. A character wider
    // than a line rides along with its neighbours uncounted.
    void CutWord(const std::string& word)
    {
        std::size_t start = 0;
        int chunk = 0;
        int previous = 0;
        bool cut = false;
        std::size_t p = 0;
        while (p < word.size()) {
            std::size_t bytes = 2;
            int width = 0;
            if (word[p] == '^' && p + 1 < word.size() && word[p + 1] == '^') {
                width = mFont.CharWidthAfter('^', previous);
                previous = '^';
            } else if (StartsColorEscape(word, p)) {
                p += 8;
                continue;
            } else {
                width = CharAt(word, p, previous, bytes);
            }
            if (width <= mMaxWidth) {
                const int s = chunk + width;
                if (s < mMaxWidth) {
                    chunk = s;
                } else if (s == mMaxWidth) {
                    EndChunk(word, start, p + bytes, s);
                    start = p + bytes;
                    chunk = 0;
                    cut = true;
                } else {
                    EndChunk(word, start, p, chunk);
                    start = p;
                    chunk = width;
                    cut = true;
                }
            }
            p += bytes;
        }
        if (start >= word.size()) {
            return;
        }
        if (chunk == 0 && cut) {
            // Only zero-width bytes are left (an escape that ends the word's colour): they close
            // the word's last line rather than open an empty-looking one.
            std::string& line = mLines.back();
            line.insert(line.size() - 1, word, start, std::string::npos);
            return;
        }
        EndChunk(word, start, word.size(), chunk);
    }

    Fw::Font& mFont;
    const int mMaxWidth;
    std::vector<std::string> mLines;
    std::string mLine;
    int mLineWidth = 0;
    int mWidest = 0;
    bool mFresh = true;
};

// Each paragraph on one line, its words one space apart.
std::string JoinUnwrapped(const std::vector<std::vector<std::string>>& paragraphs)
{
    std::string text;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) {
            text += '\n';
        }
        for (std::size_t j = 0; j < paragraphs[i].size(); ++j) {
            if (j > 0) {
                text += ' ';
            }
            text += paragraphs[i][j];
        }
    }
    return text;
}

// Appends the line to text with spaces added to its gaps until it is targetWidth wide. Adding a
// space to a run of spaces widens the line by step, the width of a space after a space, so the
// count is known up front. gaps is scratch space kept across lines.
void AppendStretched(std::string& text, const std::string& line, Fw::Font& font, int targetWidth, int step,
    std::vector<std::size_t>& gaps)
{
    const bool newline = !line.empty() && line.back() == '\n';
    const std::string_view body(line.data(), line.size() - (newline ? 1 : 0));
    const int width = step > 0 ? MeasureColoredText(&font, body) : targetWidth;
    gaps.clear(); // where each run of spaces starts; escapes are skipped whole
    bool inGap = false;
    for (std::size_t i = 0; width < targetWidth && i < body.size(); ++i) {
        if (StartsColorEscape(body, i)) {
            i += 7;
            inGap = false;
        } else if (body[i] == ' ') {
            if (!inGap) {
                gaps.push_back(i);
            }
            inGap = true;
        } else {
            if (body[i] == '^' && i + 1 < body.size() && body[i + 1] == '^') {
                ++i; // a caret pair is one character
            }
            inGap = false;
        }
    }
    if (gaps.empty()) {
        text += line;
        return;
    }
    const std::size_t needed = static_cast<std::size_t>((targetWidth - width + step - 1) / step);
    std::size_t from = 0;
    for (std::size_t g = 0; g < gaps.size(); ++g) {
        text.append(body, from, gaps[g] - from);
        text.append(needed / gaps.size() + (g < needed % gaps.size() ? 1 : 0), ' ');
        from = gaps[g];
    }
    text.append(body, from, std::string_view::npos);
    if (newline) {
        text += '\n';
    }
}

} // namespace

std::string WrapParagraphs(
    const std::vector<std::vector<std::string>>& paragraphs, Fw::Font* font, int maxWidth, bool justify)
{
    if (font == nullptr || maxWidth <= 0) {
        return JoinUnwrapped(paragraphs);
    }
    Wrapper wrapper(*font, maxWidth);
    for (const std::vector<std::string>& words : paragraphs) {
        for (const std::string& word : words) {
            wrapper.AddWord(word);
        }
        wrapper.EndParagraph(!words.empty());
    }
    const int widest = wrapper.Widest();
    return JoinWrappedLines(wrapper.Finish(), font, justify ? widest : 0);
}

std::string JoinWrappedLines(const std::vector<std::string>& lines, Fw::Font* font, int targetWidth)
{
    std::size_t size = 0;
    for (const std::string& line : lines) {
        size += line.size();
    }
    std::string text;
    text.reserve(size + size / 4);
    const bool stretch = font != nullptr && targetWidth > 0;
    const int step = stretch ? font->StringWidth("  ", 2, 0) - font->StringWidth(" ", 1, 0) : 0;
    std::vector<std::size_t> gaps;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (stretch && i + 1 < lines.size() && lines[i + 1] != "\n") {
            AppendStretched(text, lines[i], *font, targetWidth, step, gaps);
        } else {
            text += lines[i];
        }
    }
    return text;
}

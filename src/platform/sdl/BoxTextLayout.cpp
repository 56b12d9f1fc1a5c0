#include "platform/sdl/BoxTextLayout.h"

#include <algorithm>
#include <vector>

namespace Plat {
namespace {

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The end of the character that starts at i.
std::size_t NextCharacter(std::string_view text, std::size_t i)
{
    ++i;
    while (i < text.size() && IsContinuationByte(text[i]))
        ++i;
    return i;
}

// The length of the longest start of line, ending before a run of blanks, that fits; 0 when the
// first word alone is too wide. Blanks the line starts with never end it.
std::size_t FitAtBlank(std::string_view line, int maxWidth, const BoxTextWidth& width)
{
    std::size_t best = 0;
    const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
    for (std::size_t i = indent; i < line.size(); ++i) {
        if (line[i] != ' ' || line[i - 1] == ' ')
            continue;
        if (width(line.substr(0, i)) > maxWidth)
            break;
        best = i;
    }
    return best;
}

// The length of the longest start of line that fits, cut inside its first word: after the last
// path separator that fits, unless that would leave less than half of what fits; else after the last
// character that fits. At least one character.
std::size_t FitInWord(std::string_view line, int maxWidth, const BoxTextWidth& width)
{
    std::size_t fits = 0;
    std::size_t afterSeparator = 0;
    while (fits < line.size()) {
        const std::size_t end = NextCharacter(line, fits);
        if (fits > 0 && width(line.substr(0, end)) > maxWidth)
            break;
        if (line[fits] == '/' || line[fits] == '\\')
            afterSeparator = end;
        fits = end;
    }
    return afterSeparator * 2 > fits ? afterSeparator : fits;
}

void WrapLine(std::string_view line, int maxWidth, const BoxTextWidth& width, std::string& out)
{
    while (width(line) > maxWidth) {
        std::size_t cut = FitAtBlank(line, maxWidth, width);
        std::size_t next = 0;
        if (cut > 0) {
            next = std::min(line.find_first_not_of(' ', cut), line.size());
        } else {
            cut = FitInWord(line, maxWidth, width);
            next = cut;
        }
        out.append(line.substr(0, cut));
        if (next == line.size())
            return;
        out += '\n';
        line.remove_prefix(next);
    }
    out.append(line);
}

} // namespace

std::string WrapBoxText(std::string_view text, int maxWidth, const BoxTextWidth& width)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (;;) {
        const std::size_t end = text.find('\n');
        WrapLine(text.substr(0, end), maxWidth, width, out);
        if (end == std::string_view::npos)
            return out;
        out += '\n';
        text.remove_prefix(end + 1);
    }
}

std::string KeepBoxLines(std::string_view text, int maxLines)
{
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    const std::size_t keep = static_cast<std::size_t>(std::max(maxLines, 3));
    if (lines.size() <= keep)
        return std::string(text);
    const std::size_t tail = (keep - 1) / 2;
    const std::size_t head = keep - 1 - tail;
    std::string out;
    for (std::size_t i = 0; i < head; ++i)
        out.append(lines[i]).append("\n");
    out += "...";
    for (std::size_t i = lines.size() - tail; i < lines.size(); ++i)
        out.append("\n").append(lines[i]);
    return out;
}

} // namespace Plat

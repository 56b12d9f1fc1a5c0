#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Plat {

// The width in pixels of a piece of a box's text, drawn in the box's font.
using BoxTextWidth = std::function<int(std::string_view)>;

// Breaks every line of text that is wider than maxWidth into lines that fit; the line breaks of the
// text stay. A line breaks at a run of blanks, which the break takes; a word wider than a line
// breaks after the last path separator ('/' or '\') that fits, else after the last character that
// fits, never inside a UTF-8 sequence and never before the word's first character. The blanks a
// line starts with (an indent) stay.
std::string WrapBoxText(std::string_view text, int maxWidth, const BoxTextWidth& width);

// The text cut down to at most maxLines lines (at least 3): the lines in the middle give way to one
// line "...", so that the beginning and the end (where a box asks its question) stay readable.
std::string KeepBoxLines(std::string_view text, int maxLines);

} // namespace Plat

#pragma once

#include <cstdint>
#include <string>

namespace VFS {

// The most bytes one content file may hold: an XML file, a string table, a script, a picture, a
// sound, music or a video. Readers hold a file whole in memory, and parsing one costs several times
// its size, so a larger file is refused before it is read (an archive entry by the size its
// directory states, and by what it inflates to, whatever that size said), as a content error.
// Every reader of content keeps to it: the mount manager and the stdio member of the file layer
// refuse such files, and readers of streams from elsewhere stop reading at it.
inline constexpr std::uint64_t kMaxContentFileBytes = std::uint64_t { 64 } << 20;

// The content error for a file over the limit: "<file> holds <size> bytes, more than ...: it is not
// read". file names it as the player should find it (quoted, with its pack); size 0 stands for a
// size that is not known, only that it is more.
std::string TooLargeText(const std::string& file, std::uint64_t size);

} // namespace VFS

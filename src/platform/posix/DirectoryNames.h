#pragma once

#include <string>

namespace Plat {

// The entry of the directory `dir` (empty: the working directory) whose name equals `name` in any
// ASCII case, the first one in the directory's own order; empty when there is none or the
// directory cannot be read.
//
// A directory's names are read once and kept while it stays as it was read: the same directory
// (device and inode) with the same modification and change times. So the many lookups of names
// that are not there (a picture's variants, its alpha images) cost one stat each, not a read of
// the whole directory. The names of a directory changed less than a second before they are
// read are not kept: a change within the same tick of the file system's clock would leave its
// times as they were. Safe to call from several threads.
std::string FindNameNoCase(const std::string& dir, const std::string& name);

} // namespace Plat

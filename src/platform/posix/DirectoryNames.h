#pragma once

#include <optional>
#include <string>

namespace Plat {

// The name under which the directory `dir` (empty: the working directory, "/": the root) holds
// an entry called `name`: `name` itself when the directory holds it, else the first entry in the
// directory's own order whose name equals it in any ASCII case; empty when there is none; none at
// all when the directory cannot be read.
//
// A directory's names are read once and kept while it stays as it was read: the same directory
// (device and inode) with the same modification and change times. So the many lookups of names
// that are not there (a picture's variants, its alpha images) cost one stat each, not a read of
// the whole directory. The names of a directory changed less than a second before they are
// read are not kept: a change within the same tick of the file system's clock would leave its
// times as they were. Safe to call from several threads.
std::optional<std::string> EntryName(const std::string& dir, const std::string& name);

} // namespace Plat

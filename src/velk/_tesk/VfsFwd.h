#pragma once

#include <iosfwd>
#include <memory>

// Stream handles of the file system. An empty pointer means the file could not be opened; the
// holder decides how long a stream lives.
namespace VFS {

class MP;
class IOArchive;

using IStreamPtr = std::shared_ptr<std::istream>;
using OStreamPtr = std::shared_ptr<std::ostream>;

} // namespace VFS

#pragma once

#include <filesystem>
#include <string>

namespace TestSupport {

// A fresh directory under the system's temporary folder, removed with everything in it when the
// object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::string Str() const { return mPath.string(); }

    // Writes a file below the directory (creating its folders) and returns its full path.
    std::string Write(const std::string& relative, const std::string& content) const;

private:
    std::filesystem::path mPath;
};

} // namespace TestSupport

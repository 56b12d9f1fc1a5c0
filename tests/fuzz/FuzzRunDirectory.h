#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A folder of the run's own under the system's temporary folder, for targets that must hand their
// input to the engine as a file; it is made at once and removed when the run ends. An empty path
// means it could not be made.
inline std::filesystem::path MakeRunDirectory(const std::string& target)
{
    static std::filesystem::path directory;
    directory = std::filesystem::temp_directory_path() / (target + "." + std::to_string(getpid()));
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        return {};
    }
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    });
    return directory;
}

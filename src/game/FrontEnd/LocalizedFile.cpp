/*
 * Finds a file that may have a version for the current language, trying that one before the plain
 * path. One function tests for readable files on disk and the other loads through the image cache,
 * so the two can settle on different candidates for the same path.
 */
#include "game/FrontEnd/LocalizedFile.h"

#include "game/App/ImageLoader.h"
#include "game/App/LocalizedDir.h"
#include "velk/core/Utf8Files.h"

namespace {

// Read-access mode of Utf8Access.
constexpr int kReadable = 4;

std::string LocalizedCandidate(const std::string& path)
{
    return "localized/" + GetLanguageCode() + "/" + path;
}

std::string PlainCandidate(const std::string& path)
{
    return "./" + path;
}

} // namespace

std::string ResolveLocalizedFile(const std::string& path)
{
    const std::string first = LocalizedCandidate(path);
    if (Utf8Access(first, kReadable))
        return first;
    const std::string second = PlainCandidate(path);
    if (second != first && Utf8Access(second, kReadable))
        return second;
    return {};
}

Fw::ImagePtr LoadLocalizedImage(const std::string& path)
{
    ImageLoader* images = ImageLoader::Get();
    if (images == nullptr || path.empty())
        return nullptr;
    // A language version that is there but does not load also falls through to the plain one.
    if (Fw::ImagePtr image = images->LoadImage(LocalizedCandidate(path), false))
        return image;
    return images->LoadImage(PlainCandidate(path), false);
}

#include "game/PhotoAlbum/PhotoFiles.h"

#include "game/PhotoAlbum/PhotoSettings.h"
#include "platform/NativeFs.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace {

void NoteAlbum(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}

bool Exists(const std::string& path)
{
    return Plat::Access(path, 0);
}

bool Rename(const std::string& from, const std::string& to)
{
    return std::rename(Plat::NativePath(from).c_str(), Plat::NativePath(to).c_str()) == 0;
}

void Remove(const std::string& path)
{
    std::remove(Plat::NativePath(path).c_str());
}

std::string Aside(const std::string& path)
{
    return path + ".deleted";
}

// Moves the photos after n down to close the gap n left, then removes the set-aside files of n.
// Run again on a renumbering that a killed session cut short, it goes on where that one stopped:
// the photos moved already fill the numbers from n up, and the photo being moved may have only its
// thumbnail at its new number and its picture still at the old one.
void CloseGap(const PhotoSettings& settings, int n)
{
    const int maximum = settings.mMaxPhotos;
    const auto hasThumb = [&settings](int k) { return Exists(settings.ThumbPath(k)); };
    const auto hasPhoto = [&settings](int k) { return Exists(settings.PhotoPath(k)); };
    int target = n;
    while (target < maximum && hasThumb(target) && hasPhoto(target))
        ++target;
    int k = target + 1;
    if (hasThumb(target) && !hasPhoto(target)) {
        while (k <= maximum && !hasThumb(k) && !hasPhoto(k))
            ++k;
        if (k <= maximum && !hasThumb(k) && Rename(settings.PhotoPath(k), settings.PhotoPath(target))) {
            ++target;
            ++k;
        }
    }
    // One photo that cannot move is reported and the rest go on.
    for (; k <= maximum; ++k) {
        if (!hasThumb(k) && !hasPhoto(k))
            continue;
        if (Rename(settings.ThumbPath(k), settings.ThumbPath(target))
            && Rename(settings.PhotoPath(k), settings.PhotoPath(target))) {
            ++target;
            continue;
        }
        NoteAlbum("Photo " + std::to_string(k) + " cannot be renumbered to " + std::to_string(target));
    }
    // The thumbnail goes first: a photo set aside alone means that the renumbering had ended.
    Remove(Aside(settings.ThumbPath(n)));
    Remove(Aside(settings.PhotoPath(n)));
}

// Removes "photo_<n>.png.part" files, which a photo write leaves only when it was cut short.
void RemoveUnfinishedWrites(const std::string& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator entry(Plat::NativePath(folder), error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::error_code ignored;
        if (name.starts_with("photo_") && name.ends_with(".png.part") && entry->is_regular_file(ignored)) {
            std::filesystem::remove(entry->path(), ignored);
            NoteAlbum("The unfinished photo file " + ShownPath(folder + name) + " is removed");
        }
    }
}

} // namespace

bool DeletePhotoAndRenumber(const PhotoSettings& settings, int n)
{
    const std::string thumb = settings.ThumbPath(n);
    const std::string photo = settings.PhotoPath(n);
    if (thumb.empty())
        return false;
    // Both files are set aside first: either both go, or neither.
    if (!Rename(thumb, Aside(thumb))) {
        NoteAlbum(
            "Photo " + std::to_string(n) + " is not deleted: " + ShownPath(thumb) + " cannot be removed");
        return false;
    }
    if (!Rename(photo, Aside(photo))) {
        Rename(Aside(thumb), thumb);
        NoteAlbum(
            "Photo " + std::to_string(n) + " is not deleted: " + ShownPath(photo) + " cannot be removed");
        return false;
    }
    CloseGap(settings, n);
    return true;
}

void TidyPhotoFolder(const PhotoSettings& settings)
{
    if (settings.GetFolder().empty())
        return;
    RemoveUnfinishedWrites(settings.GetFolder());
    RemoveUnfinishedWrites(settings.ThumbFolder());
    for (int n = 1; n <= settings.mMaxPhotos; ++n) {
        const std::string thumb = settings.ThumbPath(n);
        if (Exists(Aside(settings.PhotoPath(n)))) {
            NoteAlbum("The deletion of photo " + std::to_string(n) + " was cut short; it is finished");
            CloseGap(settings, n);
        } else if (Exists(Aside(thumb))) {
            NoteAlbum("The deletion of photo " + std::to_string(n) + " was cut short; it is undone");
            if (Exists(thumb))
                Remove(Aside(thumb));
            else
                Rename(Aside(thumb), thumb);
        }
    }
}

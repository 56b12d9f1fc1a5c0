/*
 * Translates cursor names into type numbers and fills the table those numbers index.
 * MakeCursorTable gives the entries their system shapes first; LoadProgramCursors then adds a
 * picture where one can be loaded and made, leaving the shape as it was.
 */
#include "velk/framework/app/CursorTypes.h"

#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/image/ImageLib.h"

#include <charconv>

namespace Fw {
namespace {

// The position is the type number, so the order must match kSystemShapes, which stops after WAIT:
// NONE and CUSTOM have no system shape.
constexpr std::string_view kNames[] = { "POINTER", "HAND", "DRAGGING", "TEXT", "CIRCLE_SLASH", "SIZEALL",
    "SIZENESW", "SIZENS", "SIZENWSE", "SIZEWE", "WAIT", "NONE", "CUSTOM" };

constexpr Plat::CursorShape kSystemShapes[] = { Plat::CursorShape::Arrow, Plat::CursorShape::Hand,
    Plat::CursorShape::Drag, Plat::CursorShape::IBeam, Plat::CursorShape::No, Plat::CursorShape::SizeAll,
    Plat::CursorShape::SizeNESW, Plat::CursorShape::SizeNS, Plat::CursorShape::SizeNWSE,
    Plat::CursorShape::SizeWE, Plat::CursorShape::Wait };

// The whole text must be a number: "12x", an empty text or a leading blank fails. A minus sign is
// accepted, so callers check the range.
bool ParseNumber(std::string_view text, int& out)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

int ParseCursorType(std::string_view text)
{
    if (text.empty())
        return -1;
    for (int i = 0; i < int(std::size(kNames)); ++i)
        if (EqualNoCase(text, kNames[i]))
            return i;
    // "CUSTOM3" gives kCursorCustom + 3. The upper limit keeps the sum below kCursorTypes; plain
    // "CUSTOM" was already matched by name above.
    constexpr std::string_view kCustom = "CUSTOM";
    int n = 0;
    if (text.size() > kCustom.size() && EqualNoCase(text.substr(0, kCustom.size()), kCustom)
        && ParseNumber(text.substr(kCustom.size()), n) && n >= 0 && n < kCursorTypes - kCursorCustom)
        return kCursorCustom + n;
    if (ParseNumber(text, n) && n >= 0 && n < kCursorTypes)
        return n;
    return -1;
}

CursorTable MakeCursorTable()
{
    CursorTable table {};
    for (int i = 0; i < int(std::size(kSystemShapes)); ++i)
        table[std::size_t(i)].shape = kSystemShapes[i];
    // One entry past the last type also exists and holds the arrow; the picture loop below does
    // not reach it.
    table[kCursorTypes].shape = Plat::CursorShape::Arrow;
    return table;
}

void LoadProgramCursors(CursorTable& table, const std::string& folder)
{
    for (int type = 0; type < kCursorTypes; ++type) {
        ImageLib::ImageBits picture;
        int flags = 0;
        // folder is joined as it stands, so it must end with its separator.
        const std::string base = folder + std::to_string(kFirstCursorResource + type);
        if (!ImageLib::LoadImageByExtension(picture, ".png", flags, base)) {
            // A picture lost to a damaged pack is reported as that pack's damage; one that is not
            // there leaves the system's cursor, as the pictures are optional.
            VFS::ReportDamagedFile(base + ".png",
                "The pointer picture \"" + base + ".png\": ", ": the system's pointer stands in for it");
            continue;
        }
        const std::uint32_t* pixels = picture.LockBits(true);
        if (pixels == nullptr)
            continue;
        const int width = picture.GetWidth();
        const int height = picture.GetHeight();
        // The hot spot is the picture's middle, (16, 16) for 32 by 32. pixels comes from picture,
        // which must stay alive until the cursor is made.
        const Plat::CursorPicture made
            = Plat::GetWindowSystem().MakeCursor(pixels, width, height, width / 2, height / 2);
        if (made != Plat::kNoCursorPicture)
            table[std::size_t(type)].picture = made;
    }
}

} // namespace Fw

#include "velk/framework/app/CursorTypes.h"

#include "velk/core/TextUtils.h"

#include <charconv>

namespace Fw {
namespace {

constexpr std::string_view kNames[] = { "POINTER", "HAND", "DRAGGING", "TEXT", "CIRCLE_SLASH", "SIZEALL",
    "SIZENESW", "SIZENS", "SIZENWSE", "SIZEWE", "WAIT", "NONE", "CUSTOM" };

constexpr Plat::CursorShape kSystemShapes[] = { Plat::CursorShape::Arrow, Plat::CursorShape::Hand,
    Plat::CursorShape::Drag, Plat::CursorShape::IBeam, Plat::CursorShape::No, Plat::CursorShape::SizeAll,
    Plat::CursorShape::SizeNESW, Plat::CursorShape::SizeNS, Plat::CursorShape::SizeNWSE,
    Plat::CursorShape::SizeWE, Plat::CursorShape::Wait };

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
    CursorTable table;
    table.fill(Plat::CursorShape::None);
    for (int i = 0; i < int(std::size(kSystemShapes)); ++i)
        table[std::size_t(i)] = kSystemShapes[i];
    table[kCursorTypes] = Plat::CursorShape::Arrow;
    return table;
}

} // namespace Fw

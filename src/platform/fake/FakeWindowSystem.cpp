/*
 * Carries out window requests on plain records in memory instead of on a desktop. Windows are heap
 * objects held in a list, and callers get raw pointers that stay valid until the window is
 * destroyed. Many calls also append a short text to the request log, which a test can compare in
 * order. Messages come out of a queue that the test fills, and the sizes a caller reads back are
 * worked out from the window's spec and the settable frame size.
 */
#include "platform/fake/FakeWindowSystem.h"

#include <algorithm>

namespace Plat {

void FakeWindowSystem::OuterSize(const WindowSpec& spec, int& width, int& height)
{
    // A full-screen window has no frame. With the default frame of 8 by 30, a 640x480 client gives
    // 648x510 in a window and 640x480 full screen.
    width = spec.width + (spec.fullScreen ? 0 : frameWidth);
    height = spec.height + (spec.fullScreen ? 0 : frameHeight);
}

Window* FakeWindowSystem::CreateMainWindow(const WindowSpec& spec)
{
    if (failCreate)
        return nullptr;
    auto window = std::make_unique<FakeWindow>();
    window->spec = spec;
    window->clientWidth = spec.width;
    window->clientHeight = spec.height;
    windows.push_back(std::move(window));
    ++created;
    return windows.back().get();
}

void FakeWindowSystem::DestroyWindow(Window* window)
{
    requests.push_back("destroy");
    // Both pointers are raw, so they must be cleared before the erase below frees the record they
    // point to.
    if (active == window)
        active = nullptr;
    if (underCursor == window)
        underCursor = nullptr;
    std::erase_if(windows, [window](const auto& w) { return w.get() == window; });
}

void FakeWindowSystem::Show(Window* window, ShowState state)
{
    // Indexed by the value of ShowState, so the order here must follow the enum.
    static const char* const kNames[] = { "normal", "maximised", "minimised", "hidden" };
    requests.push_back(std::string("show ") + kNames[int(state)]);
    if (auto* w = static_cast<FakeWindow*>(window))
        w->state = state;
}

Placement FakeWindowSystem::GetPlacement(Window* window)
{
    Placement placement;
    if (auto* w = static_cast<FakeWindow*>(window)) {
        placement.normal = { w->spec.x, w->spec.y, w->spec.width + frameWidth, w->spec.height + frameHeight };
        placement.state = w->state;
    }
    return placement;
}

void FakeWindowSystem::ClientSize(Window* window, int& width, int& height)
{
    const auto* w = static_cast<FakeWindow*>(window);
    width = w ? w->clientWidth : 0;
    height = w ? w->clientHeight : 0;
}

void FakeWindowSystem::StartTimer(Window* window, int id, int periodMs)
{
    requests.push_back("timer " + std::to_string(id) + " " + std::to_string(periodMs));
    if (auto* w = static_cast<FakeWindow*>(window))
        w->timerPeriodMs = periodMs;
}

bool FakeWindowSystem::PollMessage(WinMessage& out)
{
    if (messages.empty())
        return false;
    out = messages.front();
    messages.pop_front();
    return true;
}

void FakeWindowSystem::WarpCursor(Window*, int clientX, int clientY)
{
    requests.push_back("warp " + std::to_string(clientX) + "," + std::to_string(clientY));
}

CursorPicture FakeWindowSystem::MakeCursor(const std::uint32_t*, int width, int height, int hotX, int hotY)
{
    if (failMakeCursor)
        return kNoCursorPicture;
    madeCursors.push_back({ width, height, hotX, hotY });
    // The id is the count after the push, so the first cursor gets 1 and no id equals
    // kNoCursorPicture.
    return CursorPicture(madeCursors.size());
}

void FakeWindowSystem::ClipCursor(Window*, const WinRect* rect)
{
    if (!rect) {
        requests.push_back("clip none");
        return;
    }
    requests.push_back("clip " + std::to_string(rect->x) + "," + std::to_string(rect->y) + ","
        + std::to_string(rect->width) + "," + std::to_string(rect->height));
}

bool FakeWindowSystem::AcquireInstance(const std::string& name)
{
    requests.push_back("instance " + name);
    return !instanceTaken;
}

} // namespace Plat

#pragma once

namespace Fw {

// What a list tells its owner, each call with the list's id. Every operation does nothing by
// default.
class ListListener {
public:
    virtual ~ListListener() = default;

    // A mouse button went down on the line (clicks: 1 single, 2 double).
    virtual void ListLineClicked(int, int /*index*/, int /*clicks*/) { }
    // The list left the widget manager.
    virtual void ListDismissed(int) { }
    // The line under the mouse changed (-1: none).
    virtual void ListHoverChanged(int, int /*oldIndex*/, int /*newIndex*/) { }
};

} // namespace Fw

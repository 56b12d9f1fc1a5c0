#pragma once

namespace Fw {

// A screen element of the widget tree. For now only what the application object needs of it: a
// widget can be handed to the application for deferred deletion, which destroys it through this
// base. The widget tree fills in the rest.
class Widget {
public:
    Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;
    virtual ~Widget() = default;
};

} // namespace Fw

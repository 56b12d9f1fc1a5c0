#pragma once

namespace Fw {

// What a scroll bar tells its owner: its new value (in the owner's units, lines for a list).
class ScrollListener {
public:
    virtual ~ScrollListener() = default;
    virtual void ScrollValueChanged(int id, float value) = 0;
};

} // namespace Fw

#pragma once

#include "game/GAME/BoardSettings.h"
#include "game/GAME/ContainerPopup.h"

#include <string>

namespace TestSupport {

struct TestContainerInfo {
    ContainerInfo info;
};

// A container popup for tests of the objects that lie in it: its name and content rectangle, open
// or closed as the test says (no screen to show it on).
class TestContainer : private TestContainerInfo, public Container {
public:
    explicit TestContainer(const std::string& name, Fw::TRect<int> rect = { 0, 0, 0, 0 })
        : TestContainerInfo { MakeInfo(name, rect) }
        , Container(info, "", nullptr)
    {
    }

    bool IsOpen() const override { return open; }

    bool open = false;

private:
    static ContainerInfo MakeInfo(const std::string& name, Fw::TRect<int> rect)
    {
        ContainerInfo made;
        made.name = name;
        made.x = rect.mX;
        made.y = rect.mY;
        made.w = rect.mWidth;
        made.h = rect.mHeight;
        return made;
    }
};

} // namespace TestSupport

#pragma once

#include "game/GAME/BoardSettings.h"
#include "game/GAME/ContainerPopup.h"

#include <string>

namespace TestSupport {

// A container popup for tests of the objects that lie in it: its name and content rectangle, opened
// and closed as the level does when it shows the popup or takes it away (without a screen).
class TestContainer {
public:
    explicit TestContainer(const std::string& name, Fw::TRect<int> rect = { 0, 0, 0, 0 })
        : mInfo(MakeInfo(name, rect))
        , popup(mInfo, "", nullptr)
    {
    }

    void SetOpen(bool open)
    {
        if (open) {
            popup.OnAttachedToManager(nullptr);
        } else {
            popup.OnDetachedFromManager(nullptr);
        }
    }

private:
    static ContainerInfo MakeInfo(const std::string& name, Fw::TRect<int> rect)
    {
        ContainerInfo info;
        info.name = name;
        info.x = rect.mX;
        info.y = rect.mY;
        info.w = rect.mWidth;
        info.h = rect.mHeight;
        return info;
    }

    ContainerInfo mInfo;

public:
    Container popup;
};

} // namespace TestSupport

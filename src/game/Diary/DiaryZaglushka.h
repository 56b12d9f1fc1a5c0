#pragma once

#include "velk/framework/widgets/Widget.h"

class DiaryInterface;

// The stub laid over the whole diary while a hot spot's picture is shown: transparent, it takes
// every click, and a release of any button closes the picture. (The name is the one content and
// tools know it by.) Main thread only.
class DiaryZaglushka : public Fw::Widget {
public:
    explicit DiaryZaglushka(DiaryInterface* owner);

    void MouseUp(int x, int y, int button, int clicks) override;

private:
    DiaryInterface* mOwner; // not owned
};

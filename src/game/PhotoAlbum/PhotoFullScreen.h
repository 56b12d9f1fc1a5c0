#pragma once

#include "velk/_tesk/scene/SGxNode.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/Widget.h"

class PhotoSettings;

// One photo of the album shown large over the album, with the album's front scene; a release
// anywhere closes it. Main thread only.
class PhotoFullScreen : public Tesk::SGxWidget<Fw::Widget> {
public:
    explicit PhotoFullScreen(const PhotoSettings& settings);

    void SetPicture(Fw::ImagePtr picture) { mPicture = std::move(picture); }
    const Fw::ImagePtr& GetPicture() const { return mPicture; }
    void SetFrontScene(Tesk::SGxNodePtr scene) { mFrontScene = std::move(scene); }

    void MouseUp(int x, int y, int button, int clicks) override;
    void DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g) override;

private:
    const PhotoSettings& mSettings;
    Fw::ImagePtr mPicture;
    Tesk::SGxNodePtr mFrontScene;
};

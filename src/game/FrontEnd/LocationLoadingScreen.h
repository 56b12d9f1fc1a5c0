#pragma once

#include "game/FrontEnd/LoadingScreen.h"
#include "velk/core/Geometry.h"
#include "velk/framework/image/Image.h"

#include <memory>
#include <string>

class LocationLoadingThread;

// The loading screen of a location: over the location's cut-scene board it shows the loading
// bar "IMAGE_LOADING_PROGRESS", emptying from the left as the location loads, with the caption
// "LOADING_LOCATION" of "STR_COMMON" centred on it. The bar's centre is the property "PX_SkipPos"
// (default 513, 555), the caption's colour "GUI_LocLoadingColor" (default opaque black). It takes
// no clicks: they reach the cut-scene board below it.
class LocationLoadingScreen : public Tesk::LoadingScreen {
public:
    explicit LocationLoadingScreen(std::shared_ptr<LocationLoadingThread> thread);
    ~LocationLoadingScreen() override;

    void Draw(Graphics& g) override;

    const std::shared_ptr<LocationLoadingThread>& GetThread() const { return mThread; }
    const std::string& GetCaption() const { return mCaption; }
    Fw::TPoint<int> GetBarCentre() const { return mBarCentre; }

private:
    std::shared_ptr<LocationLoadingThread> mThread;
    std::string mCaption;
    Fw::ImagePtr mBar;
    int mBarWidth = 0;
    int mBarHeight = 0;
    Fw::TPoint<int> mBarCentre { 513, 555 };
};

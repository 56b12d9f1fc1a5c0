/*
 * Draws the large photo last, above the base widget's tree and the front scene, both of which
 * DrawTree draws first.
 */
#include "game/PhotoAlbum/PhotoFullScreen.h"

#include "game/PhotoAlbum/PhotoSettings.h"
#include "velk/framework/render/Graphics.h"

// The settings are kept by reference and must outlive the widget.
PhotoFullScreen::PhotoFullScreen(const PhotoSettings& settings)
    : Tesk::SGxWidget<Fw::Widget>(-1)
    , mSettings(settings)
{
}

void PhotoFullScreen::MouseUp(int, int, int, int)
{
    if (mParent != nullptr)
        mParent->RemoveChild(this);
}

void PhotoFullScreen::DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g)
{
    SGxWidget<Fw::Widget>::DrawTree(flags, g);
    Graphics placed(g);
    // Front scene and photo are placed relative to the widget's position.
    placed.SetOrigin({ mX, mY });
    if (mFrontScene)
        DrawNodeTree(placed, mFrontScene.get());
    mSettings.DrawPicture(placed, mPicture.get(), PhotoSettings::kAlbumPhoto, 0);
}

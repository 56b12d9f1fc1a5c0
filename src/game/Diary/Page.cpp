/*
 * Loads a page's scene once and paints it over a cut-out of the book's picture. The constructor
 * reads the scene and localizes its texts, Place stores the geometry and background, and Draw
 * combines them, so Place has to come before a useful Draw.
 */
#include "game/Diary/Page.h"

#include "game/InLevel/InLevelResources.h"
#include "game/InLevel/SGxTextSTVisitor.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/_tesk/scene/DrawSortVisitor.h"
#include "velk/_tesk/scene/SGxNodeIO.h"
#include "velk/framework/render/RenderInterface.h"

#include <algorithm>

namespace {

constexpr const char* kDiaryStrings = "STR_DIARY";
constexpr std::uint8_t kWriteAll = 0xF;
constexpr std::uint8_t kWriteColour = 0x7;

} // namespace

Page::Page(const std::string& name, const std::string& scenePath)
    : mName(name)
{
    VFS::LoaderXml loader(scenePath);
    Tesk::ResourceManager* resources = GetInLevelResources();
    Tesk::SGxNodePtr scene;
    // On failure mScene stays null, and Draw then paints the background alone.
    if (loader.HasError()
        || !VFS::Load(loader, scene, resources != nullptr ? resources->GetResMap() : nullptr))
        return;
    mScene = scene;
    if (mScene != nullptr && resources != nullptr) {
        if (std::shared_ptr<StringTable> table = resources->GetStringTable(kDiaryStrings)) {
            SGxTextSTVisitor visitor(table.get());
            mScene->Accept(visitor);
        }
    }
}

void Page::Place(const Fw::TRect<int>& rect, int contentOffset, Fw::Image* background)
{
    mPlacement = rect;
    mContentOffset = contentOffset;
    mBackground = background;
}

void Page::Draw(Velk::RenderInterface& renderer)
{
    const int w = mPlacement.mWidth;
    const int h = mPlacement.mHeight;
    renderer.SetColorWriteMask(0, kWriteAll);
    if (mBackground != nullptr) {
        // The middle of the picture lies on the spine: a left page shows the part left of it.
        const int sx = std::max(0, mBackground->GetWidth() / 2 - mPlacement.mX);
        // With a picture 1600 wide, a placement at x 700 copies from column 100 and one at x 0
        // from column 800.
        renderer.BlitImage(mBackground.get(), 0, 0, { sx, 0, w, h });
    }
    renderer.SetColorWriteMask(0, kWriteColour);
    if (mScene == nullptr)
        return;
    // Puts the scene's origin at the middle of the page: 600 by 400 with offset 20 gives (320,
    // 200). Building the node for each draw lets a new Place take effect at once.
    Tesk::SGxPositionPtr place(
        new Tesk::SGxPosition(mScene, float(mContentOffset + w / 2), float(h / 2), -100));
    Tesk::DrawSortVisitor::DrawTree(*place, w, h, renderer);
}

/*
 * Runs a looping picture show in which each picture dissolves into the next through a rippling
 * mesh. Update moves one clock, and when a slide's show and change times are used up it steps the
 * index and calls StartSlide, which resets the clock and readies the mesh and both pictures. Draw
 * changes neither clock nor indices: it works out the change progress from them and bends, scales
 * and fades the mesh accordingly. Until the first Update has picked a slide, Draw shows nothing.
 */
#include "game/FrontEnd/Mesh2GridManager.h"

#include "game/App/ImageLoader.h"
#include "game/Misc/GameHelpers.h"
#include "velk/core/Debug.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/RenderInterface.h"

#include <cmath>

namespace {

// A missing attribute gives a reference to a static empty string, so the result never refers to a
// temporary.
const std::string& SlideAttribute(const std::map<std::string, std::string>& attributes, const char* name)
{
    static const std::string kNone;
    const auto found = attributes.find(name);
    return found == attributes.end() ? kNone : found->second;
}

} // namespace

bool VEInfo::Read(const std::map<std::string, std::string>& attributes)
{
    path = SlideAttribute(attributes, "path");
    ParseIntList(SlideAttribute(attributes, "pos"), pos, 2);
    TryParseFloat(SlideAttribute(attributes, "show_time"), showTime);
    TryParseFloat(SlideAttribute(attributes, "changing_time"), changingTime);
    return true;
}

void ApplySlideRipple(Velk::Grid2dMesh& mesh, float p, float fx, float fy)
{
    Velk::TriVertex* vertices = mesh.GetVertices();
    if (vertices == nullptr)
        return;
    const int cols = mesh.GetCols();
    const int rows = mesh.GetRows();
    const float cx = float(cols) * fx;
    const float cy = float(rows) * fy;
    // The strength grows from 2 at p = 0 to about 13.3 at p = 1.
    const float a = std::fabs(20.0f * std::sin(0.6f * p)) + 2.0f;
    for (int i = 0; i <= rows; ++i) {
        for (int j = 0; j <= cols; ++j) {
            Velk::TriVertex& vertex = vertices[i * (cols + 1) + j];
            const float dx = float(j) - cx;
            const float dy = float(i) - cy;
            // The added 0.1 keeps the division below from dividing by zero at a vertex lying
            // exactly on the centre, such as column 12, row 9 of a 24 by 18 grid.
            const float d = std::sqrt(dx * dx + dy * dy) + 0.1f;
            if (j > 0 && j < cols && i > 0 && i < rows) {
                const float m = a * std::cos(0.6f * d + 10.0f * p) / d;
                vertex.x += m * dx;
                vertex.y += m * dy;
            }
            const auto c = std::uint32_t(int(200.0f + 54.0f * std::cos(9.0f * p - 1.2f * d)));
            vertex.color = (vertex.color & 0xFF000000u) | c << 16 | c << 8 | c;
        }
    }
}

Mesh2GridManager::Mesh2GridManager()
    : mMesh(std::make_shared<Velk::Grid2dMesh>())
{
}

void Mesh2GridManager::SetSlides(const std::vector<VEInfo>& infos, bool deferLoading)
{
    mSlides.clear();
    for (const VEInfo& info : infos) {
        mSlides.push_back({ info, nullptr });
        if (!deferLoading)
            LoadSlide(mSlides.back());
    }
}

void Mesh2GridManager::LoadSlide(MainMenuSlide& slide)
{
    ImageLoader* images = ImageLoader::Get();
    const std::string path = "./mainmenu/" + slide.info.path;
    const Fw::ImagePtr picture = images != nullptr ? images->LoadImage(path, false) : nullptr;
    if (!picture && !ImageLib::ImageFileExists(path)) {
        // The menu's file names the slide, so its picture must be there.
        ImageLib::ReportMissing(path);
    } else if (!picture) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "The slide picture " << path << " cannot be loaded: it shows nothing\n";
    }
    // The sprite is made even without a picture, so a tried slide is not loaded again and
    // StartSlide can dereference it.
    slide.sprite = new Tesk::SGxSprite(picture);
    slide.sprite->position = Vector3(float(slide.info.pos[0]), float(slide.info.pos[1]), 0);
}

void Mesh2GridManager::StartSlide()
{
    mMesh = std::make_shared<Velk::Grid2dMesh>();
    mTime = 0;
    // Wraps to the first slide: with three slides, 2 is followed by 0, and a lone slide follows
    // itself.
    mNext = mCurrent + 1 >= int(mSlides.size()) ? 0 : mCurrent + 1;
    // Deferred slides are loaded here, the next one too, so that it is ready before the change
    // draws it underneath.
    for (const int index : { mCurrent, mNext })
        if (!mSlides[std::size_t(index)].sprite)
            LoadSlide(mSlides[std::size_t(index)]);
    const Tesk::SGxSprite& sprite = *mSlides[std::size_t(mCurrent)].sprite;
    const Fw::TRect<int> rect(0, 0, sprite.GetCelWidth(), sprite.GetCelHeight());
    mMesh->SetGrid(kGridCols, kGridRows, rect, rect);
}

void Mesh2GridManager::Update(float dt)
{
    if (mSlides.empty())
        return;
    if (mCurrent < 0 || mCurrent >= int(mSlides.size())) {
        mCurrent = 0;
        StartSlide();
        return;
    }
    const VEInfo& shown = mSlides[std::size_t(mCurrent)].info;
    const float end = shown.showTime + shown.changingTime;
    if (end <= mTime) {
        mCurrent = mCurrent + 1 >= int(mSlides.size()) ? 0 : mCurrent + 1;
        StartSlide();
    }
    // Stopping at the end lets the change reach p = 1 before the following update moves on: with 5
    // s shown and 2 s changing, the clock halts at 7.
    mTime = std::min(mTime + dt, end);
}

void Mesh2GridManager::Draw(Graphics& g)
{
    if (mCurrent < 0 || mCurrent >= int(mSlides.size()) || mNext < 0 || mNext >= int(mSlides.size()))
        return;
    MainMenuSlide& current = mSlides[std::size_t(mCurrent)];
    MainMenuSlide& next = mSlides[std::size_t(mNext)];
    const VEInfo& info = current.info;
    // A slide whose picture did not load shows nothing (a sprite without picture is a content fault).
    const auto drawSlide = [&](MainMenuSlide& slide) {
        if (slide.sprite && slide.sprite->image)
            DrawNodeTree(g, slide.sprite.get());
    };
    if (mTime <= info.showTime || !current.sprite || !current.sprite->image) {
        drawSlide(current);
        return;
    }
    // A change of no length has no progress to show: the next picture alone.
    const float p
        = info.changingTime > 0 ? std::clamp((mTime - info.showTime) / info.changingTime, 0.0f, 1.0f) : 1.0f;
    int flash = 0;
    int alpha = 255;
    if (p <= 0.5f) {
        flash = int(p * 2 * 255);
    } else {
        // Past the midpoint the flash and the old picture fade together: p = 0.5 gives 255, p =
        // 0.75 gives 128 and p = 1 gives 0.
        flash = alpha = 255 - int((p - 0.5f) * 2 * 255);
    }
    mMesh->mColor = Tesk::Color(255, 255, 255, alpha);
    const Tesk::Color flashColor(165, 165, 165, flash * 220 / 255);
    if (mMesh->GetVertices() != nullptr) {
        // The ripple adds offsets to the vertices' positions, so the flat grid is rebuilt for each
        // draw; otherwise the offsets would pile up.
        mMesh->BuildVertices(mMesh->GetVertices(), mMesh->GetDestination(), mMesh->GetSource());
        ApplySlideRipple(*mMesh, p, 0.5f, 0.5f);
    }
    drawSlide(next);

    const int w = current.sprite->GetCelWidth();
    const int h = current.sprite->GetCelHeight();
    const float s = 1.0f + 0.2f * p;
    Velk::RenderInterface* renderer = g.GetRenderer();
    if (renderer != nullptr && mMesh->GetVertices() != nullptr) {
        g.PushClipToRender();
        // The shift uses the scaled size to keep the growing picture centred: at p = 0.5 an 800
        // wide picture becomes 880 wide and starts 440 left of its centre.
        renderer->PushTransform(Transform2D::Scale(
            float(info.pos[0]) - float(w) * s / 2, float(info.pos[1]) - float(h) * s / 2, 0, s, s));
        mMesh->Draw(*renderer, current.sprite->image.get());
        renderer->PopTransform();
    }
    // The caller's draw mode is kept and put back, so the flash's mode does not leak into later
    // drawing.
    const int mode = g.GetDrawMode();
    g.SetDrawMode(1);
    g.SetColor(flashColor);
    g.FillRect(info.pos[0] - w / 2, info.pos[1] - h / 2, w, h);
    g.SetDrawMode(mode);
}

/*
 * Runs the visual change from one level to the next. Start stores the jump's settings and captures
 * the old scene; each Update then advances mTime and fades the handed-over sounds with the same
 * progress that Draw uses for the picture. A positive side selects the slide, which draws both
 * live scenes; otherwise the captured picture ripples or fades out. Slide, Ripple and DeformGrid
 * work on their arguments alone, so a frame's look follows from the progress and the stored
 * settings.
 */
#include "game/GAME/TransitionLevel.h"

#include "game/App/GameApp.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/InLevel/Game_Board.h"
#include "game/Profile/PendingEvents.h"
#include "game/Settings/GameSettings.h"
#include "velk/_tesk/scene/DrawSortVisitor.h"
#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoThirds = 2.0f / 3.0f;

Tesk::Color White(int alpha)
{
    return Tesk::Color(255, 255, 255, alpha);
}

} // namespace

// Eases p with s = 3p² - 2p³, which starts and ends at zero speed. The two scenes stay exactly one
// screen apart, so no gap opens between them. For side 1 at p = 0.25, s is 0.15625: the old scene
// stands at x = 160 and the new one at 160 - 1024 = -864.
TransitionLevel::SlideOffsets TransitionLevel::Slide(int side, float p)
{
    const float s = 3 * p * p - 2 * p * p * p;
    const float w = kWidth;
    const float h = kHeight;
    switch (side) {
    case 1:
        return { w * s, 0, w * s - w, 0 };
    case 2:
        return { 0, h * s, 0, h * s - h };
    case 3:
        return { -w * s, 0, w - w * s, 0 };
    case 4:
        return { 0, -h * s, 0, h - h * s };
    default:
        return {};
    }
}

TransitionLevel::RippleShade TransitionLevel::Ripple(float p)
{
    // The phase in double, so that the end of the time gives exactly 1 (a fully faded picture).
    RippleShade shade;
    if (p <= kTwoThirds) {
        const double q = 1.5 * double(p);
        shade.phase = float(q);
        shade.alpha = 255;
        shade.flash = int(q * 255);
    } else {
        const double q = 3 * (double(p) - 2.0 / 3.0);
        shade.phase = float(q);
        shade.alpha = 255 - int(q * 255);
        shade.flash = shade.alpha;
    }
    return shade;
}

void TransitionLevel::DeformGrid(
    Velk::TriVertex* vertices, int cols, int rows, float cx, float cy, float q, int variant)
{
    // The + 2 keeps the amplitude above zero, so the grid is already bent at phase 0.
    const float amplitude
        = variant == 2 ? std::fabs(std::sin(0.01f * q) * 200) + 2 : std::fabs(std::sin(0.6f * q) * 20) + 2;
    for (int i = 0; i <= rows; ++i) {
        for (int j = 0; j <= cols; ++j) {
            Velk::TriVertex& vertex = vertices[i * (cols + 1) + j];
            const float dx = float(j) - cx;
            const float dy = float(i) - cy;
            // The 0.1 keeps the division by r below defined for a vertex that lies exactly on the
            // centre.
            const float r = std::sqrt(dx * dx + dy * dy) + 0.1f;
            // Border vertices keep their place, so the picture's outline stays straight and still
            // fills its rectangle.
            if (j > 0 && j < cols && i > 0 && i < rows) {
                // Dividing by r turns (dx, dy) into a direction of length just under 1, so no
                // vertex moves further than the amplitude.
                const float k = amplitude * std::cos(0.6f * r + 10 * q) / r;
                vertex.x += dx * k;
                vertex.y += dy * k;
            }
            const float wave = std::cos(9 * q - 1.2f * r);
            // Both ranges fit in a byte, 46 to 254 for variant 2 and 146 to 254 otherwise, so the
            // mask below never wraps a shade.
            const int c = variant == 2 ? int(wave * 104 + 150) : int(wave * 54 + 200);
            const std::uint32_t rgb
                = (std::uint32_t(c & 0xFF) << 16) | (std::uint32_t(c & 0xFF) << 8) | std::uint32_t(c & 0xFF);
            // Only the colour bytes are replaced; the alpha byte must survive, since it carries
            // the fade of the picture.
            vertex.color = (vertex.color & 0xFF000000u) | rgb;
        }
    }
}

TransitionLevel::TransitionLevel()
    : mDuration(GameSettings::Current().TransitionLevelTime)
{
}

TransitionLevel::~TransitionLevel()
{
    // Voices handed over still play: they go on in the new level or stop, never on for ever.
    FinishHandOvers();
}

// Leaves mHandOvers alone: Start calls this first, and voices already handed over must outlast
// that call.
void TransitionLevel::Reset()
{
    mTime = 0;
    mRunning = false;
    mOldLevel = nullptr;
    mPictureNode.reset();
    mPicture.reset();
    mMesh.reset();
}

void TransitionLevel::FinishHandOvers()
{
    for (SoundHandover& handOver : mHandOvers)
        handOver.Finish();
    mHandOvers.clear();
}

void TransitionLevel::Start(Level_Board* old, const GameEvent_JumpLevel& event)
{
    Reset();
    mRunning = true;
    mSide = event.side;
    // A time of 0 is a valid request and not the default: the first Update then ends the effect at
    // once.
    mDuration
        = event.jump_effect_time >= 0 ? event.jump_effect_time : GameSettings::Current().TransitionLevelTime;
    mEffectType = event.jump_effect_type;
    mEffectX = event.jump_effect_pos_x;
    mEffectY = event.jump_effect_pos_y;
    mEffectModifyType = event.jump_effect_subtype;
    // Kept as a bare pointer and read by every Draw, so the old level must live until the effect
    // ends or is reset.
    mOldLevel = old;
    if (old == nullptr)
        return;
    if (!Capture(*old))
        return;
    if (mEffectType == 1) {
        mMesh = std::make_shared<Velk::Grid2dMesh>();
        // Source and destination are the same rectangle, so the undeformed mesh shows the picture
        // at its own size.
        const Fw::TRect<int> rect { 0, 0, mPicture->GetWidth(), mPicture->GetHeight() };
        if (mEffectModifyType == 1)
            mMesh->SetGrid(24, 18, rect, rect);
        else
            mMesh->SetGrid(16, 20, rect, rect);
    }
}

bool TransitionLevel::Capture(Level_Board& old)
{
    GameApp* app = GameApp::Instance();
    if (app == nullptr)
        return true;
    app->RebuildAllImages();
    Velk::RenderInterface* renderer = app->GetRenderInterface();
    if (renderer == nullptr)
        return true;
    Velk::RenderImageFactory* factory = Velk::RenderImageFactory::Instance();
    Fw::ImagePtr picture = factory ? factory->CreateImage() : Fw::ImagePtr(new Fw::MemoryImage);
    picture->Create(kWidth, kHeight);
    picture->mFlags |= Fw::Image::FlagRenderTarget;
    if (!renderer->BeginFrame(picture.get(), 0xFF000000u)) {
        Reset();
        return false;
    }
    // The location's current level is still the old one at this moment.
    Level_Board* current = mOwner ? mOwner->GetCurrentLevel() : &old;
    if (current != nullptr && current->GetSceneGroup() != nullptr) {
        Tesk::SGxNodePtr scene(new Tesk::SGxColor(current->GetSceneGroup(), White(255)));
        Tesk::DrawSortVisitor::DrawTree(*scene, kWidth, kHeight, *renderer);
    }
    renderer->EndFrame();
    mPicture = picture;
    auto* sprite = new Tesk::SGxSprite(mPicture);
    sprite->position = Vector3(kWidth / 2, kHeight / 2, 0);
    mPictureNode = new Tesk::SGxColor(sprite, White(255));
    return true;
}

bool TransitionLevel::Update(float& dt)
{
    if (!mRunning)
        return false;
    // The exact comparison works because the clamp below returns mDuration itself. Ending one
    // update later leaves room to draw a frame at progress 1: with a duration of 1 and steps of
    // 0.4 the time goes 0.4, 0.8, 1.0, and the fourth update ends the effect.
    if (mTime == mDuration) {
        // Copied, so that a Reset reached from the calls below cannot change what the iSpy check
        // reads.
        Level_Board* old = mOldLevel;
        if (mOwner != nullptr) {
            FinishHandOvers();
            if (Level_Board* current = mOwner->GetCurrentLevel())
                current->SetActive(true, true);
        }
        if (old != nullptr && old->GetSettings().iSpy) {
            if (mOwner != nullptr && mOwner->mBoard != nullptr)
                mOwner->mBoard->SaveGameState(0);
            if (mOwner != nullptr)
                if (Level_Board* active = mOwner->GetActiveLevel())
                    active->MouseEnter();
        }
        Reset();
        return true;
    }
    mTime = std::clamp(mTime + dt, 0.0f, mDuration);
    const float p = GetProgress();
    for (SoundHandover& handOver : mHandOvers)
        handOver.Fade(p);
    return true;
}

void TransitionLevel::Draw(Graphics& g)
{
    if (!mRunning || mOldLevel == nullptr)
        return;
    const float p = GetProgress();
    if (mSide > 0) {
        DrawSlide(g, p);
        return;
    }
    if (!mPictureNode)
        return;
    if (mEffectType == 1) {
        DrawRipple(g, p);
        return;
    }
    // The opacity falls linearly, for example 255 - 127 = 128 at p = 0.5, and uncovers the new
    // level underneath.
    Tesk::SGxNodePtr fade(new Tesk::SGxColor(mPictureNode, White(255 - int(p * 255))));
    DrawNodeTree(g, fade.get());
}

void TransitionLevel::DrawSlide(Graphics& g, float p)
{
    const SlideOffsets offsets = Slide(mSide, p);
    Level_Board* current = mOwner ? mOwner->GetCurrentLevel() : nullptr;
    Tesk::SGxVecGroupPtr both(new Tesk::SGxVecGroup);
    if (mOldLevel->GetSceneGroup() != nullptr)
        both->AddChild(new Tesk::SGxPosition(mOldLevel->GetSceneGroup(), offsets.oldX, offsets.oldY, 0));
    if (current != nullptr && current->GetSceneGroup() != nullptr)
        both->AddChild(new Tesk::SGxPosition(current->GetSceneGroup(), offsets.newX, offsets.newY, 0));
    DrawNodeTree(g, both.get());
}

void TransitionLevel::DrawRipple(Graphics& g, float p)
{
    Velk::RenderInterface* renderer = g.GetRenderer();
    if (mMesh && mMesh->GetVertices() != nullptr && renderer != nullptr) {
        const RippleShade shade = Ripple(p);
        mMesh->mColor = White(shade.alpha);
        // Rebuilt every frame because DeformGrid adds to the positions it finds; without this the
        // shifts would pile up from frame to frame.
        mMesh->BuildVertices(mMesh->GetVertices(), mMesh->GetDestination(), mMesh->GetSource());
        // Converts the centre from screen pixels to grid units: x = 512 on a grid of 24 columns
        // gives 12.
        const float cx = float(mEffectX) / kWidth * float(mMesh->GetCols());
        const float cy = float(mEffectY) / kHeight * float(mMesh->GetRows());
        DeformGrid(mMesh->GetVertices(), mMesh->GetCols(), mMesh->GetRows(), cx, cy, shade.phase,
            mEffectModifyType == 1 ? 2 : 1);
        g.PushClipToRender();
        mMesh->Draw(*renderer, mPicture.get());
        // The caller's draw mode is saved here and put back after the flash, so later drawing is
        // not affected.
        const int mode = g.GetDrawMode();
        g.SetDrawMode(1);
        g.SetColor(White(shade.flash));
        g.FillRect(0, 0, kWidth, kHeight);
        g.SetDrawMode(mode);
    }
}

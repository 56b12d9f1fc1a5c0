// The HUD on the screen: its pictures, the level name, the progress text, the draw group above its
// buttons, and which points take the pointer.

#include "game/InLevel/Gui_Board.h"

#include "game/GAME/HookInterface.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/Hints/Tupac.h"
#include "game/InLevel/CFillingButton.h"
#include "game/InLevel/CISpyObjList.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/ImageAlphaHitTest.h"
#include "game/InLevel/InLevelResources.h"
#include "game/InLevel/TaskList.h"
#include "game/InLevel/WidgetResources.h"
#include "game/InLevel/Zadvizhka.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/render/Graphics.h"

namespace {

constexpr int kHookSourceHud = 1;
const Tesk::Color kLevelNameColor { 0, 0, 0, 255 };
const Tesk::Color kProgressColor { 255, 242, 226, 255 };

// The baseline that centres a line of the font vertically on y.
int CentredBaseline(const Fw::Font& font, int y)
{
    const int margin = font.mVertPadding;
    // Half of the margin plus the line height goes above y, then margin and ascent lead down to
    // the baseline. With y 100, margin 4, height 20 and ascent 16 the result is 100 + 4 + 16 - 12
    // = 108.
    return y + margin + font.mAscent - (margin + font.mHeight) / 2;
}

int TextWidth(Fw::Font& font, const std::string& text)
{
    return font.StringWidth(text.data(), int(text.size()), 0);
}

} // namespace

// Called on each Draw. Comparing the title with the stored name means the text is measured again
// only when the level's title changes. While there is no current level the last name stays.
void Gui_Board::UpdateLevelName()
{
    if (mBoard == nullptr)
        return;
    if (!mShowLevelName) {
        SetLevelName("");
        return;
    }
    LocationBoard* location = Location();
    Level_Board* level = location != nullptr ? location->GetCurrentLevel() : nullptr;
    if (level != nullptr && level->GetSettings().title != mLevelName)
        SetLevelName(level->GetSettings().title);
}

void Gui_Board::SetLevelName(const std::string& text)
{
    mLevelName = text;
    if (mLevelNameFont == nullptr)
        return;
    // The anchor is the centre of the text: an anchor x of 512 and a text 200 wide start the line
    // at 412. The position has to be worked out again whenever the text changes, which is why both
    // are set in this method.
    mLevelNamePos = { mLevelNameAnchor.mX - TextWidth(*mLevelNameFont, text) / 2,
        CentredBaseline(*mLevelNameFont, mLevelNameAnchor.mY) };
}

std::string Gui_Board::CurrentProgressText() const
{
    LocationBoard* location = Location();
    Level_Board* level = location != nullptr ? location->GetActiveLevel() : nullptr;
    if (!mShowProgress || level == nullptr || level->GetSettings().hide_task_list_progress)
        return "";
    const auto* panel = dynamic_cast<const Zadvizhka*>(mBoard->mZadvizhka);
    const CISpyObjList* list = level->mISpyList.get();
    // The slide panel chooses the text. While it is shut, or when there is no panel or no object
    // list, the task count is shown; once it is fully open, the count of found objects. In
    // between, or when that count is hidden or its total is 0, the text is empty.
    if (list == nullptr || panel == nullptr || panel->GetSlideTime() == 0.0f) {
        const TaskList* tasks = mBoard->mTaskList;
        return tasks != nullptr ? ProgressText(mProgressFormat, tasks->doneCount, tasks->taskCount) : "";
    }
    if (panel->IsFullyOpen() && !level->mHideISpyCount && list->totalCount != 0)
        return ProgressText(CommonString("I_SPY_LIST_PROGRESS"), list->foundCount, list->totalCount);
    return "";
}

void Gui_Board::Draw(Graphics& g)
{
    for (const HudImage& picture : mPictures)
        g.DrawImage(picture.image.get(), picture.x, picture.y);
    // Comes before the drawing so that a change of level shows its new name in the same frame.
    UpdateLevelName();
    if (!mLevelName.empty() && mLevelNameFont != nullptr) {
        g.SetFont(mLevelNameFont);
        g.SetColor(kLevelNameColor);
        DrawString(g, mLevelName.c_str(), float(mLevelNamePos.mX), float(mLevelNamePos.mY));
        g.SetColor(Tesk::Color::White);
    }
}

void Gui_Board::DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g)
{
    // The HUD and its child buttons are drawn first; what follows therefore lies above them.
    Tesk::SGxWidget<Fw::Widget>::DrawTree(flags, g);
    Graphics placed(g);
    // The origin is set on a copy, so the caller's Graphics keeps its own.
    placed.SetOrigin({ mX, mY });
    LocationBoard* location = Location();
    Level_Board* level = location != nullptr ? location->GetActiveLevel() : nullptr;
    if (mBoard != nullptr && mBoard->mTaskList != nullptr) {
        const auto* panel = dynamic_cast<const Zadvizhka*>(mBoard->mZadvizhka);
        // The task list's particles are shown only while the panel is shut or absent, the same
        // condition under which the task count is the progress text.
        if (panel == nullptr || panel->GetSlideTime() == 0.0f)
            mDrawGroup->AddChild(mBoard->mTaskList->GetParticleGroup());
    }
    if (level != nullptr) {
        const std::string text = CurrentProgressText();
        Fw::Font* font = text.empty() ? nullptr : FindWidgetFont("FONT_TASK_LIST_PROGRESS");
        if (font != nullptr) {
            placed.SetFont(font);
            placed.SetColor(kProgressColor);
            const Fw::TPoint<int> point = mBoard->mProgressTextPos;
            DrawString(placed, text.c_str(), float(point.mX - TextWidth(*font, text) / 2),
                float(CentredBaseline(*font, point.mY)));
        }
    }
    // The level's hint and tip effects and the belt packs' flying items lie above the HUD.
    if (level != nullptr && !IsPaused() && mBoard->IsLevelInFront() && !level->mDialogHint) {
        mDrawGroup->AddChild(level->GetHint()->GetEffectsGroup());
        mDrawGroup->AddChild(level->GetTupac()->GetEffectsGroup());
    }
    if (mBoard != nullptr)
        mBoard->GetBeltPackManager().AddSceneGroupsTo(*mDrawGroup);
    DrawNodeTree(placed, mDrawGroup.get());
    // The group is filled afresh in each frame. Without this, the next frame would add the same
    // groups again and go on drawing those whose condition no longer holds.
    mDrawGroup->Clear();
}

// The hook is asked first, in screen coordinates, and a press it takes does not reach the widget.
// The HUD asks on the press; its PSButtonWidget buttons ask on the release, with another source
// kind.
void Gui_Board::MouseDown(int x, int y, int button, int clicks)
{
    if (mHook != nullptr) {
        const Fw::TPoint<int> screen = GetScreenPos();
        if (mHook->MouseHook(screen.mX + x, screen.mY + y, button, clicks, kHookSourceHud))
            return;
    }
    Widget::MouseDown(x, y, button, clicks);
}

bool Gui_Board::IsOpaqueAt(int x, int y)
{
    // While paused the whole HUD takes the pointer, so nothing beneath it gets the click.
    if (IsPaused())
        return true;
    for (const HudImage& picture : mPictures) {
        // The rectangle test comes first and spares locking the image's bits for points outside
        // it. The pixel test wants image coordinates: for a picture at {462, 10} the point {470,
        // 15} becomes {8, 5}.
        if (picture.hit.Contains(x, y)
            && ImageAlphaHitTest(picture.image.get(), { x - picture.x, y - picture.y }, 0))
            return true;
    }
    for (PSButtonWidget* button : mPlainButtons) {
        // Contains decides here, not the alpha of the button's image.
        if (button->Contains(x, y))
            return true;
    }
    return false;
}

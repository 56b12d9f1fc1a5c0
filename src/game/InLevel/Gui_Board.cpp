#include "game/InLevel/Gui_Board.h"

#include "game/GAME/GameEvents.h"
#include "game/Misc/TwoNumberFormat.h"
#include "velk/core/Events.h"

#include <algorithm>

float Gui_Board::HintFillTime(const GameSettings& settings, int difficulty, int locationIndex)
{
    const int i = std::clamp(difficulty, 0, kDifficultyCount - 1);
    const int n = std::max(locationIndex, 0);
    return settings.HintTimeStep[i] * float(n) + settings.HintFillUpTime[i];
}

float Gui_Board::HintShare(const HintMeter& meter)
{
    const float fillTime = meter.fillTime > 0.0f ? meter.fillTime : 1.0f;
    return std::clamp(meter.fill / fillTime * 100.0f, 0.0f, 100.0f);
}

unsigned Gui_Board::SavedHintPercent(const HintMeter& meter)
{
    return unsigned(HintShare(meter));
}

HintMeter Gui_Board::Rescale(const HintMeter& meter, float newFillTime)
{
    return { HintShare(meter) * newFillTime / 100.0f, newFillTime };
}

std::string Gui_Board::ProgressText(std::string_view format, int done, int total)
{
    return FormatTwoNumbers(format, done, total);
}

void Gui_Board::Pause()
{
    ShowInGameMenu(true);
}

void Gui_Board::DisableButtons(bool disable)
{
    mButtonsEnabled = !disable;
}

void Gui_Board::ButtonDepress(int id)
{
    switch (id) {
    case kShowMenu:
        ShowInGameMenu(true);
        break;
    case kHint:
        RequestHint();
        break;
    case kQuitToMainMenu:
    case kRestartLocation:
        // The board's closing fade runs next; the buttons stay disabled until it replaces the HUD.
        BeginExit(id == kQuitToMainMenu ? 1 : 3);
        Pauseable::Pause(false);
        break;
    case kContinue:
        ShowInGameMenu(false);
        break;
    default:
        break;
    }
}

void Gui_Board::OnGuiButton(const std::string& name)
{
    if (name == "menu")
        ButtonDepress(kShowMenu);
    else if (name == "hint")
        ButtonDepress(kHint);
    else if (name == "photo")
        TakePhoto();
    else if (name == "diary")
        ToggleDiary();
    else if (name == "photo_album")
        TogglePhotoAlbum();
    else if (name == "task_list")
        OpenTaskListPage();
    else if (name == "flash_light")
        SwitchFlashLight();
    else if (name == "sg")
        OpenStrategyGuide();
}

void Gui_Board::ShowInGameMenu(bool show)
{
    if (show == IsPaused())
        return;
    if (show)
        Tesk::EmitGlobal(GameEvent_SetDeselect { 0.0f, "" });
    Pauseable::Pause(show);
    Tesk::EmitGlobal(GameEvent_OnPause { 0, show });
}

bool Gui_Board::IsOpaqueAt(int, int)
{
    return IsPaused();
}

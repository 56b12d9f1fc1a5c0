#pragma once

#include <string>

// The pictures of the in-level HUD's buttons. Each draws its picture and writes it to path; false
// when it cannot be written.
namespace Mkart {

// The menu button, 120 x 40 with alpha: a wooden plank at rest, lit by the lamp when hovered,
// pressed in when held.
bool DrawMenuButton(const std::string& path);
bool DrawMenuButtonHover(const std::string& path);
bool DrawMenuButtonDown(const std::string& path);
// The hint button, 96 x 96 with alpha: an empty glass lamp, and the glow that fills it from the
// bottom as the hint recharges.
bool DrawHintButton(const std::string& path);
bool DrawHintButtonFilled(const std::string& path);
// The flash-light button, 72 x 72 with alpha: a brass hand lamp on a dark wooden disc, its lens
// throwing a short cone of light.
bool DrawFlashLightButton(const std::string& path);
// The pointer over a 72 x 72 button, 72 x 72 with alpha: a warm wash over it and a rim of lamp
// light round it.
bool DrawButtonHover(const std::string& path);
// The notices over 72 x 72 buttons, drawn around them in lamp light with an amber seal: a page has
// come to the diary (a page on the seal), a level asks for its photo (a camera on the seal).
bool DrawDiaryNotice(const std::string& path);
bool DrawPhotoNotice(const std::string& path);

} // namespace Mkart

#pragma once

#include "Pictures.h"

#include <vector>

// The study's tall clock: its dial, stopped or going, and its pendulum.
namespace Mkart {

class ArtCanvas;

// The clock's small dial in its brass ring, centred on (cx, cy), its hands at hours (0 to 12, the
// minute hand following the fraction).
void PaintTallClockDial(ArtCanvas& canvas, double cx, double cy, double hours);

// The clock's pendulum hanging still from its pivot at (pivotX, pivotY).
void PaintPendulum(ArtCanvas& canvas, double pivotX, double pivotY);

// The hour the keeper's clock stopped at, as the study shows it until the clock is mended.
inline constexpr double kStoppedHours = 8 + 8.0 / 60;

// The pictures the study shows once the clock goes again: its dial at ten past ten, the time its
// mended dial shows in the close-up, and its pendulum, which the level swings.
std::vector<Picture> StudyClockPictures();

} // namespace Mkart

#pragma once

#include "Pictures.h"

#include <vector>

// The plaque in the lower right corner of the cut-scenes that is their skip button and, while a
// location loads, its loading bar: a small wooden board round a brass face. The game centres it on
// the property PX_SkipPos (properties/properties.xml), which must name the same point.
namespace Mkart {

class ArtCanvas;

inline constexpr int kSkipPlaqueWidth = 200;
inline constexpr int kSkipPlaqueHeight = 44;
inline constexpr int kSkipPlaqueCentreX = 800;
inline constexpr int kSkipPlaqueCentreY = 670;

// The plaque with its face lit by the lamp, as the loading picture shows it under the loading bar:
// the bar, the plaque at rest, is drawn from the right over its unloaded part, so the light spreads
// from the left as the location loads.
void PaintLitSkipPlaque(ArtCanvas& canvas);

// The plaque at rest (the button and the loading bar), its hover light, and the clear strip the
// cut-scenes draw across the middle of the screen.
std::vector<Picture> SkipPlaquePictures();

} // namespace Mkart

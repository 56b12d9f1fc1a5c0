/*
 * Tests points against the box in whole pixels, working from the truncated position and halved
 * image size.
 */
#include "game/Dialogues/InfoWindow.h"

#include <cmath>

InfoWindow::InfoWindow(Fw::ImagePtr boxImage)
    : Tesk::SGxSprite(std::move(boxImage))
{
}

int InfoWindow::Contains(const TVector2<float>& point)
{
    if (!image) {
        return 0;
    }
    const double px = std::nearbyint(static_cast<double>(point.x));
    const double py = std::nearbyint(static_cast<double>(point.y));
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    // Integer halving: at x 10.9 a box 5 wide starts at 10 - 2 = 8 and covers pixels 8 to 12.
    const double left = static_cast<int>(position.x) - w / 2;
    const double top = static_cast<int>(position.y) - h / 2;
    return left <= px && px < left + w && top <= py && py < top + h ? 1 : 0;
}

#pragma once

#include "velk/core/Geometry.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/ButtonWidget.h"

#include <string>

// Pieces that the level and its container popups share when they build their buttons.

// The image resource of that id, or null; a missing one is logged by its id.
Fw::ImagePtr FindImage(const std::string& id);

// An application property of two integers; (0, 0) when absent or not two numbers.
Fw::TPoint<int> PropertyPoint(const std::string& key);

// The anchor of an alignment code such as "LT", "CB" or "RC" (empty: "LT").
int AnchorOfCode(const std::string& code);

// Sizes the button to its image and centres it on (x, y), taken toward zero.
void PlaceButton(Fw::ButtonWidget& button, Fw::ImagePtr normal, Fw::ImagePtr over, float x, float y);

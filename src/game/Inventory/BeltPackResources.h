#pragma once

#include "velk/framework/image/Image.h"

#include <string>

namespace Fw {
class Font;
}
namespace Tesk {
class particle_system_definition;
}

// What the belt packs take from the running application's resources. Without an application (or
// without the resource) each answers null and plays nothing, so the packs also run in tests.

const Tesk::particle_system_definition* FindBeltPackParticles(const std::string& id);
// Null for the empty id; an id that names no loaded image is reported.
Fw::ImagePtr FindBeltPackImage(const std::string& id);
// The counters' font "FONT_BELTPACK"; reported once when it is missing.
Fw::Font* FindBeltPackFont();
// Plays the sound resource once, not panned.
void PlayBeltPackSound(const std::string& id);

#pragma once

#include "velk/framework/font/Font.h"
#include "velk/framework/sound/SoundManager.h"

#include <string>

// The resources that the in-level widgets take by id from the application's resource manager.
// Without a published application or resource manager, or for an id that is not loaded, a lookup
// gives none: the widget stays silent or draws without it.
Fw::SoundSourcePtr FindWidgetSound(const std::string& id);
Fw::Font* FindWidgetFont(const std::string& id);

// Plays the sound once, centred, released when it ends, through the game application
// (GameApp::PlaySound without cursor panning); nothing for none or without the application.
void PlayWidgetSound(Fw::SoundSource* sound);

// The application's developer view level, 0 .. 3 (0 at start), the one store of it: the developer
// command "cm:location.hideObjects" cycles it through GameApp; widgets draw their developer
// overlays while it is at least 1.
int GetDeveloperViewLevel();
void SetDeveloperViewLevel(int level);

#pragma once

// Developer switches of the particle systems, both off at start. While the draw switch is set no
// particle system is drawn; while the update switch is set none is updated. The toggles are the
// developer commands "cm:app.switchPSysDraw" and "cm:app.switchPSysUpdate"; any thread may read.

// Invert a switch and return its new value.
bool ToggleParticleDraw();
bool ToggleParticleUpdate();

bool IsParticleDrawOff();
bool IsParticleUpdateOff();

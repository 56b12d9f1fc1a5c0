#pragma once

// The game's logical screen, in which levels, the HUD and their pictures are laid out.
inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;

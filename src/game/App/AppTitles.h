#pragma once

#include <string>

// The application title, which names the user-data folder, and the window title. `main` sets both
// from the properties on the main thread before other threads start; read-only afterwards.

// The property "AppTitle"; empty until `main` sets it.
const std::string& GetAppTitle();
void SetAppTitle(std::string title);

// The property "WinTitle" when `main` found it, else fallback (the current window caption).
std::string GetWinTitle(const std::string& fallback);
// Empty: no "WinTitle" property.
void SetWinTitle(std::string title);

#pragma once

#include <string>

class StringTable;
namespace Fw {
class Font;
}
namespace Tesk {
class ResourceManager;
}

// Lookups of the in-level widgets in the running application's resources. Without an application
// (or its resources) they find nothing.

Tesk::ResourceManager* GetInLevelResources();
// The font of that id; null, with user + ": " + the reason in the error report, when missing.
Fw::Font* FindInLevelFont(const std::string& id, const std::string& user);
// The entry of the common string table ("STR_COMMON"); the key when there is no table.
std::string CommonString(const std::string& name);
// The common string table, or null.
const StringTable* FindCommonStrings();

#pragma once

#include <string>

// The language of the game's texts and the folder of its localized files.

// Reads the language code from "localized/lang.txt" through the file system (the first word of
// the file); "en" when the file is missing or empty. Remembers it for GetLocalizedDir.
std::string ReadLanguageCode();

// "./localized/" + the language code + "/": where the localized properties, the resource manifest
// and the string tables are looked up.
void GetLocalizedDir(std::string& out);
std::string GetLocalizedDir();

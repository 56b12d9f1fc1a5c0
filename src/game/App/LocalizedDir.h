#pragma once

#include <string>
#include <string_view>

// The language of the game's texts and the folder of its localized files. Written by `main` on
// the main thread before other threads start; read-only afterwards.

// Stores the code made from text: its characters up to the first blank, line end or the end of
// the text, at most 7 of them, with 'A'..'Z' lower-cased. A text that gives no character, or a
// code with a character other than a letter, a digit, '_' or '-' (the code becomes part of file
// paths: "../" must not lead out of the language folders), leaves "en" and answers false.
bool SetLanguageCode(std::string_view text);
// "en" until set.
const std::string& GetLanguageCode();

// Reads the language code from the first line of "localized/lang.txt" through the file system
// (SetLanguageCode). A file that cannot be opened, or whose first line gives no code or a code
// that is refused, leaves "en" with a log line naming the file. Returns the code.
std::string ReadLanguageCode();

// "./localized/" + the language code + "/": where the localized properties, the resource manifest
// and the string tables are looked up.
void GetLocalizedDir(std::string& out);
std::string GetLocalizedDir();

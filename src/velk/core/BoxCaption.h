#pragma once

#include <string>

// The caption of the message boxes the program shows a player: the application title of the
// published paths once `main` has read it from the properties, before that the maker's name.
std::string GetBoxCaption();

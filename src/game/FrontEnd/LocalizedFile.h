#pragma once

#include "velk/framework/image/Image.h"

#include <string>

// The publisher's files (web links, their pictures and targets) may be replaced per language: for
// a relative path P the language folder's "localized/<language code>/P" is tried before "./P".

// The first of the two candidates that is a readable file on disk (files inside the mounted
// archives do not count); the second is tried only when it differs from the first. Empty when
// neither is readable.
std::string ResolveLocalizedFile(const std::string& path);
// The picture of the first candidate that loads through the application's image cache, else of
// the second; null when neither loads.
Fw::ImagePtr LoadLocalizedImage(const std::string& path);

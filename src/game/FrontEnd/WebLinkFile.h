#pragma once

#include "game/FrontEnd/WeblinkWidget.h"

#include <memory>
#include <string>
#include <vector>

// The publisher's link files "publisher/WebLink<n>.xml" (loose files, the language folder's first):
// a "Website" element inside "Publisher" names the link's target file ("FileURL", an Internet
// shortcut), its text and font, its logo picture (and hover picture, or a logo of two frames side
// by side) and where they lie.

// Reads the link file at path (already resolved) into a widget with its colours and, when its
// target is a shortcut that may be opened, its click function. Null when the file cannot be opened
// (opened false) or gives neither a usable target, nor a picture, nor a text (opened true). A file
// that does not read whole (damaged set when given) is reported as a content error; what was read
// before the fault counts. A position or frame count that is not a number in range is reported and
// keeps its default.
std::shared_ptr<gui::WeblinkWidget> LoadWebLinkFile(
    const std::string& path, bool& opened, bool* damaged = nullptr);

// The link files for n = 0, 1, 2, ... in order, up to the first that is missing or gives no link;
// a damaged file is passed by.
std::vector<std::shared_ptr<gui::WeblinkWidget>> LoadWebLinks();

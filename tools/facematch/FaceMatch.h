#pragma once

#include <string>

// The faces the content tools draw text in. fontconfig answers every request with some face: a
// family, weight or slant the system lacks comes back as another face, and the demo's pictures
// would quietly differ from machine to machine. The tools ask here and stop instead.
namespace FaceMatch {

enum class Slant { Roman, Italic, Oblique };

// How a face is named in messages: "DejaVu Serif bold italic".
std::string FaceName(const std::string& family, bool bold, Slant slant);

// The file of the face of that family, weight and slant; empty when the system has no such face,
// with error naming the face and the file fontconfig offers in its place.
std::string FindFaceFile(const std::string& family, bool bold, Slant slant, std::string& error);

} // namespace FaceMatch

#pragma once
#include <string>

namespace glacier {

// A font as the game names it: which file and face to draw with, and how its script shapes.
// The text backend opens the file; the game only passes these around.
struct Font {
    std::string name;       // e.g. "NotoSans-Bold"
    std::string path;       // absolute path of the .ttf/.ttc file
    int faceIndex = 0;      // face inside a collection (.ttc)
    std::string script;     // ISO 15924 script for shaping ("Latn", "Cyrl", "Arab", "Jpan", ...)
    bool rightToLeft = false;

    bool empty() const { return path.empty(); }
    bool operator==(const Font&) const = default;
};

}  // namespace glacier

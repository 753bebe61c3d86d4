#pragma once
// Family and style names of every face in a font file (TrueType/OpenType or
// a collection), read from the files' name tables without loading the faces:
// finding one face among the ten of a CJK collection this way costs a few
// small reads instead of opening each face.
#include <string>
#include <vector>

namespace engine {

struct FaceNames {
  long index = 0;
  std::string family;  // name id 16, else 1 (Windows Unicode English, else Mac Roman)
  std::string style;   // name id 17, else 2
};

// Empty when the file cannot be read or is not a font; damaged tables give
// faces with empty names rather than reads outside the file.
std::vector<FaceNames> ReadFaceNames(const std::string& path);

}  // namespace engine

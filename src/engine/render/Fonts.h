#pragma once
// Fonts: the CJK font at the sizes the UI asks for.
//
// - The face is "Noto Sans CJK SC" (regular and bold) found in Debian's
//   fonts-noto-cjk collections by checking each face's family and style
//   name, else through fontconfig (fc-match, fixed arguments, no shell).
//   EXAMYEAR_FONT (env) or SetOverride names another file ("path" or
//   "path:faceIndex"), used for both weights.
// - Get(designPixelSize, bold) returns a font rasterised at designPixelSize
//   x the scaler's pixels-per-unit, so text is sharp at any window size.
//   Fonts live until Clear() (the app calls it before shutting SDL_ttf down).
// - Measures are in design units.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontFace {
  std::string path;
  long index = 0;
};

// One face (file, index, weight) opened a few times at once: a CJK face
// costs about 2.5 MB of FreeType's memory each time it is opened, so fonts of
// every size share a few openings, each set to the size asked for.
struct FaceHandles;

class Font {
 public:
  Font(FaceHandles* face, TTF_Font* opened, int pixelSize, float pixelsPerUnit, bool bold);
  ~Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The face at this font's size, for SDL_ttf calls made at once (the next
  // call on another size of the same face may change it).
  TTF_Font* Ttf() const;
  int PixelSize() const { return m_pixelSize; }
  float PixelsPerUnit() const { return m_ppu; }
  bool Bold() const { return m_bold; }
  // Advance width of a UTF-8 run, in design units.
  float MeasureWidth(std::string_view utf8) const;
  // Distance between baselines, in design units.
  float LineHeight() const { return m_lineSkip / m_ppu; }
  float Ascent() const { return m_ascent / m_ppu; }
  float Descent() const { return m_descent / m_ppu; }  // positive, below the baseline

 private:
  FaceHandles* m_face;
  int m_pixelSize;
  float m_ppu;
  bool m_bold;
  float m_lineSkip = 0, m_ascent = 0, m_descent = 0;  // pixels, read once
};

class Fonts {
 public:
  // nullptr (error logged once) when no font can be opened.
  static Font* Get(float designPixelSize, bool bold = false);
  // The face used for a weight, found once per process.
  static std::optional<FontFace> Face(bool bold);
  // A font file to use instead of the CJK search ("" clears).
  static void SetOverride(std::string pathAndIndex);
  // How many fonts (sizes and weights) there are, and how many times faces
  // are open for them.
  static size_t Count() { return Cache().size(); }
  static size_t OpenFaces();
  // At most this many openings of one face (2 by default, at least 1).
  static void SetOpeningsPerFace(size_t n);
  // Closes every font (needed before TTF_Quit).
  static void Clear();

 private:
  // Keyed by pixel size, weight and the pixels-per-unit it was made for.
  static std::map<std::tuple<int, bool, float>, std::unique_ptr<Font>>& Cache();
};

}  // namespace engine

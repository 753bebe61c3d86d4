/*
 * Turns a design size and weight into a cached Font. Get scales the size to pixels, Face picks a
 * file and face index, and FaceHandles keeps a few SDL_ttf openings that fonts of different sizes
 * take turns using. A Font therefore stores no TTF_Font of its own but asks its FaceHandles for
 * one at each use. The caches are plain process-wide statics without locks, and Clear empties the
 * fonts and their openings together.
 */
#include "engine/render/Fonts.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/FontNames.h"
#include "engine/render/TextCache.h"
#include "engine/render/UIScaler.h"

extern char** environ;

namespace engine {
namespace {
constexpr const char* kFamily = "Noto Sans CJK SC";

struct FaceState {
  // Indexed by weight, 0 regular and 1 bold. A true entry with an empty face records a search that
  // found nothing, so it is not run again.
  bool searched[2] = {false, false};
  std::optional<FontFace> face[2];
  std::string override;
  bool overrideRead = false;
  bool reportedMissing = false;
};
FaceState& State() {
  static FaceState s;
  return s;
}

// Font files are mapped once and read from memory: FreeType then reads
// faces without a system call per small read, and every size opened later
// shares the same pages. Mappings live for the process.
struct Mapping {
  // Null when the file could not be mapped; OpenFace then opens it by path.
  void* data = nullptr;
  size_t size = 0;
};
std::map<std::string, Mapping>& Mappings() {
  static std::map<std::string, Mapping> m;
  return m;
}

TTF_Font* OpenFace(const std::string& path, int px, long index) {
  auto& maps = Mappings();
  auto it = maps.find(path);
  if (it == maps.end()) {
    Mapping m;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // An empty file cannot be mapped, and only a regular file has a size that can be relied on
    // here.
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) m = {p, size_t(st.st_size)};
    }
    // The mapping stays valid after its descriptor is closed. A failed mapping is stored too, so
    // it is tried once per path.
    if (fd >= 0) close(fd);
    it = maps.emplace(path, m).first;
  }
  if (!it->second.data) return TTF_OpenFontIndex(path.c_str(), px, index);
  // SDL takes the size as an int, hence the cap.
  SDL_RWops* rw = SDL_RWFromConstMem(it->second.data, int(std::min<size_t>(it->second.size, INT32_MAX)));
  // The 1 hands rw to SDL_ttf, which frees it with the font; the mapped bytes stay, as the font
  // reads from them while it is open.
  return rw ? TTF_OpenFontIndexRW(rw, 1, px, index) : nullptr;
}

bool EnsureTtf() { return TTF_WasInit() > 0 || TTF_Init() == 0; }

bool FaceIs(const std::string& path, long index, bool bold) {
  // Names do not depend on the size, so any small one will do.
  TTF_Font* f = OpenFace(path, 12, index);
  if (!f) return false;
  const char* family = TTF_FontFaceFamilyName(f);
  const char* style = TTF_FontFaceStyleName(f);
  bool match = family && std::string_view(family) == kFamily && style &&
               std::string_view(style) == (bold ? "Bold" : "Regular");
  TTF_CloseFont(f);
  return match;
}

// Every face of the file, opened and asked (slow: each face is loaded).
std::optional<FontFace> ScanFaces(const std::string& path, bool bold) {
  TTF_Font* first = OpenFace(path, 12, 0);
  if (!first) return std::nullopt;
  long faces = TTF_FontFaces(first);
  TTF_CloseFont(first);
  for (long i = 0; i < faces; ++i)
    if (FaceIs(path, i, bold)) return FontFace{path, i};
  return std::nullopt;
}

// The face of the collection at path whose family is kFamily and whose
// style is the weight asked for, found through the name tables (a few
// small reads); Fonts::Get confirms it on the face it opens.
std::optional<FontFace> ScanCollection(const std::string& path, bool bold) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::vector<FaceNames> names = ReadFaceNames(path);
  // No names at all means the reader did not recognise the file, so the slow scan decides. When
  // names were read but none match, the file is given up without opening a face.
  if (names.empty()) return ScanFaces(path, bold);
  for (const FaceNames& n : names)
    if (n.family == kFamily && n.style == (bold ? "Bold" : "Regular")) return FontFace{path, n.index};
  return std::nullopt;
}

// fontconfig's answer for the family, with fixed arguments and no shell.
std::optional<FontFace> AskFontconfig(bool bold) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // In the child, the pipe's write end becomes standard output and both original descriptors are
  // closed.
  posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addclose(&fa, fds[1]);
  std::string pattern = std::string(kFamily) + (bold ? ":style=Bold" : ":style=Regular");
  char a0[] = "fc-match", a1[] = "-f", a2[] = "%{file}:%{index}";
  char* argv[] = {a0, a1, a2, pattern.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "fc-match", &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent must drop its own write end before reading, or the read loop would never see the
  // end of the output.
  close(fds[1]);
  std::string out;
  if (rc == 0) {
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0 && out.size() < 4096) out.append(buf, size_t(n));
    int status = 0;
    // Collects the child so that it does not stay behind as a zombie.
    waitpid(pid, &status, 0);
  }
  close(fds[0]);
  // The last colon is the separator, since a path may contain others: "/a:b/c.ttc:2" gives
  // "/a:b/c.ttc" and face 2.
  size_t colon = out.rfind(':');
  if (rc != 0 || colon == std::string::npos || colon == 0) return std::nullopt;
  FontFace face{out.substr(0, colon), std::atol(out.c_str() + colon + 1)};
  // Only take it when it is the family asked for (fontconfig substitutes).
  TTF_Font* f = OpenFace(face.path, 12, face.index);
  if (!f) return std::nullopt;
  const char* family = TTF_FontFaceFamilyName(f);
  bool ok = family && std::string_view(family) == kFamily;
  TTF_CloseFont(f);
  return ok ? std::optional<FontFace>(face) : std::nullopt;
}

std::optional<FontFace> ParseOverride(const std::string& value) {
  if (value.empty()) return std::nullopt;
  size_t colon = value.rfind(':');
  // Only digits after the last colon count as a face index: "f.ttc:2" is face 2 of f.ttc, while
  // "a:b.ttf" is taken whole as a path with face 0.
  if (colon != std::string::npos && colon + 1 < value.size() &&
      value.find_first_not_of("0123456789", colon + 1) == std::string::npos)
    return FontFace{value.substr(0, colon), std::atol(value.c_str() + colon + 1)};
  return FontFace{value, 0};
}
}  // namespace

// [SECTION] Face openings

struct FaceHandles {
  std::string path;
  long index = 0;
  // The regular face drawn bold by SDL_ttf, used when there is no bold one.
  bool synthBold = false;
  bool checked = false;  // the family of the opened face was confirmed
  struct Opening {
    TTF_Font* ttf;
    int px;
    // Value of clock at the last use; the smallest marks the opening to reuse.
    uint64_t used;
  };
  std::vector<Opening> openings;
  uint64_t clock = 0;

  ~FaceHandles() {
    // Once SDL_ttf has been shut down its fonts must not be closed any more, so they are simply
    // dropped.
    if (TTF_WasInit())
      for (Opening& o : openings) TTF_CloseFont(o.ttf);
  }
  // An opening at px: one at that size already, a new one while there are
  // fewer than the limit, else the least recently used set to px.
  TTF_Font* At(int px);
};

namespace {
size_t g_openingsPerFace = 2;
std::map<std::tuple<std::string, long, bool>, std::unique_ptr<FaceHandles>>& Faces() {
  static std::map<std::tuple<std::string, long, bool>, std::unique_ptr<FaceHandles>> faces;
  return faces;
}
FaceHandles* HandlesFor(const FontFace& face, bool synthBold) {
  // The unique_ptr keeps the address stable while the map grows; each Font holds it as a raw
  // pointer until the entry is erased.
  auto& slot = Faces()[std::make_tuple(face.path, face.index, synthBold)];
  if (!slot) {
    slot = std::make_unique<FaceHandles>();
    slot->path = face.path;
    slot->index = face.index;
    slot->synthBold = synthBold;
  }
  return slot.get();
}
}  // namespace

TTF_Font* FaceHandles::At(int px) {
  ++clock;
  for (Opening& o : openings)
    if (o.px == px) {
      o.used = clock;
      return o.ttf;
    }
  if (openings.size() < g_openingsPerFace) {
    TTF_Font* f = OpenFace(path, px, index);
    if (!f) return nullptr;
    if (synthBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    openings.push_back({f, px, clock});
    return f;
  }
  // With a limit of 2 and openings at 20 and 30 px, asking for 40 resizes the one used longest
  // ago. Pointers handed out for it earlier now draw at 40, which is why callers fetch the face
  // again for each use.
  auto lru = std::min_element(openings.begin(), openings.end(),
                              [](const Opening& a, const Opening& b) { return a.used < b.used; });
  if (TTF_SetFontSize(lru->ttf, px) != 0) {
    Log::Error(std::string("[Fonts] cannot set size ") + std::to_string(px) + ": " + TTF_GetError());
    return nullptr;
  }
  lru->px = px;
  lru->used = clock;
  return lru->ttf;
}

// [SECTION] Font

Font::Font(FaceHandles* face, TTF_Font* opened, int pixelSize, float pixelsPerUnit, bool bold)
    : m_face(face), m_pixelSize(pixelSize), m_ppu(pixelsPerUnit), m_bold(bold) {
  // Read here because the shared opening may be set to another size later; the line metrics then
  // need no further call on it.
  if (opened) {
    m_lineSkip = float(TTF_FontLineSkip(opened));
    m_ascent = float(TTF_FontAscent(opened));
    // SDL_ttf gives the descent as a negative number below the baseline.
    m_descent = float(-TTF_FontDescent(opened));
  }
}

TTF_Font* Font::Ttf() const { return m_face ? m_face->At(m_pixelSize) : nullptr; }

float Font::MeasureWidth(std::string_view utf8) const {
  if (utf8.empty()) return 0;
  TTF_Font* ttf = Ttf();
  if (!ttf) return 0;
  // SDL_ttf needs a terminating zero, which a string_view does not promise.
  std::string s(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(ttf, s.c_str(), &w, &h) != 0) return 0;
  // From pixels back to design units: 90 px at 1.5 pixels per unit is 60.
  return float(w) / m_ppu;
}

// [SECTION] Fonts

std::map<std::tuple<int, bool, float>, std::unique_ptr<Font>>& Fonts::Cache() {
  static std::map<std::tuple<int, bool, float>, std::unique_ptr<Font>> cache;
  return cache;
}

void Fonts::SetOverride(std::string pathAndIndex) {
  FaceState& st = State();
  st.override = std::move(pathAndIndex);
  // An explicit choice, even an empty one, keeps the environment variable from being read later.
  st.overrideRead = true;
  st.searched[0] = st.searched[1] = false;
  st.reportedMissing = false;
  // Every Font pointer obtained before this call is invalid afterwards.
  Clear();
}

std::optional<FontFace> Fonts::Face(bool bold) {
  FaceState& st = State();
  if (!st.overrideRead) {
    st.overrideRead = true;
    if (const char* env = std::getenv("EXAMYEAR_FONT")) st.override = env;
  }
  // Whether the named file opens is not checked here; a bad one shows up in Get.
  if (!st.override.empty()) return ParseOverride(st.override);
  if (st.searched[bold]) return st.face[bold];
  // Marked before searching, so a failed search also counts as done.
  st.searched[bold] = true;
  if (!EnsureTtf()) return std::nullopt;
  const char* file = bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc";
  for (const char* dir : {"/usr/share/fonts/opentype/noto/", "/usr/share/fonts/noto-cjk/",
                          "/usr/share/fonts/truetype/noto/"}) {
    st.face[bold] = ScanCollection(std::string(dir) + file, bold);
    if (st.face[bold]) return st.face[bold];
  }
  st.face[bold] = AskFontconfig(bold);
  return st.face[bold];
}

Font* Fonts::Get(float designPixelSize, bool bold) {
  const float ppu = UIScaler::Main().PixelsPerUnit();
  // Size 18 at 1.5 pixels per unit is 27 px; tiny sizes are raised to 1.
  const int px = std::max(1, int(std::lround(designPixelSize * ppu)));
  // The scale belongs in the key: 20 at 1.5 and 30 at 1.0 are both 30 px, but their measures in
  // design units differ.
  auto key = std::make_tuple(px, bold, ppu);
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();
  if (!EnsureTtf()) return nullptr;
  // A missing bold face falls back to the regular one drawn bold.
  std::optional<FontFace> face = Face(bold);
  bool synthBold = false;
  if (!face && bold) {
    face = Face(false);
    // Synthetic bold gets its own FaceHandles, so the bold style set on its openings does not
    // reach regular text.
    synthBold = face.has_value();
  }
  FaceHandles* handles = face ? HandlesFor(*face, synthBold) : nullptr;
  TTF_Font* ttf = handles ? handles->At(px) : nullptr;
  // An override may be of any family, so only a searched face is checked, once per FaceHandles.
  if (ttf && State().override.empty() && !handles->checked) {
    // The name tables pointed here; the loaded face has the last word.
    const char* family = TTF_FontFaceFamilyName(ttf);
    if (!family || std::string_view(family) != kFamily) {
      // Erasing closes ttf and destroys handles, so both are cleared before anything else is
      // tried. No Font refers to them yet, as one is built only after this check.
      Faces().erase(std::make_tuple(face->path, face->index, synthBold));
      ttf = nullptr;
      handles = nullptr;
      // With synthBold the file is the regular one, so the regular style is looked for.
      face = ScanFaces(face->path, bold && !synthBold);
      // Remembers the corrected face, or its absence, for later calls of Face.
      State().face[bold && !synthBold] = face;
      if (face) {
        handles = HandlesFor(*face, synthBold);
        ttf = handles->At(px);
      }
    }
    if (handles) handles->checked = true;
  }
  if (!ttf) {
    if (!State().reportedMissing) {
      State().reportedMissing = true;
      Log::Error(std::string("[Fonts.Get] no usable font for \"") + kFamily + "\"" +
                 (face ? ": " + face->path + ": " + TTF_GetError() : std::string()));
    }
    // The failure is not cached as a font, so the next Get tries to open one again.
    return nullptr;
  }
  auto font = std::make_unique<Font>(handles, ttf, px, ppu, bold);
  Font* raw = font.get();
  cache.emplace(key, std::move(font));
  return raw;
}

size_t Fonts::OpenFaces() {
  size_t n = 0;
  for (auto& [key, f] : Faces()) n += f->openings.size();
  return n;
}

void Fonts::SetOpeningsPerFace(size_t n) {
  g_openingsPerFace = std::max<size_t>(1, n);
  for (auto& [key, f] : Faces())
    while (f->openings.size() > g_openingsPerFace) {
      // Fonts survive this, since they ask At for an opening each time, but a TTF_Font pointer
      // still held by a caller may be closed here.
      if (TTF_WasInit()) TTF_CloseFont(f->openings.back().ttf);
      f->openings.pop_back();
    }
}

void Fonts::Clear() {
  // Cached lines are keyed by font: they go with the fonts.
  TextCache::Clear();
  // Fonts go before the FaceHandles they point to, whose destructor closes the openings. File
  // mappings and the faces already found are kept, so opening fonts again needs no new search.
  Cache().clear();
  Faces().clear();
}

}  // namespace engine

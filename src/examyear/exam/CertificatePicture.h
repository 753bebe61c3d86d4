#pragma once
// CertificatePicture: draws a view by itself, offscreen, at its design size
// (one pixel per design unit, whatever the window's scale) and saves it as a
// PNG in the folder "Certificates" beside "Savefile" in the persistent data
// folder. Files are named by the local date and a counter
// ("certificate_20240609_1.png"), never by what the player typed, and an
// existing file is never overwritten.
#include <cstdint>
#include <string>

namespace engine {
class View;
}

class CertificatePicture {
 public:
  static constexpr const char* FOLDER = "Certificates";

  // The folder the pictures go to (not created).
  static std::string Folder();
  // The first free name for the date of `worldTime` (seconds since 1970).
  static std::string NextPath(int64_t worldTime);
  // Draws view (its own rectangle, at full opacity, without its parents'
  // movement) and saves it; the file's path, or "" (logged) on failure.
  static std::string Save(engine::View* view, int64_t worldTime);
};

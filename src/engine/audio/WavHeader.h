#pragma once
// WavHeader: a PCM WAV file's format and where its data lies, read from its
// chunks without its data (a long track is megabytes).
#include <cstdint>
#include <filesystem>

namespace engine {

struct WavHeader {
  bool ok = false;  // a PCM WAV with whole-byte samples and a data chunk
  int frequency = 0, channels = 0, bits = 0, frameBytes = 0;
  uint64_t dataOffset = 0;  // of the first sample, from the file's start
  uint64_t dataBytes = 0;   // a data chunk cut short by the file's end counts what is there

  uint64_t Frames() const { return frameBytes > 0 ? dataBytes / uint64_t(frameBytes) : 0; }
  double Seconds() const { return frequency > 0 ? double(Frames()) / frequency : 0.0; }

  // Not ok for anything but a PCM WAV (or a file that cannot be read).
  static WavHeader Read(const std::filesystem::path& file);
};

}  // namespace engine

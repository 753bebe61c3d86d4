/*
 * Walks the chunks of a RIFF file to learn the sample format and the extent of the data. The walk
 * ends at the first data chunk, so the fmt chunk must come before it for ok to be set.
 */
#include "engine/audio/WavHeader.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

WavHeader WavHeader::Read(const std::filesystem::path& file) {
  WavHeader h;
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) return h;
  const Sint64 size = SDL_RWsize(rw);
  Uint8 riff[12];
  bool fmt = false;
  if (SDL_RWread(rw, riff, 1, 12) == 12 && std::memcmp(riff, "RIFF", 4) == 0 && std::memcmp(riff + 8, "WAVE", 4) == 0) {
    for (Uint8 head[8]; SDL_RWread(rw, head, 1, 8) == 8;) {
      const Uint32 bytes = Uint32(head[4]) | Uint32(head[5]) << 8 | Uint32(head[6]) << 16 | Uint32(head[7]) << 24;
      const Sint64 at = SDL_RWtell(rw);
      if (std::memcmp(head, "fmt ", 4) == 0 && bytes >= 16) {
        Uint8 f[16];
        if (SDL_RWread(rw, f, 1, 16) != 16) break;
        const int tag = f[0] | f[1] << 8;
        h.bits = f[14] | f[15] << 8;
        h.channels = f[2] | f[3] << 8;
        h.frequency = int(Uint32(f[4]) | Uint32(f[5]) << 8 | Uint32(f[6]) << 16 | Uint32(f[7]) << 24);
        // 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame.
        h.frameBytes = h.bits / 8 * h.channels;
        fmt = tag == 1 && h.bits % 8 == 0 && h.frameBytes > 0 && h.frequency > 0;
        if (!fmt) break;
      } else if (std::memcmp(head, "data", 4) == 0) {
        h.dataOffset = uint64_t(at);
        // A chunk claiming 1000 bytes at offset 44 of a 500-byte file counts 456.
        h.dataBytes = std::min<uint64_t>(bytes, uint64_t(std::max<Sint64>(0, size - at)));
        h.ok = fmt;
        break;
      }
      // Chunks are padded to an even length: after 5 bytes the next header is at + 6. Seeking from
      // `at` also skips the rest of a longer fmt chunk.
      if (SDL_RWseek(rw, at + bytes + (bytes & 1), RW_SEEK_SET) < 0) break;
    }
  }
  SDL_RWclose(rw);
  return h;
}

}  // namespace engine

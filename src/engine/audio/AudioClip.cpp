#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioInternal.h"
#include "engine/audio/MixerLib.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& ClipCache() {
  static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
  return cache;
}
// A PCM WAV file's format and data size from its chunks, without its data
// (a long track is megabytes); ok is false for anything else.
struct WavHeader {
  bool ok = false;
  int frequency = 0, channels = 0, frameBytes = 0;
  uint64_t dataBytes = 0;
};
WavHeader ReadWavHeader(const std::filesystem::path& file) {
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
        const int tag = f[0] | f[1] << 8, bits = f[14] | f[15] << 8;
        h.channels = f[2] | f[3] << 8;
        h.frequency = int(Uint32(f[4]) | Uint32(f[5]) << 8 | Uint32(f[6]) << 16 | Uint32(f[7]) << 24);
        h.frameBytes = bits / 8 * h.channels;
        fmt = tag == 1 && bits % 8 == 0 && h.frameBytes > 0 && h.frequency > 0;
        if (!fmt) break;
      } else if (std::memcmp(head, "data", 4) == 0) {
        // A data chunk cut short by the file's end counts what is there.
        h.dataBytes = std::min<uint64_t>(bytes, uint64_t(std::max<Sint64>(0, size - at)));
        h.ok = fmt;
        break;
      }
      if (SDL_RWseek(rw, at + bytes + (bytes & 1), RW_SEEK_SET) < 0) break;
    }
  }
  SDL_RWclose(rw);
  return h;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
  auto& cache = ClipCache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  std::string path(resourcePath);
  auto file = Assets::Resolve(path, {".wav", ".ogg"});
  if (!file) {
    Log::Warning("[AudioClip.Load] no audio file for " + path);
    return nullptr;
  }
  auto clip = LoadFile(*file);
  if (!clip) return nullptr;
  clip->m_name = path;
  cache.emplace(path, clip);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->m_name = file.string();
  clip->m_file = file;
  audio_internal::RegisterClip(clip.get());
  if (Audio::OpenIfRequested()) {
    Mix_Chunk* chunk = clip->Chunk();
    if (!chunk) return nullptr;  // Chunk() warned
    Audio::Format f = Audio::OutputFormat();
    clip->m_frequency = f.frequency;
    clip->m_channels = f.channels;
    clip->m_length = float(double(chunk->alen) / (double(f.frequency) * f.channels * f.bytesPerSample));
    return clip;
  }
  // Silent mode: the length from the header; only a file it cannot read
  // that way is read whole.
  if (WavHeader h = ReadWavHeader(file); h.ok) {
    clip->m_frequency = h.frequency;
    clip->m_channels = h.channels;
    clip->m_length = float(double(h.dataBytes) / (double(h.frequency) * h.frameBytes));
    return clip;
  }
  SDL_AudioSpec wav{};
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &wav, &buffer, &bytes)) {
    Log::Warning("[AudioClip.Load] cannot read " + file.string() + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_FreeWAV(buffer);
  int frameBytes = int(SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
  if (frameBytes <= 0 || wav.freq <= 0) {
    Log::Warning("[AudioClip.Load] bad format in " + file.string());
    return nullptr;
  }
  clip->m_frequency = wav.freq;
  clip->m_channels = wav.channels;
  clip->m_length = float(double(bytes) / (double(wav.freq) * frameBytes));
  return clip;
}

void AudioClip::ClearCache() { ClipCache().clear(); }

bool AudioClip::LoadAhead(std::string_view resourcePath) {
  if (ClipCache().count(resourcePath)) return true;
  auto file = Assets::Resolve(std::string(resourcePath), {".wav", ".ogg"});
  return file && audio_internal::DecodeAhead(file->string());
}

AudioClip::~AudioClip() {
  ReleaseChunk();
  audio_internal::UnregisterClip(this);
}

Mix_Chunk* AudioClip::Chunk() {
  if (m_chunk || m_chunkFailed || !Audio::OpenIfRequested()) return m_chunk;
  bool failed = false;
  std::string why;
  m_chunk = audio_internal::TakeDecoded(m_file.string(), &failed, &why);
  if (!m_chunk && !failed) {
    m_chunk = audio_internal::Mixer()->LoadWAV_RW(SDL_RWFromFile(m_file.string().c_str(), "rb"), 1);
    if (!m_chunk) why = SDL_GetError();
  }
  if (!m_chunk) {
    m_chunkFailed = true;
    Log::Warning("[AudioClip.Load] cannot decode " + m_file.string() + ": " + why);
  }
  return m_chunk;
}

void AudioClip::ReleaseChunk() {
  if (m_chunk) audio_internal::Mixer()->FreeChunk(m_chunk);
  m_chunk = nullptr;
  m_chunkFailed = false;
}

}  // namespace engine

#include "engine/audio/AudioClip.h"

#include <SDL.h>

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
  // Silent mode: read the WAV header and data only for the length.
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

AudioClip::~AudioClip() {
  ReleaseChunk();
  audio_internal::UnregisterClip(this);
}

Mix_Chunk* AudioClip::Chunk() {
  if (m_chunk || m_chunkFailed || !Audio::OpenIfRequested()) return m_chunk;
  m_chunk = audio_internal::Mixer()->LoadWAV_RW(SDL_RWFromFile(m_file.string().c_str(), "rb"), 1);
  if (!m_chunk) {
    m_chunkFailed = true;
    Log::Warning("[AudioClip.Load] cannot decode " + m_file.string() + ": " + SDL_GetError());
  }
  return m_chunk;
}

void AudioClip::ReleaseChunk() {
  if (m_chunk) audio_internal::Mixer()->FreeChunk(m_chunk);
  m_chunk = nullptr;
  m_chunkFailed = false;
}

}  // namespace engine

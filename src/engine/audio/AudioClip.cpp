/*
 * Gives each clip its length at load time, while its samples may come later or never. LoadFile
 * reads the header first, then streams from the file, decodes through Chunk on an open device, or
 * only measures the length in silent mode. Chunk is where mixer data is obtained, either from the
 * audio worker or by decoding on the spot, and ReleaseChunk gives it back. Load adds a cache of
 * shared pointers on top.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <map>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioInternal.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/MixerLib.h"
#include "engine/audio/WavHeader.h"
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
  // Registered before anything can fail: an early null return destroys the clip, and its
  // destructor unregisters it.
  audio_internal::RegisterClip(clip.get());
  // A long PCM WAV plays from its file (AudioStream): only its header is read.
  // (Where the device is open, only when it takes the file's samples as they are.)
  const WavHeader h = WavHeader::Read(file);
  clip->m_streamed = Streams(h);
  if (clip->m_streamed) clip->m_wav = h;
  if (Audio::OpenIfRequested()) {
    Audio::Format f = Audio::OutputFormat();
    clip->m_frequency = f.frequency;
    clip->m_channels = f.channels;
    clip->m_streamed = clip->m_streamed && AudioStream::Feedable(h, f);
    if (clip->m_streamed) {
      clip->m_length = float(h.Seconds());
      return clip;
    }
    Mix_Chunk* chunk = clip->Chunk();
    if (!chunk) return nullptr;  // Chunk() warned
    // alen counts bytes in the device format: 352800 bytes at 44100 Hz, 2 channels and 2 bytes a
    // sample last 352800 / 176400 = 2 seconds.
    clip->m_length = float(double(chunk->alen) / (double(f.frequency) * f.channels * f.bytesPerSample));
    return clip;
  }
  // Silent mode: the length from the header; only a file it cannot read
  // that way is read whole.
  if (h.ok) {
    clip->m_frequency = h.frequency;
    clip->m_channels = h.channels;
    clip->m_length = float(h.Seconds());
    return clip;
  }
  SDL_AudioSpec wav{};
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &wav, &buffer, &bytes)) {
    Log::Warning("[AudioClip.Load] cannot read " + file.string() + ": " + SDL_GetError());
    return nullptr;
  }
  // Only the byte count is needed from here on, so the samples go before the checks that may
  // return.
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

// Drops the cache's references only; a clip still held elsewhere lives on, and the next Load of
// its path makes a new one.
void AudioClip::ClearCache() { ClipCache().clear(); }

bool AudioClip::LoadAhead(std::string_view resourcePath) {
  if (ClipCache().count(resourcePath)) return true;
  auto file = Assets::Resolve(std::string(resourcePath), {".wav", ".ogg"});
  if (!file) return false;
  // A track that streams is not decoded: its first blocks are read ahead
  // into the page cache instead.
  if (const WavHeader h = WavHeader::Read(*file); Streams(h)) {
    AudioStream::Warm(*file, h);
    return true;
  }
  // The worker files its result under this exact string, and Chunk asks for it by m_file.string(),
  // so the two must stay the same.
  return audio_internal::DecodeAhead(file->string());
}

AudioClip::~AudioClip() {
  ReleaseChunk();
  audio_internal::UnregisterClip(this);
}

Mix_Chunk* AudioClip::Chunk() {
  // A failed decode is remembered, so later calls return null without trying or warning again.
  if (m_chunk || m_chunkFailed || !Audio::OpenIfRequested()) return m_chunk;
  bool failed = false;
  std::string why;
  m_chunk = audio_internal::TakeDecoded(m_file.string(), &failed, &why);
  // A failure on the worker is final here too; only a file that was never queued is decoded now,
  // on the calling thread.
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

size_t AudioClip::DecodedBytes() const { return m_chunk ? size_t(m_chunk->alen) : 0; }

void AudioClip::ReleaseChunk() {
  if (m_chunk) audio_internal::Mixer()->FreeChunk(m_chunk);
  m_chunk = nullptr;
  // Forgetting the failure lets the file be tried again on the next device opened.
  m_chunkFailed = false;
}

}  // namespace engine

#pragma once
// AudioClip: decoded sound data, shared by every source that plays it.
//
// - Load() takes a resource path without extension ("Audios/Sound/Click"),
//   finds .wav then .ogg through the resource store's roots (Assets), and
//   caches the clip by path. A missing or unreadable file yields none and a
//   warning; it is tried again on the next call. After changing the roots,
//   ClearCache() drops clips found under the old ones.
// - LoadFile() reads a file by its own path (with extension), uncached.
// - While the device is open the clip holds SDL_mixer data converted to the
//   device format. In silent mode it keeps only its length; a WAV clip
//   loaded then gets its data when first played on an opened device.
// - A 16-bit PCM WAV of STREAM_FROM_SECONDS or more (the music) is not
//   decoded: each source playing it streams it from its file (AudioStream)
//   when the device takes its samples as they are (its rate and channels;
//   else it is decoded whole); it holds only its header.
//   Shorter clips (every effect) are decoded whole, to start at once.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/WavHeader.h"

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  static constexpr double STREAM_FROM_SECONDS = 10.0;

  static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
  static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);
  static void ClearCache();
  // Decodes the file of `resourcePath` for the device on the audio worker,
  // so a Load of it later finds its data ready. Only while the device is
  // open or opening in the background; false when nothing was queued. A
  // file that streams is not decoded: the kernel is asked to read its
  // first ring ahead (true).
  static bool LoadAhead(std::string_view resourcePath);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The resource path (or file path) it was loaded from.
  const std::string& Name() const { return m_name; }
  const std::filesystem::path& File() const { return m_file; }
  float Length() const { return m_length; }
  int Frequency() const { return m_frequency; }
  int Channels() const { return m_channels; }
  // Streamed from its file (above; in silent mode: if the device allows); its header.
  bool Streamed() const { return m_streamed; }
  const WavHeader& Wav() const { return m_wav; }

  // Mixer data for the open device, decoding now if needed; none in silent
  // mode or when decoding fails.
  Mix_Chunk* Chunk();
  // Frees the mixer data (the device is closing).
  void ReleaseChunk();
  // Bytes of decoded data it holds now.
  size_t DecodedBytes() const;

 private:
  AudioClip() = default;
  static bool Streams(const WavHeader& wav) { return wav.ok && wav.bits == 16 && wav.Seconds() >= STREAM_FROM_SECONDS; }
  std::string m_name;
  std::filesystem::path m_file;
  float m_length = 0.0f;
  int m_frequency = 0;
  int m_channels = 0;
  Mix_Chunk* m_chunk = nullptr;
  bool m_chunkFailed = false;
  bool m_streamed = false;
  WavHeader m_wav;
};

}  // namespace engine

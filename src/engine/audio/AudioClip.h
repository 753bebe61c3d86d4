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
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
  static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);
  static void ClearCache();
  // Decodes the file of `resourcePath` for the device on the audio worker,
  // so a Load of it later finds its data ready (a long music file takes
  // milliseconds to read and convert). Only while the device is open or
  // opening in the background; false when nothing was queued.
  static bool LoadAhead(std::string_view resourcePath);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The resource path (or file path) it was loaded from.
  const std::string& Name() const { return m_name; }
  float Length() const { return m_length; }
  int Frequency() const { return m_frequency; }
  int Channels() const { return m_channels; }

  // Mixer data for the open device, decoding now if needed; none in silent
  // mode or when decoding fails.
  Mix_Chunk* Chunk();
  // Frees the mixer data (the device is closing).
  void ReleaseChunk();

 private:
  AudioClip() = default;
  std::string m_name;
  std::filesystem::path m_file;
  float m_length = 0.0f;
  int m_frequency = 0;
  int m_channels = 0;
  Mix_Chunk* m_chunk = nullptr;
  bool m_chunkFailed = false;
};

}  // namespace engine

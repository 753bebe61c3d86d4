#pragma once
// AudioStream: a long PCM WAV played from its file through a small ring of
// samples in the device format, instead of decoded whole into memory (a
// music track is megabytes; the ring holds RING_FRAMES, 1.5 s at 44.1 kHz).
//
// - Three parties, no lock between them: the audio thread takes samples
//   out (Fill, from SDL_mixer's effect on the source's channel), the stream
//   thread reads the file into the ring (ReadAhead), the main thread opens,
//   starts and retires the stream. The ring is single-producer,
//   single-consumer on two atomic counters.
// - The stream thread serves every started stream; it is woken when a
//   stream's ring has room for a block (and at Start), sleeps otherwise,
//   and ends when no stream is left.
// - A looping stream goes on from the data's start at its end, sample for
//   sample as a decoded clip loops. One that does not loop ends (Ended) once
//   the ring is drained after the data's end.
// - A file cut short or unreadable while playing fails: what was read is
//   played, then silence, and Ended and Failed are set (the audio poll
//   ends the track with a warning). The file stays open while the stream
//   lives, so a file deleted meanwhile plays on; the next start opens it
//   again and finds it gone.
// - Feedable: 16-bit PCM in the device's rate and channel count, so the
//   file's samples are the device's as they stand (SDL's own conversion of
//   other formats goes through floats and rounds; a stream converting them
//   would not match the decoded clip). Other files are decoded whole.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/WavHeader.h"

namespace engine {

class AudioStream : public std::enable_shared_from_this<AudioStream> {
 public:
  static constexpr int RING_FRAMES = 65536;
  static constexpr int BLOCK_FRAMES = 8192;  // one read from the file

  static bool Feedable(const WavHeader& wav, const Audio::Format& device);
  // Opens `file` (whose header is `wav`) positioned `fromFrame` frames into
  // its data (wrapped when looping) and reads the first block. Null with
  // *why set when it cannot be opened or is no longer what its header said.
  static std::shared_ptr<AudioStream> Open(const std::filesystem::path& file, const WavHeader& wav,
                                           const Audio::Format& device, uint64_t fromFrame, bool loop,
                                           std::string* why);
  // Asks the kernel to read the data's start ahead (a track that plays soon).
  static void Warm(const std::filesystem::path& file, const WavHeader& wav);

  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // Main thread: hands the stream to the stream thread / takes it back.
  // After Retire the stream thread no longer reads it (it may hold it until
  // the read in progress ends); the audio thread must already be done.
  void Start();
  void Retire();

  // Audio thread: `len` bytes of output; silence past what the ring holds.
  void Fill(uint8_t* out, int len);
  // Stream thread (or a test): reads from the file what the ring has room
  // for; false once nothing more will be read.
  bool ReadAhead();

  bool Ended() const { return m_ended.load(std::memory_order_acquire); }
  // True (with the reason) once a read failed; read after Ended.
  bool Failed(std::string* why) const;
  const std::filesystem::path& File() const { return m_path; }
  // Bytes the stream holds for samples: its ring and its read buffer.
  size_t HeldBytes() const { return m_ring.size() + m_scratch.size(); }
  // Times the audio thread found the ring empty before the data's end.
  int Underruns() const { return m_underruns.load(std::memory_order_relaxed); }

  // Streams started and not retired, and their held bytes (tests, figures).
  static size_t LiveBytes();
  // True while the stream thread runs; else the audio poll reads ahead.
  static bool ThreadRunning();
  // Tests: the stream thread reads nothing while held (and the poll does
  // not read in its place), so what a test sees before it releases is certain.
  static void HoldThread(bool hold);
  // Ends the stream thread once no stream is left (the device closes).
  static void StopThread();

 private:
  friend struct AudioStreamThread;
  AudioStream() = default;
  // Reads at most `limitFrames` frames (ReadAhead: as many as fit).
  bool Read(size_t limitFrames);
  void Fail(std::string why);
  // Pushes `frames` frames from m_scratch into the ring.
  void Push(size_t frames);

  std::filesystem::path m_path;
  std::FILE* m_file = nullptr;
  WavHeader m_wav;
  int m_outFrameBytes = 0;
  bool m_loop = false;
  uint64_t m_nextFrame = 0;  // of the data, the next to read
  std::vector<uint8_t> m_ring;
  std::vector<uint8_t> m_scratch;
  std::atomic<uint64_t> m_written{0}, m_read{0};  // bytes, ever
  std::atomic<bool> m_done{false};   // nothing more is written
  std::atomic<bool> m_ended{false};  // done and drained
  std::atomic<bool> m_wanted{false};  // the ring has room: woken already
  std::atomic<int> m_underruns{0};
  mutable std::mutex m_failure;
  std::string m_why;
};

}  // namespace engine

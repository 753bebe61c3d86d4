/*
 * Plays a WAV by moving file bytes through a ring that one thread fills and another drains. Open
 * reads the first block on the caller's thread, Start lists the stream with a shared feeder, and
 * the feeder's thread then refills the ring whenever Fill finds room for a block and posts the
 * semaphore. Byte counters that only grow pass samples across without a lock; the feeder's mutex
 * guards just the list and the thread's lifetime. The end of data and a failed read take the same
 * route: m_done is set, Fill drains what is left, then m_ended is set.
 */
#include "engine/audio/AudioStream.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {
namespace {
// The stream thread and the streams it serves. Never destroyed: streams in
// other statics retire into it during exit.
struct Feeder {
  std::mutex mutex;
  std::vector<std::shared_ptr<AudioStream>> streams;
  SDL_sem* wake = SDL_CreateSemaphore(0);
  SDL_Thread* thread = nullptr;
  bool running = false;
  bool stop = false;
  std::atomic<bool> held{false};
};
Feeder& TheFeeder() {
  static Feeder* feeder = new Feeder();
  return *feeder;
}
// Takes no mutex, so the audio thread can call it from Fill. The semaphore counts posts, so one
// made while the thread is busy reading is kept for its next wait.
void Wake() {
  if (SDL_sem* s = TheFeeder().wake) SDL_SemPost(s);
}
}  // namespace

// The stream thread: reads ahead for every stream each time one asks for it,
// until none is left.
struct AudioStreamThread {
  static int Main(void*) {
    Feeder& f = TheFeeder();
    std::vector<std::shared_ptr<AudioStream>> work;
    for (;;) {
      SDL_SemWait(f.wake);
      {
        std::lock_guard lock(f.mutex);
        // The decision to exit and running = false share one hold of the lock, so a concurrent
        // Start either has its stream seen here or finds running false and creates a new thread.
        if (f.stop || f.streams.empty()) {
          f.running = false;
          return 0;
        }
        // The copied shared pointers let the file reads run without the lock and keep a stream
        // alive if it is retired during its read.
        work = f.streams;
      }
      if (f.held.load()) {
        work.clear();
        continue;
      }
      for (const auto& s : work) {
        // Cleared before the read, so room that Fill frees during it can raise a new request;
        // clearing it afterwards could erase that request and leave the ring to run dry.
        s->m_wanted.store(false);
        s->ReadAhead();
      }
      work.clear();  // a retired stream closes here, not with the next wake
    }
  }
};

// Push copies file bytes unchanged, and WAV samples are little-endian, hence the byte order test
// beside the format match.
bool AudioStream::Feedable(const WavHeader& wav, const Audio::Format& device) {
  return SDL_BYTEORDER == SDL_LIL_ENDIAN && wav.ok && wav.bits == 16 && device.bytesPerSample == 2 &&
         wav.frequency == device.frequency && wav.channels == device.channels;
}

std::shared_ptr<AudioStream> AudioStream::Open(const std::filesystem::path& file, const WavHeader& wavAtLoad,
                                               const Audio::Format& device, uint64_t fromFrame, bool loop,
                                               std::string* why) {
  // The file as it is now: it may have changed since its clip was loaded.
  const WavHeader wav = WavHeader::Read(file);
  if (!wav.ok) {
    *why = std::filesystem::exists(file) ? "no longer a PCM WAV file" : "the file is gone";
    return nullptr;
  }
  if (!Feedable(wav, device) || wav.frequency != wavAtLoad.frequency || wav.channels != wavAtLoad.channels) {
    *why = "its format changed since it was loaded";
    return nullptr;
  }
  if (wav.Frames() == 0) {
    *why = "it holds no samples";
    return nullptr;
  }
  std::shared_ptr<AudioStream> s(new AudioStream());
  s->m_path = file;
  s->m_wav = wav;
  s->m_loop = loop;
  s->m_outFrameBytes = device.channels * device.bytesPerSample;
  // The empty file was refused above, so the modulo is defined. In a file of 100000 frames, a
  // start at 250000 becomes 50000 when looping and 100000, the end, when not.
  s->m_nextFrame = loop ? fromFrame % wav.Frames() : std::min(fromFrame, wav.Frames());
  s->m_file = std::fopen(file.string().c_str(), "rb");
  if (!s->m_file ||
      std::fseek(s->m_file, long(wav.dataOffset + s->m_nextFrame * uint64_t(wav.frameBytes)), SEEK_SET) != 0) {
    *why = std::string("cannot open it: ") + std::strerror(errno);
    return nullptr;
  }
  // A whole number of frames, so frames stay aligned across the wrap: 16-bit stereo gives 65536 x
  // 4 = 262144 bytes.
  s->m_ring.resize(size_t(RING_FRAMES) * size_t(s->m_outFrameBytes));
  s->m_scratch.resize(size_t(BLOCK_FRAMES) * size_t(wav.frameBytes));
  s->Read(BLOCK_FRAMES);  // the first block, so the channel starts with sound
  return s;
}

void AudioStream::Warm(const std::filesystem::path& file, const WavHeader& wav) {
#if defined(POSIX_FADV_WILLNEED)
  const int fd = ::open(file.string().c_str(), O_RDONLY);
  if (fd < 0) return;
  ::posix_fadvise(fd, off_t(wav.dataOffset), off_t(RING_FRAMES) * wav.frameBytes, POSIX_FADV_WILLNEED);
  ::close(fd);
#else
  (void)file, (void)wav;
#endif
}

// Runs on whichever thread drops the last reference, so the file is not closed under a read in
// progress.
AudioStream::~AudioStream() {
  if (m_file) std::fclose(m_file);
}

void AudioStream::Start() {
  Feeder& f = TheFeeder();
  {
    std::lock_guard lock(f.mutex);
    f.streams.push_back(shared_from_this());
    if (!f.running) {
      if (f.thread) SDL_WaitThread(f.thread, nullptr);  // ended, or ending without the lock
      f.thread = SDL_CreateThread(AudioStreamThread::Main, "audio-stream", nullptr);
      f.running = f.thread != nullptr;  // none: the audio poll reads ahead
    }
  }
  Wake();
}

void AudioStream::Retire() {
  Feeder& f = TheFeeder();
  {
    std::lock_guard lock(f.mutex);
    std::erase_if(f.streams, [this](const std::shared_ptr<AudioStream>& s) { return s.get() == this; });
  }
  Wake();  // the thread ends when it was the last
}

void AudioStream::Fill(uint8_t* out, int len) {
  if (len <= 0) return;
  // Loaded before m_written: once done is seen, the written count is final. In the other order, a
  // last block pushed between the two loads could be missed and the stream marked ended too early.
  const bool done = m_done.load(std::memory_order_acquire);
  const uint64_t read = m_read.load(std::memory_order_relaxed);
  const uint64_t avail = m_written.load(std::memory_order_acquire) - read;
  const size_t n = size_t(std::min<uint64_t>(avail, uint64_t(len)));
  // The copy splits where the ring wraps: with cap 262144, at 260096 and n 4096, 2048 bytes come
  // from the tail and 2048 from the start.
  const size_t cap = m_ring.size(), at = size_t(read % cap), first = std::min(n, cap - at);
  std::memcpy(out, m_ring.data() + at, first);
  std::memcpy(out + first, m_ring.data(), n - first);
  // Published after the copies, since the reader thread may overwrite these bytes as soon as it
  // sees the new count.
  m_read.store(read + n, std::memory_order_release);
  if (n < size_t(len)) std::memset(out + n, 0, size_t(len) - n);
  if (done) {
    if (n == avail) m_ended.store(true, std::memory_order_release);
    return;
  }
  if (n < size_t(len)) m_underruns.fetch_add(1, std::memory_order_relaxed);
  const size_t room = cap - size_t(avail - n);
  // The exchange lets only the first callback that finds room post a wake; later ones stay quiet
  // until the flag is cleared.
  if (room >= size_t(BLOCK_FRAMES) * size_t(m_outFrameBytes) && !m_wanted.exchange(true)) Wake();
}

bool AudioStream::ReadAhead() { return Read(size_t(-1)); }

bool AudioStream::Read(size_t limitFrames) {
  if (m_done.load(std::memory_order_relaxed)) return false;
  const uint64_t frames = m_wav.Frames();
  while (limitFrames > 0) {
    const uint64_t used = m_written.load(std::memory_order_relaxed) - m_read.load(std::memory_order_acquire);
    const size_t room = (m_ring.size() - size_t(used)) / size_t(m_outFrameBytes);
    if (room == 0) return true;
    // Tested only when the ring has room, so a short loop can wrap several times in one call. With
    // 10000 frames the reads are 8192, then 1808, then the start again.
    if (m_nextFrame >= frames) {
      if (!m_loop) {
        m_done.store(true, std::memory_order_release);
        return false;
      }
      if (std::fseek(m_file, long(m_wav.dataOffset), SEEK_SET) != 0) {
        Fail(std::string("cannot go back to its start: ") + std::strerror(errno));
        return false;
      }
      m_nextFrame = 0;
    }
    const size_t want = size_t(std::min<uint64_t>({room, uint64_t(BLOCK_FRAMES), frames - m_nextFrame, limitFrames}));
    const size_t got = std::fread(m_scratch.data(), size_t(m_wav.frameBytes), want, m_file);
    // Pushed before the short read is examined, so the frames that did arrive are still heard
    // ahead of the failure.
    Push(got);
    m_nextFrame += got;
    limitFrames -= got;
    if (got < want) {
      const bool error = std::ferror(m_file) != 0;
      char at[32];
      std::snprintf(at, sizeof at, "%.2f", double(m_nextFrame) / m_wav.frequency);
      Fail(error ? std::string("a read failed at ") + at + " s: " + std::strerror(errno)
                 : std::string("the file ends at ") + at + " s of its data (cut short)");
      return false;
    }
  }
  return true;
}

// Relies on Read having limited frames to the free room; there is no check here against
// overwriting unplayed samples.
void AudioStream::Push(size_t frames) {
  if (frames == 0) return;
  const size_t cap = m_ring.size();
  const uint64_t written = m_written.load(std::memory_order_relaxed);
  const size_t at = size_t(written % cap);
  const size_t bytes = frames * size_t(m_outFrameBytes);
  const size_t first = std::min(bytes, cap - at);
  std::memcpy(m_ring.data() + at, m_scratch.data(), first);
  std::memcpy(m_ring.data(), m_scratch.data() + first, bytes - first);
  m_written.store(written + bytes, std::memory_order_release);
}

void AudioStream::Fail(std::string why) {
  {
    std::lock_guard lock(m_failure);
    m_why = std::move(why);
  }
  // Set after the reason is stored, so whoever sees the stream end through Fill also finds the
  // reason in Failed.
  m_done.store(true, std::memory_order_release);
}

bool AudioStream::Failed(std::string* why) const {
  std::lock_guard lock(m_failure);
  if (why) *why = m_why;
  return !m_why.empty();
}

size_t AudioStream::LiveBytes() {
  Feeder& f = TheFeeder();
  std::lock_guard lock(f.mutex);
  size_t bytes = 0;
  for (const auto& s : f.streams) bytes += s->HeldBytes();
  return bytes;
}

bool AudioStream::ThreadRunning() {
  Feeder& f = TheFeeder();
  std::lock_guard lock(f.mutex);
  return f.running || f.held.load();
}

void AudioStream::HoldThread(bool hold) {
  TheFeeder().held.store(hold);
  if (!hold) {
    std::lock_guard lock(TheFeeder().mutex);
    // Wakes taken while held were dropped with m_wanted still set, which would keep Fill from
    // posting again.
    for (const auto& s : TheFeeder().streams) s->m_wanted.store(false);
    Wake();
  }
}

void AudioStream::StopThread() {
  Feeder& f = TheFeeder();
  SDL_Thread* thread = nullptr;
  {
    std::lock_guard lock(f.mutex);
    f.stop = true;
    thread = std::exchange(f.thread, nullptr);
  }
  Wake();
  // Waited for without the lock, because the thread needs it to see stop and return.
  if (thread) SDL_WaitThread(thread, nullptr);
  std::lock_guard lock(f.mutex);
  // Reset so that a later Start can run a new thread.
  f.stop = false;
  f.running = false;
}

}  // namespace engine

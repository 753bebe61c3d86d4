#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioInternal.h"
#include "engine/audio/AudioLimiter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/MixerLib.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
// The device opened on a worker thread, then files decoded for it there.
// The worker logs nothing and touches no source; what it made is taken
// over on the main thread (TakeOver).
struct Opener {
  std::mutex mutex;
  std::condition_variable changed;
  // The device, written once by the worker.
  bool finished = false;  // the open was tried
  bool ok = false;
  bool initedSubsystem = false;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  std::vector<std::string> warnings;
  // Files to decode for the device, and what they gave (null: failed).
  std::deque<std::string> toDecode;
  std::map<std::string, Mix_Chunk*> decoded;
  std::map<std::string, std::string> decodeErrors;
  bool idle = false;  // the worker has nothing left and is ending
  bool held = false;  // tests: the open is not reported until released
};
bool g_holdOpening = false;

struct AudioState {
  bool open = false;
  bool openOnFirstUse = false;
  // A worker runs (OpenInBackground); main thread only.
  // An SDL thread, not a std::thread: SDL frees what it keeps per thread
  // (its error text) when a thread it made ends.
  SDL_Thread* worker = nullptr;
  bool adopted = true;        // the worker's device was taken over
  double opening = 0;         // seconds of frames polled while it opened
  int endedUnheard = 0;       // sources that played out before it was ready
  bool triedInBackground = false;  // once until Close: a failed open is not tried every frame
  std::unique_ptr<Opener> opener;
  bool initedSubsystem = false;
  bool limited = false;  // the output limiter runs (a 16-bit device)
  Audio::Format format;
  std::vector<AudioSource*> sources;      // creation order
  std::vector<AudioClip*> clips;          // every live clip
  std::vector<AudioSource*> channelOwner; // index = SDL_mixer channel
};
// Never destroyed: clips and sources in other statics unregister from it
// during exit, in whatever order those statics go.
AudioState& State() {
  static AudioState* state = new AudioState();
  return *state;
}
constexpr int kInitialChannels = 16;
constexpr int kFrequency = 44100, kChunkFrames = 1024;
}  // namespace

namespace audio_internal {
void WorkerMain(void* opener, bool openDevice);
int OpenAndDecode(void* opener) {
  WorkerMain(opener, true);
  return 0;
}
int DecodeOnly(void* opener) {
  WorkerMain(opener, false);
  return 0;
}
void JoinWorker() {
  AudioState& s = State();
  if (s.worker) SDL_WaitThread(s.worker, nullptr);
  s.worker = nullptr;
}
void RegisterSource(AudioSource* source) { State().sources.push_back(source); }
void UnregisterSource(AudioSource* source) { std::erase(State().sources, source); }
void RegisterClip(AudioClip* clip) { State().clips.push_back(clip); }
void UnregisterClip(AudioClip* clip) { std::erase(State().clips, clip); }

int AcquireChannel(AudioSource* source) {
  AudioState& s = State();
  if (!s.open) return -1;
  auto it = std::find(s.channelOwner.begin(), s.channelOwner.end(), nullptr);
  if (it == s.channelOwner.end()) {
    size_t grown = std::max<size_t>(kInitialChannels, s.channelOwner.size() * 2);
    Mixer()->AllocateChannels(int(grown));
    s.channelOwner.resize(grown, nullptr);
    it = std::find(s.channelOwner.begin(), s.channelOwner.end(), nullptr);
  }
  *it = source;
  return int(it - s.channelOwner.begin());
}

void ReleaseChannel(int channel) {
  AudioState& s = State();
  if (channel < 0 || size_t(channel) >= s.channelOwner.size()) return;
  if (s.open) {
    Mixer()->HaltChannel(channel);
    // A halt drops a stream's effect only from a playing channel (not one
    // whose start failed).
    Mixer()->UnregisterAllEffects(channel);
  }
  s.channelOwner[size_t(channel)] = nullptr;
}

float ChannelGain() { return State().limited ? AudioLimiter::HEADROOM : 1.0f; }

bool Opening() { return State().opener && !State().adopted; }

void HoldBackgroundOpening(bool hold) {
  g_holdOpening = hold;
  if (hold || !State().opener) return;
  Opener& o = *State().opener;
  std::lock_guard lock(o.mutex);
  o.held = false;
  o.changed.notify_all();
}
void CountEndedUnheard() { ++State().endedUnheard; }

size_t HeldBytes() {
  size_t bytes = AudioStream::LiveBytes();
  for (AudioClip* clip : State().clips) bytes += clip->DecodedBytes();
  return bytes;
}

bool DecodeAhead(const std::string& file) {
  AudioState& s = State();
  if (s.open && !s.opener) {
    // Opened at once (Open): a worker only for decoding.
    s.opener = std::make_unique<Opener>();
    s.opener->finished = s.opener->ok = s.opener->idle = true;
  }
  if (!s.opener || (s.adopted && !s.open)) return false;
  Opener& o = *s.opener;
  {
    std::lock_guard lock(o.mutex);
    if (o.decoded.count(file) || std::find(o.toDecode.begin(), o.toDecode.end(), file) != o.toDecode.end()) return true;
    o.toDecode.push_back(file);
    if (!o.idle) return true;  // the running worker will come to it
  }
  // The worker has ended: one more for this file.
  JoinWorker();
  o.idle = false;
  s.worker = SDL_CreateThread(DecodeOnly, "audio-decode", &o);
  if (!s.worker) {  // no thread: decoded when first played instead
    std::lock_guard lock(o.mutex);
    o.toDecode.clear();
    o.idle = true;
    return false;
  }
  return true;
}

Mix_Chunk* TakeDecoded(const std::string& file, bool* failed, std::string* why) {
  AudioState& s = State();
  *failed = false;
  if (!s.opener) return nullptr;
  Opener& o = *s.opener;
  std::unique_lock lock(o.mutex);
  auto queued = [&] { return std::find(o.toDecode.begin(), o.toDecode.end(), file) != o.toDecode.end(); };
  if (!o.decoded.count(file) && !queued()) return nullptr;
  o.changed.wait(lock, [&] { return o.decoded.count(file) > 0; });
  Mix_Chunk* chunk = o.decoded[file];
  o.decoded.erase(file);
  if (!chunk) {
    *failed = true;
    *why = o.decodeErrors[file];
    o.decodeErrors.erase(file);
  }
  return chunk;
}

// The worker: opens the device (when asked), then decodes queued files
// until none is left.
void WorkerMain(void* openerPtr, bool openDevice) {
  Opener& o = *static_cast<Opener*>(openerPtr);
  if (openDevice) {
    std::string why;
    std::vector<std::string> warnings;
    bool ok = false, inited = false;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    const MixerLib* mix = LoadMixer(&why);
    const bool wasInit = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (!mix) {
      warnings.push_back(why);
      warnings.push_back("[Audio.Open] no SDL_mixer, running silent");
    } else if (!wasInit && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
      warnings.push_back(std::string("[Audio.Open] no audio device, running silent: ") + SDL_GetError());
    } else {
      inited = !wasInit;
      if (mix->OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) < 0) {
        warnings.push_back(std::string("[Audio.Open] no audio device, running silent: ") + SDL_GetError());
        if (inited) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        inited = false;
      } else {
        mix->QuerySpec(&frequency, &format, &channels);
        ok = true;
      }
    }
    std::unique_lock lock(o.mutex);
    o.changed.wait(lock, [&] { return !o.held; });
    o.finished = true;
    o.ok = ok;
    o.initedSubsystem = inited;
    o.frequency = frequency, o.channels = channels, o.format = format;
    o.warnings = std::move(warnings);
    o.changed.notify_all();
  }
  const MixerLib* mix = LoadMixer(nullptr);
  for (;;) {
    std::string file;
    bool ok = false;
    {
      std::lock_guard lock(o.mutex);
      if (o.toDecode.empty()) {
        o.idle = true;
        o.changed.notify_all();  // a take-over may be waiting for it
        return;
      }
      file = o.toDecode.front();
      ok = o.ok;
    }
    Mix_Chunk* chunk = ok && mix ? mix->LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1) : nullptr;
    std::string why = chunk ? "" : ok ? SDL_GetError() : "no device";
    std::lock_guard lock(o.mutex);
    o.toDecode.pop_front();
    o.decoded[file] = chunk;
    if (!chunk) o.decodeErrors[file] = why;
    o.changed.notify_all();
  }
}
}  // namespace audio_internal

// SDL_mixer's post-mix hook, on the audio thread: touches only the buffer.
static void LimitOutput(void*, Uint8* stream, int len) {
  if (len > 0) AudioLimiter::Process(reinterpret_cast<int16_t*>(stream), size_t(len) / sizeof(int16_t));
}

namespace Audio {

// The device is open at `frequency`, `format`, `channels`: the limiter, the
// channels, the state.
static void Adopt(int frequency, Uint16 format, int channels) {
  AudioState& s = State();
  const audio_internal::MixerLib* mix = audio_internal::Mixer();
  s.format = {frequency, channels, int(SDL_AUDIO_BITSIZE(format) / 8)};
  s.limited = format == AUDIO_S16SYS;
  if (s.limited) mix->SetPostMix(LimitOutput, nullptr);
  mix->AllocateChannels(kInitialChannels);
  s.channelOwner.assign(kInitialChannels, nullptr);
  s.open = true;
}

// Main thread: takes over the device the worker opened once it is ready
// (or, with `wait`, waits for it), and joins a worker that has finished.
static void TakeOver(bool wait) {
  AudioState& s = State();
  if (!s.opener) return;
  Opener& o = *s.opener;
  if (!s.adopted) {
    std::unique_lock lock(o.mutex);
    if (wait) o.changed.wait(lock, [&] { return o.finished; });
    if (!o.finished) return;
    s.adopted = true;
    const std::vector<std::string> warnings = std::move(o.warnings);
    const bool ok = o.ok;
    lock.unlock();
    for (const std::string& w : warnings) Log::Warning(w);
    if (ok) {
      s.initedSubsystem = o.initedSubsystem;
      Adopt(o.frequency, o.format, o.channels);
      // Sounds asked for while it opened are heard from where they stand.
      for (AudioSource* source : s.sources) source->StartQueued();
      if (s.endedUnheard > 0)
        Log::Info("[Audio.Open] the device was ready after " + std::to_string(int(s.opening * 1000)) + " ms; " +
                  std::to_string(s.endedUnheard) + " sound(s) asked for before had already ended and were not heard");
    }
    s.endedUnheard = 0;
    s.opening = 0;
  }
  bool idle = false;
  {
    std::unique_lock lock(o.mutex);
    if (wait) o.changed.wait(lock, [&] { return o.idle; });
    idle = o.idle;
  }
  if (idle) audio_internal::JoinWorker();
}

bool Open() {
  AudioState& s = State();
  s.openOnFirstUse = false;
  TakeOver(true);
  if (s.open) return true;
  const audio_internal::MixerLib* mix = audio_internal::Mixer();
  if (!mix) {
    Log::Warning("[Audio.Open] no SDL_mixer, running silent");
    return false;
  }
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
      Log::Warning(std::string("[Audio.Open] no audio device, running silent: ") + SDL_GetError());
      return false;
    }
    s.initedSubsystem = true;
  }
  if (mix->OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) < 0) {
    Log::Warning(std::string("[Audio.Open] no audio device, running silent: ") + SDL_GetError());
    if (s.initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.initedSubsystem = false;
    return false;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  mix->QuerySpec(&frequency, &format, &channels);
  Adopt(frequency, format, channels);
  return true;
}

void OpenInBackground() {
  AudioState& s = State();
  s.openOnFirstUse = false;
  TakeOver(false);
  if (s.open || !s.adopted || s.triedInBackground) return;  // open, opening, or tried
  s.triedInBackground = true;
  audio_internal::JoinWorker();  // a decoding worker from before
  s.opener = std::make_unique<Opener>();
  s.opener->held = g_holdOpening;
  s.adopted = false;
  s.opening = 0;
  s.endedUnheard = 0;
  s.worker = SDL_CreateThread(audio_internal::OpenAndDecode, "audio-open", s.opener.get());
  if (!s.worker) {  // no thread: opened at once instead
    s.opener.reset();
    s.adopted = true;
    Open();
  }
}

bool Opening() {
  TakeOver(false);
  return audio_internal::Opening();
}

void FinishOpening() { TakeOver(true); }

void OpenOnFirstUse() {
  if (!State().open && State().adopted) State().openOnFirstUse = true;
}

bool OpenIfRequested() {
  AudioState& s = State();
  TakeOver(false);
  if (s.openOnFirstUse) Open();
  return IsOpen();
}

void Close() {
  AudioState& s = State();
  s.openOnFirstUse = false;
  TakeOver(true);
  s.triedInBackground = false;
  // Decoded ahead and never asked for.
  if (s.opener) {
    for (auto& [file, chunk] : s.opener->decoded)
      if (chunk) audio_internal::Mixer()->FreeChunk(chunk);
    s.opener->decoded.clear();
    s.opener->decodeErrors.clear();
  }
  if (!s.open) return;
  AudioStopAll();
  AudioStream::StopThread();
  for (AudioClip* clip : s.clips) clip->ReleaseChunk();
  s.channelOwner.clear();
  if (s.limited) audio_internal::Mixer()->SetPostMix(nullptr, nullptr);
  s.limited = false;
  audio_internal::Mixer()->AllocateChannels(0);
  audio_internal::Mixer()->CloseAudio();
  if (s.initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.initedSubsystem = false;
  s.open = false;
}

// SDL_Quit closes the device under SDL_mixer's feet; notice it and go
// silent rather than mix into a dead device.
static void CheckDeviceAlive() {
  AudioState& s = State();
  if (!s.open || SDL_WasInit(SDL_INIT_AUDIO)) return;
  Log::Warning("[Audio.Update] SDL audio was shut down, running silent");
  s.initedSubsystem = false;
  Close();
}

bool IsOpen() {
  TakeOver(false);
  CheckDeviceAlive();
  return State().open;
}
Format OutputFormat() { return State().format; }
int ChannelCount() { return int(State().channelOwner.size()); }
void Update(float deltaSeconds) {
  if (audio_internal::Opening()) State().opening += deltaSeconds > 0 ? deltaSeconds : 0;
  TakeOver(false);
  CheckDeviceAlive();
  AudioPoll(deltaSeconds);
}

}  // namespace Audio

// Silences every source's channel without changing its state: after a
// close the sources go on silently.
void AudioStopAll() {
  for (AudioSource* source : State().sources) source->ReleaseChannel();
}

void AudioPoll(float deltaSeconds) {
  AudioState& s = State();
  if (!(deltaSeconds > 0.0f)) deltaSeconds = 0.0f;
  std::vector<unsigned long long> finished;
  for (AudioSource* src : s.sources) {
    if (src->m_state != AudioSource::State::Playing) continue;
    float length = src->m_clip ? src->m_clip->Length() : 0.0f;
    src->m_time += deltaSeconds;
    if (AudioStream* stream = src->m_stream.get()) {
      std::string why;
      if (stream->Ended() && stream->Failed(&why)) {
        // Cut short or unreadable: what was read has been heard; no finish callback.
        Log::Warning("[AudioSource] " + stream->File().string() + ": " + why + "; the track ends");
        src->ReleaseChannel();
        src->m_state = AudioSource::State::Stopped;
        src->m_time = 0.0f;
        continue;
      }
      if (!AudioStream::ThreadRunning()) stream->ReadAhead();  // no stream thread could start
    }
    bool channelEnded = src->m_channel >= 0 && (!audio_internal::Mixer()->Playing(src->m_channel) ||
                                                (src->m_stream && src->m_stream->Ended()));
    if (src->m_loop) {
      if (length > 0.0f) src->m_time = std::fmod(src->m_time, length);
      if (channelEnded) src->StartChannel();  // halted from outside: keep the loop going
    } else if (channelEnded || src->m_time >= length) {
      // Played out before the device opening in the background was ready: not heard.
      if (src->m_channel < 0 && audio_internal::Opening()) audio_internal::CountEndedUnheard();
      src->ReleaseChannel();
      src->m_state = AudioSource::State::Stopped;
      src->m_time = 0.0f;
      finished.push_back(src->m_serial);
      continue;
    }
    src->ApplyVolume();
  }
  // Callbacks run after the walk; each may create or destroy sources.
  for (unsigned long long serial : finished) {
    auto it = std::find_if(s.sources.begin(), s.sources.end(),
                           [serial](AudioSource* a) { return a->m_serial == serial; });
    if (it == s.sources.end() || !(*it)->m_onFinished) continue;
    auto callback = (*it)->m_onFinished;  // survives the source's destruction
    callback();
  }
}

}  // namespace engine

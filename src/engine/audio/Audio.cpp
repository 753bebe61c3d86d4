#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioInternal.h"
#include "engine/audio/AudioLimiter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerLib.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
struct AudioState {
  bool open = false;
  bool openOnFirstUse = false;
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
}  // namespace

namespace audio_internal {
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
  if (s.open) Mixer()->HaltChannel(channel);
  s.channelOwner[size_t(channel)] = nullptr;
}

float ChannelGain() { return State().limited ? AudioLimiter::HEADROOM : 1.0f; }
}  // namespace audio_internal

// SDL_mixer's post-mix hook, on the audio thread: touches only the buffer.
static void LimitOutput(void*, Uint8* stream, int len) {
  if (len > 0) AudioLimiter::Process(reinterpret_cast<int16_t*>(stream), size_t(len) / sizeof(int16_t));
}

namespace Audio {

bool Open() {
  AudioState& s = State();
  s.openOnFirstUse = false;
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
  if (mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) {
    Log::Warning(std::string("[Audio.Open] no audio device, running silent: ") + SDL_GetError());
    if (s.initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.initedSubsystem = false;
    return false;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  mix->QuerySpec(&frequency, &format, &channels);
  s.format = {frequency, channels, int(SDL_AUDIO_BITSIZE(format) / 8)};
  s.limited = format == AUDIO_S16SYS;
  if (s.limited) mix->SetPostMix(LimitOutput, nullptr);
  mix->AllocateChannels(kInitialChannels);
  s.channelOwner.assign(kInitialChannels, nullptr);
  s.open = true;
  return true;
}

void OpenOnFirstUse() {
  if (!State().open) State().openOnFirstUse = true;
}

bool OpenIfRequested() {
  AudioState& s = State();
  if (s.openOnFirstUse) Open();
  return IsOpen();
}

void Close() {
  AudioState& s = State();
  s.openOnFirstUse = false;
  if (!s.open) return;
  AudioStopAll();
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
  CheckDeviceAlive();
  return State().open;
}
Format OutputFormat() { return State().format; }
int ChannelCount() { return int(State().channelOwner.size()); }
void Update(float deltaSeconds) {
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
    bool channelEnded = src->m_channel >= 0 && !audio_internal::Mixer()->Playing(src->m_channel);
    if (src->m_loop) {
      if (length > 0.0f) src->m_time = std::fmod(src->m_time, length);
      if (channelEnded) src->StartChannel();  // halted from outside: keep the loop going
    } else if (channelEnded || src->m_time >= length) {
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

#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioInternal.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/MixerLib.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
unsigned long long g_nextSerial = 1;

// What a streamed source's channel plays: silence, looped, whole frames in
// any 16-bit device format (up to 8 channels). The effect below puts the
// stream's samples in its place.
Uint8 g_silence[48 * 250];
Mix_Chunk g_silentChunk{0, g_silence, sizeof g_silence, MIX_MAX_VOLUME};

// On the audio thread: the channel's share of the mix, before its volume.
void FillFromStream(int, void* samples, int len, void* stream) {
  static_cast<AudioStream*>(stream)->Fill(static_cast<Uint8*>(samples), len);
}
}  // namespace

AudioSource::AudioSource() : m_serial(g_nextSerial++) { audio_internal::RegisterSource(this); }

AudioSource::~AudioSource() {
  ReleaseChannel();
  audio_internal::UnregisterSource(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  Stop();
  m_clip = std::move(clip);
}

void AudioSource::SetOutputGroup(std::shared_ptr<AudioMixerGroup> group) {
  m_group = std::move(group);
  ApplyVolume();
}

void AudioSource::SetLoop(bool loop) {
  if (m_loop == loop) return;
  // SDL_mixer fixes a channel's loop count when it starts; the poll carries
  // the change out: a channel that ends while looping is restarted, and a
  // looping one stops at the clip's end once looping is off.
  m_loop = loop;
}

void AudioSource::SetVolume(float volume) {
  m_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume();
}

float AudioSource::EffectiveVolume() const {
  return m_volume * (m_group ? m_group->EffectiveGain() : 1.0f);
}

void AudioSource::Play() {
  if (!m_clip || m_state == State::Playing) return;
  if (m_state == State::Paused) {
    m_state = State::Playing;
    if (m_channel >= 0)
      audio_internal::Mixer()->Resume(m_channel);
    else
      StartQueued();  // paused before the device opened
    return;
  }
  m_state = State::Playing;
  m_time = 0.0f;
  StartChannel();
}

void AudioSource::Pause() {
  if (m_state != State::Playing) return;
  m_state = State::Paused;
  if (m_channel >= 0) audio_internal::Mixer()->Pause(m_channel);
}

void AudioSource::Stop() {
  ReleaseChannel();
  m_state = State::Stopped;
  m_time = 0.0f;
}

void AudioSource::StartQueued() {
  if (m_state == State::Playing && m_channel < 0 && m_clip) StartChannel(m_time);
}

void AudioSource::StartChannel(float from) {
  ReleaseChannel();
  if (m_clip && m_clip->Streamed() && AudioStream::Feedable(m_clip->Wav(), Audio::OutputFormat())) {
    StartStream(from);
    return;
  }
  Mix_Chunk* chunk = m_clip ? m_clip->Chunk() : nullptr;
  if (!chunk) return;  // silent: the poll still keeps time
  int loops = m_loop ? -1 : 0;
  if (from > 0.0f) {
    // The rest of the clip, whole sample frames, played once.
    const Audio::Format f = Audio::OutputFormat();
    const Uint32 frameBytes = Uint32(std::max(1, f.channels * f.bytesPerSample));
    const Uint32 offset = Uint32(double(from) * f.frequency) * frameBytes;
    if (offset >= chunk->alen) return;  // nothing left to hear
    m_rest = std::make_unique<Mix_Chunk>(Mix_Chunk{0, chunk->abuf + offset, chunk->alen - offset, chunk->volume});
    chunk = m_rest.get();
    loops = 0;
  }
  m_channel = audio_internal::AcquireChannel(this);
  if (m_channel < 0) return;
  ApplyVolume();
  if (audio_internal::Mixer()->PlayChannelTimed(m_channel, chunk, loops, -1) < 0) ReleaseChannel();
}

void AudioSource::StartStream(float from) {
  const Audio::Format f = Audio::OutputFormat();
  const uint64_t at = uint64_t(double(std::max(0.0f, from)) * f.frequency);
  if (!m_loop && at >= m_clip->Wav().Frames()) return;  // nothing left to hear
  std::string why;
  std::shared_ptr<AudioStream> stream = AudioStream::Open(m_clip->File(), m_clip->Wav(), f, at, m_loop, &why);
  if (!stream) {  // silent: the poll still keeps time
    Log::Warning("[AudioSource.Play] cannot stream " + m_clip->File().string() + ": " + why);
    return;
  }
  m_channel = audio_internal::AcquireChannel(this);
  if (m_channel < 0) return;
  ApplyVolume();
  const audio_internal::MixerLib* mix = audio_internal::Mixer();
  if (!mix->RegisterEffect(m_channel, FillFromStream, nullptr, stream.get())) {
    ReleaseChannel();
    return;
  }
  m_stream = std::move(stream);
  m_stream->Start();
  if (mix->PlayChannelTimed(m_channel, &g_silentChunk, -1, -1) < 0) ReleaseChannel();
}

void AudioSource::ReleaseChannel() {
  // Halts it and drops its effect: the rest (or the stream) is no longer read.
  if (m_channel >= 0) audio_internal::ReleaseChannel(m_channel);
  m_channel = -1;
  m_rest.reset();
  if (m_stream) {
    m_stream->Retire();
    if (int dry = m_stream->Underruns(); dry > 0)
      Log::Warning("[AudioSource] " + m_stream->File().string() + ": the stream ran dry " + std::to_string(dry) +
                   " time(s) (the file was read too slowly); silence was heard there");
  }
  m_stream.reset();
}

void AudioSource::ApplyVolume() const {
  if (m_channel < 0) return;
  const float gain = EffectiveVolume() * audio_internal::ChannelGain();
  audio_internal::Mixer()->Volume(m_channel, int(std::lround(gain * MIX_MAX_VOLUME)));
}

}  // namespace engine

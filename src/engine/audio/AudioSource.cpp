#include "engine/audio/AudioSource.h"


#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioInternal.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/MixerLib.h"

namespace engine {
namespace {
unsigned long long g_nextSerial = 1;
}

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
    if (m_channel >= 0) audio_internal::Mixer()->Resume(m_channel);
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

void AudioSource::StartChannel() {
  ReleaseChannel();
  Mix_Chunk* chunk = m_clip ? m_clip->Chunk() : nullptr;
  if (!chunk) return;  // silent: the poll still keeps time
  m_channel = audio_internal::AcquireChannel(this);
  if (m_channel < 0) return;
  ApplyVolume();
  if (audio_internal::Mixer()->PlayChannelTimed(m_channel, chunk, m_loop ? -1 : 0, -1) < 0) ReleaseChannel();
}

void AudioSource::ReleaseChannel() {
  if (m_channel < 0) return;
  audio_internal::ReleaseChannel(m_channel);
  m_channel = -1;
}

void AudioSource::ApplyVolume() const {
  if (m_channel < 0) return;
  const float gain = EffectiveVolume() * audio_internal::ChannelGain();
  audio_internal::Mixer()->Volume(m_channel, int(std::lround(gain * MIX_MAX_VOLUME)));
}

}  // namespace engine

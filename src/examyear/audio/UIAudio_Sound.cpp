/*
 * Plays each effect on a pooled source; a source without a clip counts as free, so taking the clip
 * off is what returns it to the pool.
 */
#include "examyear/audio/UIAudio_Sound.h"

#include <utility>

#include "engine/time/Deferred.h"
#include "examyear/audio/UIAudioManager.h"

UIAudio_Sound::UIAudio_Sound(UIAudioManager* audioManager, std::shared_ptr<engine::AudioMixerGroup> mixerGroup)
    : m_audioManager(audioManager), m_mixerGroup(std::move(mixerGroup)) {}

void UIAudio_Sound::SetAudio(std::shared_ptr<engine::AudioClip> clip) {
  if (!clip) return;
  engine::AudioSource* source = nullptr;
  for (auto& s : m_audioSources)
    if (!s->Clip()) {
      source = s.get();
      break;
    }
  if (!source) {
    m_audioSources.push_back(std::make_unique<engine::AudioSource>());
    source = m_audioSources.back().get();
    source->SetOutputGroup(m_mixerGroup);
  }
  // Read before SetClip, because std::move may leave `clip` null.
  const float length = clip->Length();
  source->SetLoop(false);
  source->SetClip(std::move(clip));
  source->Play();
  // Sources live as long as the pool, and the timer dies with the service.
  engine::Deferred::After(m_audioManager, length, [source] { source->SetClip(nullptr); });
}

void UIAudio_Sound::StopAllSounds() {
  // Timers go first: one left running would later cut off a new sound on the same source.
  engine::Deferred::CancelAll(m_audioManager);
  for (auto& s : m_audioSources) s->SetClip(nullptr);
}

#pragma once
// UIAudio_Sound: the sound-effect pool.
//
// - SetAudio(clip) plays the clip once on the first free source (one that
//   holds no clip), in pool order, or on a new source appended to the pool
//   when every source is busy. The pool never shrinks.
// - A finish timer (a deferred call owned by the audio service) takes the
//   clip off the source after the clip's length, which frees it. The source
//   itself stops at the clip's end in the audio poll; it stays busy until
//   its timer runs.
// - StopAllSounds() cancels every pending timer of the service and takes the
//   clip off every source: all silent, all free.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

class UIAudioManager;

class UIAudio_Sound {
 public:
  UIAudio_Sound(UIAudioManager* audioManager, std::shared_ptr<engine::AudioMixerGroup> mixerGroup);

  void SetAudio(std::shared_ptr<engine::AudioClip> clip);
  void StopAllSounds();

  const std::vector<std::unique_ptr<engine::AudioSource>>& Sources() const { return m_audioSources; }

 private:
  std::vector<std::unique_ptr<engine::AudioSource>> m_audioSources;
  UIAudioManager* m_audioManager;
  std::shared_ptr<engine::AudioMixerGroup> m_mixerGroup;
};

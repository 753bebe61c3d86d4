#pragma once
// UIAudio_Music: the music player, one looping source on the Music group.
//
// - SetAudio(clip, fade): a new clip replaces the track. With no track yet,
//   or without fade, it goes on at once and plays. Otherwise the volume fades
//   to 0 over FADE_DURATION and then the clip goes on and fades in (Play(true)).
//   The clip already on the source (or already waiting for its fade-out) is
//   no change; asking again for the track on the source while a switch waits
//   calls the switch off, so the latest request wins.
// - Play(fade): starts (or resumes) the source; with fade, the volume goes to
//   1 over FADE_DURATION. While a switch waits, the switch's own fade-in
//   follows its fade-out, so the old track really fades out first.
// - Stop(fade): pauses, after a fade to 0 when fade is set. A switch that
//   waits is completed silently: the new clip goes on, paused.
// - Fades on the source do not stack: each replaces the one running, so the
//   volume follows the latest request. Fades are tweens bound to the owner
//   component and die with it.
// The source keeps clip, play state and volume between calls.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/Tween.h"

namespace engine {
class Component;
}

class UIAudio_Music {
 public:
  static constexpr float FADE_DURATION = 0.5f;

  // owner: the component the fades belong to (the audio service).
  UIAudio_Music(engine::Component* owner, std::shared_ptr<engine::AudioMixerGroup> group);
  ~UIAudio_Music();
  UIAudio_Music(const UIAudio_Music&) = delete;
  UIAudio_Music& operator=(const UIAudio_Music&) = delete;

  void SetAudio(std::shared_ptr<engine::AudioClip> clip, bool fade);
  void Play(bool fade);
  void Stop(bool fade);

  engine::AudioSource& Source() { return *m_audioSource; }
  const engine::AudioSource& Source() const { return *m_audioSource; }
  // The clip that goes on when the running fade-out ends (none when idle).
  const std::shared_ptr<engine::AudioClip>& PendingClip() const { return m_pendingClip; }

 private:
  enum class FadeKind { None, In, SwitchOut, StopOut };
  void FadeTo(float volume, FadeKind kind);
  void OnFadeEnd(FadeKind kind);
  void KillFade();

  engine::Component* m_owner;
  std::unique_ptr<engine::AudioSource> m_audioSource;
  std::shared_ptr<engine::AudioClip> m_pendingClip;
  engine::TweenPtr m_fade;
  FadeKind m_fadeKind = FadeKind::None;
};

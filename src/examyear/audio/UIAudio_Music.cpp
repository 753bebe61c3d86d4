/*
 * Plays music on one looping source and hides track changes behind volume fades. SetAudio parks
 * the new clip in m_pendingClip while the old one fades out; OnFadeEnd then puts it on the source
 * and Play fades it in. m_fadeKind says what the running fade is for, and FadeTo kills the
 * previous fade first, so two never compete for the volume.
 */
#include "examyear/audio/UIAudio_Music.h"

#include <utility>

#include "engine/scene/Component.h"
#include "engine/tween/Tweens.h"

UIAudio_Music::UIAudio_Music(engine::Component* owner, std::shared_ptr<engine::AudioMixerGroup> group)
    : m_owner(owner), m_audioSource(std::make_unique<engine::AudioSource>()) {
  m_audioSource->SetOutputGroup(std::move(group));
  m_audioSource->SetLoop(true);
}

// The fade's callbacks point here: it must not outlive the player.
UIAudio_Music::~UIAudio_Music() { KillFade(); }

void UIAudio_Music::SetAudio(std::shared_ptr<engine::AudioClip> clip, bool fade) {
  if (!clip || clip == m_pendingClip) return;
  engine::AudioSource& src = *m_audioSource;
  if (clip == src.Clip()) {
    // Back to the track on the source before the switch happened: call it off.
    if (m_pendingClip) {
      m_pendingClip.reset();
      // A StopOut fade is left running, so the stop still ends in a pause.
      if (m_fadeKind == FadeKind::SwitchOut) FadeTo(1.0f, FadeKind::In);
    }
    return;
  }
  if (!src.Clip() || !fade) {
    m_pendingClip.reset();
    // A fade-in may carry on over the new clip, but a leftover fade-out would silence it and then
    // clear or pause the source.
    if (m_fadeKind == FadeKind::SwitchOut || m_fadeKind == FadeKind::StopOut) KillFade();
    src.SetClip(std::move(clip));
    src.Play();
    return;
  }
  m_pendingClip = std::move(clip);
  // A stop that is fading out already ends the old track; it puts the new
  // clip on when it ends.
  if (m_fadeKind != FadeKind::SwitchOut && m_fadeKind != FadeKind::StopOut) FadeTo(0.0f, FadeKind::SwitchOut);
}

void UIAudio_Music::Play(bool fade) {
  engine::AudioSource& src = *m_audioSource;
  if (!fade) {
    if (m_fadeKind == FadeKind::StopOut) {
      KillFade();
      if (m_pendingClip) src.SetClip(std::exchange(m_pendingClip, nullptr));
    }
    src.Play();
    return;
  }
  src.Play();
  if (m_pendingClip) {
    // The switch fades in once its fade-out ends.
    if (m_fadeKind != FadeKind::SwitchOut) FadeTo(0.0f, FadeKind::SwitchOut);
    return;
  }
  FadeTo(1.0f, FadeKind::In);
}

void UIAudio_Music::Stop(bool fade) {
  if (fade) {
    FadeTo(0.0f, FadeKind::StopOut);
    return;
  }
  KillFade();
  OnFadeEnd(FadeKind::StopOut);
}

void UIAudio_Music::FadeTo(float volume, FadeKind kind) {
  KillFade();
  engine::AudioSource* src = m_audioSource.get();
  m_fadeKind = kind;
  // Starts from the current volume: reversing a fade-out at 0.4 climbs from 0.4 to 1.
  m_fade = engine::Tweens::To<float>([src] { return src->Volume(); }, [src](float v) { src->SetVolume(v); }, volume,
                                     FADE_DURATION, m_owner)
               ->OnComplete([this, kind] { OnFadeEnd(kind); });
}

void UIAudio_Music::OnFadeEnd(FadeKind kind) {
  // Reset before the switch, since Play below may store a new fade here that a later reset would
  // lose.
  m_fade.reset();
  m_fadeKind = FadeKind::None;
  engine::AudioSource& src = *m_audioSource;
  switch (kind) {
    case FadeKind::None:
    case FadeKind::In:
      break;
    case FadeKind::SwitchOut:
      src.SetClip(std::exchange(m_pendingClip, nullptr));
      Play(true);
      break;
    case FadeKind::StopOut:
      if (m_pendingClip) src.SetClip(std::exchange(m_pendingClip, nullptr));
      src.Pause();
      break;
  }
}

void UIAudio_Music::KillFade() {
  if (m_fade) m_fade->Kill(false);
  m_fade.reset();
  m_fadeKind = FadeKind::None;
}

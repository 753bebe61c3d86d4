#pragma once
// UIAudioManager: the audio service. Every sound of the game goes through it,
// named by key: music keys are rows of Audio_BGM (folder "Audios/Music"),
// sound keys rows of Audio_SE (folder "Audios/Sound"); a row's `file` names
// the clip.
//
// - Init(): registers the per-frame audio poll with the running app (its
//   frame service "audio"), which from the second frame on opens the audio
//   output on a worker thread (once per process;
//   engine::Audio::OpenInBackground: sounds asked for before it is ready are
//   heard from where they stand when it is); loads the mixer "Audios/UIAudio", finds its Master, Music and Sound
//   groups and creates the music player and the sound pool. Calling it again
//   changes nothing.
// - Active: the master switch. Setting it writes the mixer's exposed
//   "MasterVolumn": 0 dB on, -80 dB off. Players are not touched, so music
//   and sounds go on silently while it is off. Not saved: on at every start.
//   Before Init the switch is only kept; Init applies it to the mixer.
// - PlayMusic(key) switches the track with fades; PlayMusic(bool) fades the
//   music in (resuming it) or out (pausing it). StopAllSounds() silences
//   every effect at once.
// - UIAudioManager::PlaySound(key) is the one call that plays a sound effect,
//   from any part of the game: it reaches the service of the running root
//   (made on first use) and plays the effect once. Without a root there is
//   no service: the request is dropped.
// - A key missing from its table is an error of the content: the request is
//   logged, then an error names the key and nothing plays. A key whose file
//   does not load plays nothing (the clip loader warns).
// The players and their timers belong to this component and die with it.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "examyear/core/Manager.h"
#include "examyear/audio/Enum_AudioMixerGroup.h"
#include "examyear/audio/UIAudio_Music.h"
#include "examyear/audio/UIAudio_Sound.h"

class UIAudioManager : public Manager<UIAudioManager> {
 public:
  static constexpr float FADE_DURATION = UIAudio_Music::FADE_DURATION;
  static constexpr std::string_view MIXER_PATH = "Audios/UIAudio";
  static constexpr std::string_view MASTER_PARAMETER = "MasterVolumn";

  void Init() override;

  bool Active() const { return isActive; }
  void SetActive(bool active);

  void PlayMusic(std::string_view audio_name);
  // A literal key must not turn into the flag overload.
  void PlayMusic(const char* audio_name) { PlayMusic(std::string_view(audio_name)); }
  void PlayMusic(bool state);
  // Readies the track of a music key (AudioClip::LoadAhead: the start of
  // its file read ahead), so the PlayMusic that follows (a screen's
  // opening) does not wait for the disk in its frame.
  // Nothing for an unknown key (PlayMusic reports it).
  static void LoadMusicAhead(std::string_view audio_name);
  static void PlaySound(std::string_view audio_name);
  void StopAllSounds();

  // The clip of a key: "Audios/<folder>/<file>" (ResourceManager's LoadAudio).
  static std::shared_ptr<engine::AudioClip> LoadAudio(std::string_view folder, std::string_view name);

  // [SECTION] Inspection
  UIAudio_Music* Music() { return m_music.get(); }
  UIAudio_Sound* Sound() { return m_sound.get(); }
  const std::shared_ptr<engine::AudioMixer>& Mixer() const { return m_audioMixer; }
  std::shared_ptr<engine::AudioMixerGroup> Group(Enum_AudioMixerGroup group) const;

 private:
  void PlayEffect(std::string_view audio_name);

  bool isActive = true;
  std::shared_ptr<engine::AudioMixer> m_audioMixer;
  std::map<Enum_AudioMixerGroup, std::shared_ptr<engine::AudioMixerGroup>> m_audioMixerGroups;
  std::unique_ptr<UIAudio_Music> m_music;
  std::unique_ptr<UIAudio_Sound> m_sound;
};

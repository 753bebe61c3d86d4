#include "examyear/audio/UIAudioManager.h"

#include <string>

#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "examyear/run/GameData.h"
#include "examyear/data/DataError.h"
#include "examyear/data/DataRecords.h"

namespace {
// The record of `key` in table T, or null with an error naming the caller.
template <class T>
const T* FindRecord(std::string_view caller, std::string_view key) {
  try {
    return &GameData::GetData<T>(std::string(key));
  } catch (const DataError& e) {
    engine::Log::Error("[UIAudioManager." + std::string(caller) + "] no key \"" + std::string(key) + "\" in " +
                       std::string(T::TypeName) + ": " + e.what());
    return nullptr;
  }
}
}  // namespace

void UIAudioManager::Init() {
  if (m_music && m_sound) return;
  // The device (and SDL_mixer) opens on a worker from the second frame on,
  // while the first screen's cover is up (the first frame never waits for
  // it, nor does a program that stops after it); the poll takes it over
  // once it is ready. The app replaces a service of the same name, so one
  // poll runs per frame.
  if (engine::App* app = engine::App::Current())
    app->AddFrameService("audio", [] {
      engine::App* current = engine::App::Current();
      if (current && current->FramesDrawn() > 0) engine::Audio::OpenInBackground();  // once
      engine::Audio::Update(engine::Time::DeltaTime());
    });

  m_audioMixerGroups.clear();
  m_audioMixer = engine::AudioMixer::Load(MIXER_PATH);
  if (!m_audioMixer) engine::Log::Error("[UIAudioManager.Init] no mixer at \"" + std::string(MIXER_PATH) + "\"");
  for (Enum_AudioMixerGroup g : AllAudioMixerGroups) {
    if (!m_audioMixer) break;
    auto found = m_audioMixer->FindMatchingGroups(AudioMixerGroupName(g));
    if (found.empty())
      engine::Log::Error("[UIAudioManager.Init] the mixer has no group \"" + std::string(AudioMixerGroupName(g)) + "\"");
    else
      m_audioMixerGroups[g] = found.front();
  }
  // The mixer is shared for the process: make it agree with the switch.
  if (Group(Enum_AudioMixerGroup::Master)) SetActive(isActive);
  if (!m_music) m_music = std::make_unique<UIAudio_Music>(this, Group(Enum_AudioMixerGroup::Music));
  if (!m_sound) m_sound = std::make_unique<UIAudio_Sound>(this, Group(Enum_AudioMixerGroup::Sound));
}

std::shared_ptr<engine::AudioMixerGroup> UIAudioManager::Group(Enum_AudioMixerGroup group) const {
  auto it = m_audioMixerGroups.find(group);
  return it == m_audioMixerGroups.end() ? nullptr : it->second;
}

void UIAudioManager::SetActive(bool active) {
  isActive = active;
  // No mixer yet (Init applies the switch), or none found (Init said so).
  if (!m_audioMixer) return;
  auto master = Group(Enum_AudioMixerGroup::Master);
  if (!master || !master->Mixer().SetFloat(MASTER_PARAMETER, active ? 0.0f : engine::kSilentDecibels))
    engine::Log::Error("[UIAudioManager.Active] the mixer exposes no \"" + std::string(MASTER_PARAMETER) + "\"");
}

std::shared_ptr<engine::AudioClip> UIAudioManager::LoadAudio(std::string_view folder, std::string_view name) {
  return engine::AudioClip::Load("Audios/" + std::string(folder) + "/" + std::string(name));
}

void UIAudioManager::PlayMusic(std::string_view audio_name) {
  engine::Log::Info("[UIAudioManager.PlayMusic]= " + std::string(audio_name));
  const Audio_BGM* record = FindRecord<Audio_BGM>("PlayMusic", audio_name);
  if (!record || !m_music) return;
  m_music->SetAudio(LoadAudio("Music", record->file), true);
  // At once, whether or not SetAudio began a fade-out (the player orders them).
  m_music->Play(true);
}

void UIAudioManager::LoadMusicAhead(std::string_view audio_name) {
  // Outside the game (no root, no tables) there is nothing to load.
  if (!GameManager::s()) return;
  try {
    const Audio_BGM* record = GameData::GetData<Audio_BGM>().Dict.find(audio_name);
    if (record) engine::AudioClip::LoadAhead("Audios/Music/" + std::string(record->file));
  } catch (const DataError&) {
  }
}

void UIAudioManager::PlayMusic(bool state) {
  if (!m_music) return;
  if (state)
    m_music->Play(true);
  else
    m_music->Stop(true);
}

void UIAudioManager::PlaySound(std::string_view audio_name) {
  // Outside the game (no root to carry the service) the request is dropped.
  if (GameManager::s()) s()->PlayEffect(audio_name);
}

void UIAudioManager::PlayEffect(std::string_view audio_name) {
  engine::Log::Info("[UIAudioManager.PlaySound]= " + std::string(audio_name));
  const Audio_SE* record = FindRecord<Audio_SE>("PlaySound", audio_name);
  if (!record || !m_sound) return;
  m_sound->SetAudio(LoadAudio("Sound", record->file));
}

void UIAudioManager::StopAllSounds() {
  if (m_sound) m_sound->StopAllSounds();
}

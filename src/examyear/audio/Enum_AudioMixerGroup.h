#pragma once
// The groups of the game's mixer ("Audios/UIAudio"). A value's name is also
// the name of its group in the mixer.
#include <array>
#include <string_view>

enum class Enum_AudioMixerGroup { Master = 0, Music = 1, Sound = 2 };

inline constexpr std::array<Enum_AudioMixerGroup, 3> AllAudioMixerGroups = {
    Enum_AudioMixerGroup::Master, Enum_AudioMixerGroup::Music, Enum_AudioMixerGroup::Sound};

constexpr std::string_view AudioMixerGroupName(Enum_AudioMixerGroup group) {
  switch (group) {
    case Enum_AudioMixerGroup::Master: return "Master";
    case Enum_AudioMixerGroup::Music: return "Music";
    case Enum_AudioMixerGroup::Sound: return "Sound";
  }
  return "";
}

#pragma once
// AudioMixer: a tree of groups, each with a volume in decibels, and named
// parameters exposed on group volumes (the game's "MasterVolumn").
//
// - A mixer is loaded from a JSON resource ("Audios/UIAudio" finds
//   Audios/UIAudio.json through the resource store's roots) and cached by
//   path for the whole process, or built in code.
// - Group handles are shared pointers that keep their mixer alive.
// - A group's gain is the product of its own and all its ancestors' gains;
//   a source routed to a group plays at volume x gain (see AudioSource).
// - 0 dB is unity; -80 dB and below is silence.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr float kSilentDecibels = -80.0f;
// 10^(dB/20), and 0 at or below -80 dB.
float DecibelsToLinear(float decibels);
// 20 log10(linear), floored at -80 dB.
float LinearToDecibels(float linear);

class AudioMixer;

class AudioMixerGroup {
 public:
  const std::string& Name() const { return m_name; }
  // Names from the root down, joined by '/': "Master/Music".
  const std::string& Path() const { return m_path; }
  AudioMixerGroup* Parent() const { return m_parent; }
  AudioMixer& Mixer() const { return *m_mixer; }

  float VolumeDecibels() const { return m_decibels; }
  void SetVolumeDecibels(float decibels);
  // Linear gain of this group times that of every ancestor.
  float EffectiveGain() const;

 private:
  friend class AudioMixer;
  std::string m_name;
  std::string m_path;
  AudioMixerGroup* m_parent = nullptr;
  AudioMixer* m_mixer = nullptr;
  float m_decibels = 0.0f;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  // An empty mixer; add groups with AddGroup. Use Create (shared ownership
  // is what lets group handles keep the mixer alive).
  static std::shared_ptr<AudioMixer> Create(std::string name);
  // Loads and caches the mixer at a resource path without extension. None,
  // with a warning, when the file is missing or malformed. Format:
  //   {"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}],
  //    "exposed": {"MasterVolumn": "Master"}}
  // Parents are listed before their children; "exposed" maps a parameter
  // name to the group whose volume (dB) it drives.
  static std::shared_ptr<AudioMixer> Load(std::string_view resourcePath);
  static void ClearCache();

  const std::string& Name() const { return m_name; }

  // Adds a group under parent (none for a root). Group names are unique.
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name);
  // Groups, in creation order, whose path contains subPath as whole
  // '/'-separated names: "Music" matches "Master/Music"; "Master" matches
  // "Master" and then its descendants.
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath);

  // Exposed parameters: a name bound to a group's volume in decibels.
  void ExposeVolume(std::string parameter, AudioMixerGroup* group);
  // False (and nothing changes) when the name is not exposed.
  bool SetFloat(std::string_view parameter, float value);
  bool GetFloat(std::string_view parameter, float& value) const;

  struct Token {
    explicit Token() = default;
  };
  // Only through Create (Token is not constructible outside).
  AudioMixer(Token, std::string name) : m_name(std::move(name)) {}
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

 private:
  std::shared_ptr<AudioMixerGroup> Share(AudioMixerGroup* group);
  struct Exposed {
    std::string name;
    AudioMixerGroup* group;
  };
  std::string m_name;
  std::vector<std::unique_ptr<AudioMixerGroup>> m_groups;
  std::vector<Exposed> m_exposed;
};

}  // namespace engine

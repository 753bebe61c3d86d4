/*
 * Builds trees of named volume groups, usually from JSON, and turns their decibel settings into
 * linear gains. A mixer owns its groups in one flat list, and parent pointers inside that list
 * form the tree. Load parses a file into a mixer through the same AddGroup and ExposeVolume calls
 * that code can use directly, then caches it by path. Exposed parameters are names that lead to a
 * group's volume.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

namespace engine {

// Each 20 dB is a factor of ten: 20 dB gives 10, -6 dB gives about 0.5. At or below
// kSilentDecibels the gain is exactly 0.
float DecibelsToLinear(float decibels) {
  if (!(decibels > kSilentDecibels)) return 0.0f;  // also catches NaN
  return std::pow(10.0f, decibels / 20.0f);
}

float LinearToDecibels(float linear) {
  // The negated test sends zero, negative and NaN input to silence before the logarithm sees it.
  if (!(linear > 0.0f)) return kSilentDecibels;
  return std::max(kSilentDecibels, 20.0f * std::log10(linear));
}

void AudioMixerGroup::SetVolumeDecibels(float decibels) {
  // NaN needs its own test because std::min would pass it through. The cap of 20 dB is a gain of
  // 10; there is no lower limit, as DecibelsToLinear turns very low values into 0.
  m_decibels = std::isnan(decibels) ? kSilentDecibels : std::min(decibels, 20.0f);
}

float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.0f;
  // Gains multiply up to the root: a group at -6 dB under a parent at -6 dB plays at about 0.25,
  // and one silent ancestor silences everything below it.
  for (const AudioMixerGroup* g = this; g; g = g->m_parent) gain *= DecibelsToLinear(g->m_decibels);
  return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  return std::make_shared<AudioMixer>(Token{}, std::move(name));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Share(AudioMixerGroup* group) {
  if (!group) return nullptr;
  // The pointer refers to the group but counts as a reference to the mixer, so holding one group
  // keeps the whole mixer, and with it the parent chain, alive.
  return std::shared_ptr<AudioMixerGroup>(shared_from_this(), group);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
  // Names are unique across the whole mixer, not per parent, since FindGroup goes by name alone. A
  // slash is refused because it separates names in m_path.
  if (name.empty() || name.find('/') != std::string::npos || FindGroup(name)) {
    Log::Error("[AudioMixer.AddGroup] bad or duplicate group name \"" + name + "\" in " + m_name);
    return nullptr;
  }
  if (parent && &parent->Mixer() != this) {
    Log::Error("[AudioMixer.AddGroup] parent of \"" + name + "\" belongs to another mixer");
    return nullptr;
  }
  auto group = std::make_unique<AudioMixerGroup>();
  group->m_name = name;
  group->m_path = parent ? parent->m_path + "/" + name : name;
  group->m_parent = parent;
  group->m_mixer = this;
  m_groups.push_back(std::move(group));
  return Share(m_groups.back().get());
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) {
  for (auto& g : m_groups)
    if (g->m_name == name) return Share(g.get());
  return nullptr;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) {
  std::vector<std::shared_ptr<AudioMixerGroup>> out;
  if (subPath.empty()) return out;
  for (auto& g : m_groups) {
    const std::string& path = g->m_path;
    // Only whole names match: in "Master/Music/Battle", "Music" and "Master/Music" are found but
    // "Mus" is not. The search goes on after a partial hit, so "Music" is still found in
    // "Musical/Music".
    for (size_t at = path.find(subPath); at != std::string::npos; at = path.find(subPath, at + 1)) {
      size_t end = at + subPath.size();
      bool startsName = at == 0 || path[at - 1] == '/';
      bool endsName = end == path.size() || path[end] == '/';
      if (startsName && endsName) {
        out.push_back(Share(g.get()));
        break;
      }
    }
  }
  return out;
}

void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup* group) {
  // The group is kept as a raw pointer, so only one owned by this mixer is accepted; others are
  // ignored without a message.
  if (!group || &group->Mixer() != this) return;
  for (auto& e : m_exposed)
    if (e.name == parameter) {
      // Exposing a name again moves it to the new group.
      e.group = group;
      return;
    }
  m_exposed.push_back({std::move(parameter), group});
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  for (auto& e : m_exposed)
    if (e.name == parameter) {
      e.group->SetVolumeDecibels(value);
      return true;
    }
  return false;
}

// Leaves value untouched when the parameter is unknown.
bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  for (auto& e : m_exposed)
    if (e.name == parameter) {
      value = e.group->VolumeDecibels();
      return true;
    }
  return false;
}

namespace {
std::map<std::string, std::shared_ptr<AudioMixer>, std::less<>>& MixerCache() {
  static std::map<std::string, std::shared_ptr<AudioMixer>, std::less<>> cache;
  return cache;
}

std::shared_ptr<AudioMixer> ParseMixer(const std::string& name, const nlohmann::json& doc) {
  auto mixer = AudioMixer::Create(name);
  const auto& groups = doc.at("groups");
  for (const auto& g : groups) {
    std::string groupName = g.at("name").get<std::string>();
    AudioMixerGroup* parent = nullptr;
    if (g.contains("parent")) {
      // Only groups added so far are found, so a parent must come before its children in the
      // array.
      auto p = mixer->FindGroup(g.at("parent").get<std::string>());
      if (!p) throw std::runtime_error("group \"" + groupName + "\" names an unknown parent");
      parent = p.get();
    }
    auto added = mixer->AddGroup(groupName, parent);
    if (!added) throw std::runtime_error("group \"" + groupName + "\" is invalid");
    if (g.contains("volume")) added->SetVolumeDecibels(g.at("volume").get<float>());
  }
  if (doc.contains("exposed")) {
    for (const auto& [param, groupName] : doc.at("exposed").items()) {
      auto g = mixer->FindGroup(groupName.get<std::string>());
      if (!g) throw std::runtime_error("parameter \"" + param + "\" names an unknown group");
      mixer->ExposeVolume(param, g.get());
    }
  }
  return mixer;
}
}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::Load(std::string_view resourcePath) {
  auto& cache = MixerCache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  std::string path(resourcePath);
  auto file = Assets::Resolve(path, {".json"});
  if (!file) {
    Log::Warning("[AudioMixer.Load] no mixer at " + path);
    return nullptr;
  }
  try {
    std::ifstream in(*file);
    // Malformed JSON, missing keys and ParseMixer's own errors all throw, so they reach the one
    // handler below and nothing half built is cached.
    auto mixer = ParseMixer(path, nlohmann::json::parse(in));
    cache.emplace(path, mixer);
    return mixer;
  } catch (const std::exception& e) {
    Log::Warning("[AudioMixer.Load] " + file->string() + ": " + e.what());
    return nullptr;
  }
}

void AudioMixer::ClearCache() { MixerCache().clear(); }

}  // namespace engine

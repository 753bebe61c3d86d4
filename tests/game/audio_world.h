#pragma once
// The world of the audio and button tests: the headless harness on the
// manual clock, a root (GameManager running no start-up) with the two audio
// tables, and the audio service initialised (output opened, poll
// registered with the app, mixer and players made).
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/testing/Harness.h"
#include "examyear/core/GameManager.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/data/DataRecords.h"

struct AudioWorld {
  engine::testing::Harness h;
  GameManager* root = nullptr;
  UIAudioManager* audio = nullptr;

  AudioWorld() {
    if (!h.Boot()) {
      ADD_FAILURE() << "harness did not boot: " << h.LastError();
      return;
    }
    root = h.Root()->AddComponent<GameManager>();
    root->Register_Data<Audio_BGM>();
    root->Register_Data<Audio_SE>();
    audio = UIAudioManager::s();
    audio->Init();
  }
  ~AudioWorld() {
    // The mixer is cached for the process: leave it unmuted.
    if (audio) audio->SetActive(true);
  }

  engine::AudioSource& MusicSource() { return audio->Music()->Source(); }
  const std::vector<std::unique_ptr<engine::AudioSource>>& Pool() { return audio->Sound()->Sources(); }
  // The clip name on pool source i ("" when free).
  std::string PoolClip(size_t i) {
    const auto& clip = Pool().at(i)->Clip();
    return clip ? clip->Name() : "";
  }
};

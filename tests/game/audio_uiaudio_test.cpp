// The audio service: keys to clips, the sound pool, the music player's
// fades and track switches, the master switch, and the one sound call.
#include <gtest/gtest.h>

#include <string>

#include "audio_world.h"
#include "engine/audio/AudioMixer.h"
#include "examyear/app/Boot.h"
#include "engine/time/Deferred.h"
#include "examyear/run/GameData.h"
#include "examyear/data/AudioKeys.h"

namespace {

// Drives the audio service in a headless world where time moves only through Advance, so that the
// freeing of pool sources and the music fades can be checked at chosen moments. Requests go in by
// key, and the outcome is read from the sources, the mixer and the log. A sound takes the first
// free pool source or adds one, while music has a single source that fades from one track to the
// next. Pool and fade checks depend on the order and length of the steps before them, so changing
// one step shifts all that follow.
float ClipLength(const std::string& path) {
  auto clip = engine::AudioClip::Load(path);
  return clip ? clip->Length() : -1.0f;
}

}  // namespace

TEST(AudioUIAudio, EveryTableKeyLoadsAClip) {
  AudioWorld w;
  // The file column is resolved under the folder "Music" here and "Sound" below. Music has to last
  // over a second, while a sound effect need only have some length.
  for (const auto& [key, row] : GameData::GetData<Audio_BGM>().Dict) {
    auto clip = UIAudioManager::LoadAudio("Music", row.file);
    ASSERT_TRUE(clip) << "music " << key;
    EXPECT_GT(clip->Length(), 1.0f) << "music " << key;
  }
  for (const auto& [key, row] : GameData::GetData<Audio_SE>().Dict) {
    auto clip = UIAudioManager::LoadAudio("Sound", row.file);
    ASSERT_TRUE(clip) << "sound " << key;
    EXPECT_GT(clip->Length(), 0.0f) << "sound " << key;
  }
  // The keys the game names are all in the tables.
  for (auto key : AudioKeys::Music) EXPECT_TRUE(GameData::GetData<Audio_BGM>().Dict.find(std::string(key))) << key;
  // Dict.find gives a pointer that is null for a missing key, so this tests presence.
  for (auto key : AudioKeys::Sounds) EXPECT_TRUE(GameData::GetData<Audio_SE>().Dict.find(std::string(key))) << key;
}

TEST(AudioUIAudio, InitFindsTheGroupsAndMakesThePlayersOnce) {
  AudioWorld w;
  using G = Enum_AudioMixerGroup;
  // Asserted, since the lines below go through these pointers.
  ASSERT_TRUE(w.audio->Group(G::Master) && w.audio->Group(G::Music) && w.audio->Group(G::Sound));
  EXPECT_EQ(w.audio->Group(G::Master)->Path(), "Master");
  EXPECT_EQ(w.audio->Group(G::Music)->Path(), "Master/Music");
  EXPECT_EQ(w.audio->Group(G::Sound)->Path(), "Master/Sound");
  EXPECT_EQ(w.MusicSource().OutputGroup(), w.audio->Group(G::Music));
  EXPECT_TRUE(w.MusicSource().Loop());
  EXPECT_FALSE(w.MusicSource().IsPlaying());
  EXPECT_TRUE(w.Pool().empty());
  EXPECT_TRUE(w.audio->Active());

  UIAudio_Music* music = w.audio->Music();
  // A second Init has to keep the existing player, because the audio start-up step calls Init on a
  // service that may already be set up.
  w.audio->Init();
  EXPECT_EQ(w.audio->Music(), music);
  EXPECT_EQ(UIAudioManager::s(), w.audio);

  // The poll runs as the app's frame service: a playing source's time moves.
  w.audio->PlayMusic("Title");
  w.h.Advance(0.5f);
  EXPECT_NEAR(w.MusicSource().Time(), 0.5f, 0.02f);
}

TEST(AudioUIAudio, PoolGrowsOnlyWhenAllAreBusyAndReusesFreedSources) {
  AudioWorld w;
  const float click = ClipLength("Audios/Sound/Click");
  // ClipLength returns -1 for a clip that did not load, which fails here before it can spoil the
  // timing below.
  ASSERT_GT(click, 0.0f);
  // Click has to end well before OpenWindow, which lasts 0.9 s, so that exactly one source is free
  // when GetRes is played.
  ASSERT_LT(click, 0.5f);
  w.audio->PlaySound("Click");
  w.audio->PlaySound("OpenWindow");
  w.audio->PlaySound("GetCard");
  EXPECT_TRUE(w.h.Log().Contains("[UIAudioManager.PlaySound]= OpenWindow"));
  ASSERT_EQ(w.Pool().size(), 3u);
  EXPECT_EQ(w.PoolClip(0), "Audios/Sound/Click");
  EXPECT_EQ(w.PoolClip(1), "Audios/Sound/OpenWindow");
  EXPECT_EQ(w.PoolClip(2), "Audios/Sound/GetCard");
  for (auto& s : w.Pool()) {
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FALSE(s->Loop());
    EXPECT_EQ(s->OutputGroup(), w.audio->Group(Enum_AudioMixerGroup::Sound));
  }

  // Busy until its clip's length has passed, then free.
  w.h.Advance(click - 0.02f);
  EXPECT_EQ(w.PoolClip(0), "Audios/Sound/Click");
  w.h.Advance(0.04f);
  EXPECT_EQ(w.PoolClip(0), "");
  EXPECT_FALSE(w.Pool()[0]->IsPlaying());

  // The first free source is reused; with none free the pool grows.
  w.audio->PlaySound("GetRes");
  ASSERT_EQ(w.Pool().size(), 3u);
  EXPECT_EQ(w.PoolClip(0), "Audios/Sound/GetRes");
  // Source 0 is taken again by GetRes and the other two are still sounding, so a fourth source is
  // added at index 3.
  w.audio->PlaySound("Click");
  ASSERT_EQ(w.Pool().size(), 4u);
  EXPECT_EQ(w.PoolClip(3), "Audios/Sound/Click");

  // Everything ends; the pool keeps its size.
  w.h.Advance(2.0f);
  ASSERT_EQ(w.Pool().size(), 4u);
  // PoolClip gives an empty name for a source without a clip, which is what marks it as free.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(w.PoolClip(i), "") << i;
}

TEST(AudioUIAudio, StopAllSoundsFreesEverySourceAndDropsTheirTimers) {
  AudioWorld w;
  w.audio->PlaySound("OpenWindow");
  w.audio->PlaySound("GetCard");
  w.audio->PlaySound("Roulette");
  w.h.Advance(0.1f);
  w.audio->StopAllSounds();
  ASSERT_EQ(w.Pool().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(w.PoolClip(i), "") << i;
    EXPECT_FALSE(w.Pool()[i]->IsPlaying()) << i;
  }
  // Stopping has to cancel the pending timers as well: one left behind would later clear whatever
  // sound had since taken its source.
  EXPECT_EQ(engine::Deferred::PendingCount(w.audio), 0u);

  // A new sound on the first source is not cut by the old (dropped) timer
  // of OpenWindow, which would have run at 0.9 s.
  w.audio->PlaySound("GetCard");  // 1.3 s
  EXPECT_EQ(w.Pool().size(), 3u);
  // The new GetCard began at 0.1 s, so this ends at 1.1 s: past the 0.9 s of the dropped timer,
  // but before GetCard's own end at 1.4 s.
  w.h.Advance(1.0f);
  EXPECT_EQ(w.PoolClip(0), "Audios/Sound/GetCard");
  EXPECT_TRUE(w.Pool()[0]->IsPlaying());
}

TEST(AudioUIAudio, FirstTrackStartsAtOnceAndASwitchFadesOutThenIn) {
  AudioWorld w;
  w.audio->PlayMusic("Title");
  EXPECT_TRUE(w.h.Log().Contains("[UIAudioManager.PlayMusic]= Title"));
  ASSERT_TRUE(w.MusicSource().Clip());
  EXPECT_EQ(w.MusicSource().Clip()->Name(), "Audios/Music/Title");
  EXPECT_TRUE(w.MusicSource().IsPlaying());
  w.h.Advance(1.0f);
  EXPECT_FLOAT_EQ(w.MusicSource().Volume(), 1.0f);

  w.audio->PlayMusic("Game");
  // The checks fit fades of about half a second each way. At 0.25 s the old track is half faded,
  // at 0.52 s the new clip is on but nearly silent, at 0.77 s it is half risen and at 1.07 s it is
  // at full volume.
  w.h.Advance(0.25f);
  EXPECT_EQ(w.MusicSource().Clip()->Name(), "Audios/Music/Title");
  float mid = w.MusicSource().Volume();
  EXPECT_GT(mid, 0.05f);
  EXPECT_LT(mid, 0.95f);
  w.h.Advance(0.27f);  // the fade-out has ended: the new track is on, silent
  EXPECT_EQ(w.MusicSource().Clip()->Name(), "Audios/Music/Game");
  EXPECT_TRUE(w.MusicSource().IsPlaying());
  EXPECT_LT(w.MusicSource().Volume(), 0.15f);
  w.h.Advance(0.25f);
  EXPECT_GT(w.MusicSource().Volume(), 0.3f);
  EXPECT_LT(w.MusicSource().Volume(), 0.99f);
  w.h.Advance(0.3f);
  EXPECT_FLOAT_EQ(w.MusicSource().Volume(), 1.0f);
  EXPECT_EQ(w.MusicSource().Clip()->Name(), "Audios/Music/Game");
}

TEST(AudioUIAudio, SameTrackRestartsAndFadesInWithoutASwitch) {
  AudioWorld w;
  w.audio->PlayMusic("Game");
  w.h.Advance(0.2f);
  // False fades the music out and then pauses it; the clip and its position are kept, so the same
  // track can go on from there.
  w.audio->PlayMusic(false);
  w.h.Advance(0.25f);
  EXPECT_GT(w.MusicSource().Volume(), 0.0f);
  w.h.Advance(0.3f);
  EXPECT_FLOAT_EQ(w.MusicSource().Volume(), 0.0f);
  EXPECT_TRUE(w.MusicSource().IsPaused());
  const float position = w.MusicSource().Time();
  w.h.Advance(1.0f);  // stays paused and silent
  EXPECT_FLOAT_EQ(w.MusicSource().Time(), position);
  EXPECT_FLOAT_EQ(w.MusicSource().Volume(), 0.0f);

  auto clip = w.MusicSource().Clip();
  w.audio->PlayMusic("Game");
  // The same clip object is still on the source: asking for the current track neither swaps it nor
  // fades it out first.
  EXPECT_EQ(w.MusicSource().Clip(), clip);
  EXPECT_TRUE(w.MusicSource().IsPlaying());
  w.h.Advance(0.25f);
  EXPECT_GT(w.MusicSource().Volume(), 0.3f);
  EXPECT_LT(w.MusicSource().Volume(), 1.0f);
  EXPECT_GT(w.MusicSource().Time(), position);  // resumed, not restarted
  w.h.Advance(0.3f);
  EXPECT_FLOAT_EQ(w.MusicSource().Volume(), 1.0f);
  EXPECT_EQ(w.MusicSource().Clip(), clip);
}

TEST(AudioUIAudio, AskingForTheCurrentTrackDuringASwitchCallsTheSwitchOff) {
  AudioWorld w;
  w.audio->PlayMusic("Title");
  w.h.Advance(0.1f);
  w.audio->PlayMusic("Game");
  w.h.Advance(0.2f);
  // At 0.2 s the fade-out is still running, so Title is on the source and Game is only waiting as
  // the pending clip.
  EXPECT_TRUE(w.audio->Music()->PendingClip());
  w.audio->PlayMusic("Title");
  EXPECT_FALSE(w.audio->Music()->PendingClip());
  // Long enough for a whole switch, so a Game still waiting would show up as the clip here.
  w.h.Advance(1.0f);
  EXPECT_EQ(w.MusicSource().Clip()->Name(), "Audios/Music/Title");
  EXPECT_FLOAT_EQ(w.MusicSource().Volume(), 1.0f);
}

TEST(AudioUIAudio, MasterSwitchMutesTheMixerAndLeavesThePlayersAlone) {
  AudioWorld w;
  auto& mixer = *w.audio->Mixer();
  w.audio->PlayMusic("Title");
  w.audio->PlaySound("Roulette");
  w.h.Advance(0.5f);
  w.audio->SetActive(false);
  // Starts at a value that neither state of the switch gives, so the checks below can pass only if
  // GetFloat wrote to it.
  float db = 1;
  ASSERT_TRUE(mixer.GetFloat("MasterVolumn", db));
  EXPECT_FLOAT_EQ(db, -80.0f);
  EXPECT_FALSE(w.audio->Active());
  EXPECT_FLOAT_EQ(w.MusicSource().EffectiveVolume(), 0.0f);
  EXPECT_FLOAT_EQ(w.Pool()[0]->EffectiveVolume(), 0.0f);
  const float before = w.MusicSource().Time();
  w.h.Advance(0.5f);
  EXPECT_TRUE(w.MusicSource().IsPlaying());
  // Muting acts on the mixer alone: the muted source plays on and its time still moves by 0.5 s.
  EXPECT_NEAR(w.MusicSource().Time(), before + 0.5f, 0.02f);
  EXPECT_TRUE(w.Pool()[0]->IsPlaying());

  w.audio->SetActive(true);
  ASSERT_TRUE(mixer.GetFloat("MasterVolumn", db));
  EXPECT_FLOAT_EQ(db, 0.0f);
  EXPECT_FLOAT_EQ(w.MusicSource().EffectiveVolume(), 1.0f);
  // No time has passed since the check above, so unmuting must not restart or move the track.
  EXPECT_NEAR(w.MusicSource().Time(), before + 0.5f, 0.02f);
}

TEST(AudioUIAudio, UnknownKeysAreLoggedAndPlayNothing) {
  AudioWorld w;
  w.audio->PlayMusic("Title");
  for (const char* key : {"NoSuchKey", ""}) {
    EXPECT_NO_THROW(w.audio->PlaySound(key));
    EXPECT_NO_THROW(w.audio->PlayMusic(std::string(key)));
    // The request is logged at Info even when the key is unknown; the error about the missing key
    // is a line of its own.
    EXPECT_TRUE(w.h.Log().Contains(engine::LogLevel::Info, std::string("[UIAudioManager.PlaySound]= ") + key));
    EXPECT_TRUE(w.h.Log().Contains(engine::LogLevel::Info, std::string("[UIAudioManager.PlayMusic]= ") + key));
  }
  EXPECT_TRUE(w.h.Log().Contains(engine::LogLevel::Error, "[UIAudioManager.PlaySound] no key \"NoSuchKey\""));
  EXPECT_TRUE(w.h.Log().Contains(engine::LogLevel::Error, "[UIAudioManager.PlayMusic] no key \"NoSuchKey\""));
  // The key is looked up before a source is taken, so a bad key does not grow the pool.
  EXPECT_TRUE(w.Pool().empty());
  // Time for a full switch, to show that a bad music key did not start one.
  w.h.Advance(1.0f);
  EXPECT_EQ(w.MusicSource().Clip()->Name(), "Audios/Music/Title");
}

TEST(AudioUIAudio, StartupStepAndTheOneSoundCallReachTheService) {
  AudioWorld w;
  // With project and data off and no opener given, audio is the only step left.
  std::vector<GameManager::StartupStep> steps = GameStartupSteps({.project = false, .data = false});
  ASSERT_EQ(steps.size(), 1u);
  steps[0].run(*w.root);  // the audio step: Init again, no new players
  // Goes through the class and not through w.audio, as game code does; the sound has to end up in
  // the same service's pool.
  UIAudioManager::PlaySound("OpenWindow");
  ASSERT_EQ(w.Pool().size(), 1u);
  EXPECT_EQ(w.PoolClip(0), "Audios/Sound/OpenWindow");
  UIAudioManager::s()->SetActive(false);
  EXPECT_FALSE(UIAudioManager::s()->Active());
  float db = 0;
  ASSERT_TRUE(w.audio->Mixer()->GetFloat("MasterVolumn", db));
  EXPECT_FLOAT_EQ(db, -80.0f);
}

// Outside the game there is no root to carry the service: the request is
// dropped, nothing is made and nothing fails.
TEST(AudioUIAudio, WithoutARootASoundRequestIsDropped) {
  // A bare harness, because AudioWorld would create a root.
  engine::testing::Harness h;
  ASSERT_TRUE(h.Boot()) << h.LastError();
  ASSERT_EQ(GameManager::s(), nullptr);
  EXPECT_NO_THROW(UIAudioManager::PlaySound("Click"));
  // Not even the request line is logged, so the call is dropped before it reaches a service.
  EXPECT_FALSE(h.Log().Contains("[UIAudioManager.PlaySound]"));
}

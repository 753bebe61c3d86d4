// The audio back end on SDL's dummy driver (and with no device at all):
// mixer gain math, clip loading, sources that play, loop, pause, stop and
// report finishing from the per-frame poll.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioInternal.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerLib.h"
#include "engine/log/Log.h"
#include "support/TestFolders.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit WAV of a quiet sine, `seconds` long at `rate` Hz.
fs::path WriteTestWav(const std::string& name, double seconds, int rate) {
  fs::path dir = fs::path(TestFolders::OutputDir()) / "audio";
  fs::create_directories(dir);
  fs::path file = dir / name;
  int frames = int(std::lround(seconds * rate));
  FILE* f = std::fopen(file.string().c_str(), "wb");
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) std::fputc(int(v >> (8 * i)) & 255, f); };
  auto u16 = [&](uint16_t v) { std::fputc(v & 255, f), std::fputc(v >> 8, f); };
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + uint32_t(frames) * 2);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16), u16(1), u16(1), u32(uint32_t(rate)), u32(uint32_t(rate) * 2), u16(2), u16(16);
  std::fwrite("data", 1, 4, f);
  u32(uint32_t(frames) * 2);
  for (int i = 0; i < frames; ++i) u16(uint16_t(int16_t(3000 * std::sin(i * 0.05))));
  std::fclose(f);
  return file;
}

// The suite runs on SDL's dummy driver even when the runner did not ask
// for it (never on a real sound card).
void UseDummyDriver() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

class AudioBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    UseDummyDriver();
    Log::SetQuiet(true);
    ASSERT_TRUE(Audio::Open()) << "the dummy driver should open";
  }
  void TearDown() override {
    Audio::Close();
    Log::SetQuiet(false);
  }
  // Frames of `dt` until `done` or `seconds` of game time have passed.
  template <class F>
  static void RunFor(float seconds, float dt, F done) {
    for (float t = 0; t < seconds && !done(); t += dt) Audio::Update(dt);
  }
};

}  // namespace

TEST(AudioMixerMath, DecibelsAndGroupChains) {
  Log::SetQuiet(true);
  Log::Capture log;
  struct Case {
    float db, linear;
  } cases[] = {{0.0f, 1.0f}, {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {6.0206f, 2.0f}, {-80.0f, 0.0f}, {-120.0f, 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(DecibelsToLinear(c.db), c.linear, 1e-4f) << c.db;
  EXPECT_FLOAT_EQ(LinearToDecibels(0.0f), -80.0f);
  EXPECT_NEAR(LinearToDecibels(0.5f), -6.0206f, 1e-3f);

  auto mixer = AudioMixer::Create("test");
  auto master = mixer->AddGroup("Master");
  auto music = mixer->AddGroup("Music", master.get());
  auto quiet = mixer->AddGroup("Quiet", music.get());
  EXPECT_EQ(quiet->Path(), "Master/Music/Quiet");
  EXPECT_EQ(mixer->AddGroup("Music"), nullptr) << "names are unique";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Music\""));
  music->SetVolumeDecibels(-6.0206f);
  quiet->SetVolumeDecibels(-20.0f);
  EXPECT_NEAR(quiet->EffectiveGain(), 0.05f, 1e-4f);

  mixer->ExposeVolume("MasterVolumn", master.get());
  float value = 1.0f;
  EXPECT_TRUE(mixer->SetFloat("MasterVolumn", -80.0f));
  EXPECT_TRUE(mixer->GetFloat("MasterVolumn", value));
  EXPECT_FLOAT_EQ(value, -80.0f);
  EXPECT_EQ(quiet->EffectiveGain(), 0.0f) << "-80 dB on the master silences every child";
  EXPECT_FALSE(mixer->SetFloat("NoSuchParameter", 0.0f));

  // A group handle keeps its mixer alive.
  std::weak_ptr<AudioMixer> weak = mixer;
  mixer.reset();
  master.reset();
  music.reset();
  EXPECT_FALSE(weak.expired());
  quiet.reset();
  EXPECT_TRUE(weak.expired());
  Log::SetQuiet(false);
}

TEST(AudioMixerAsset, GameMixerHasMasterMusicSound) {
  Log::SetQuiet(true);
  Log::Capture log;
  auto mixer = AudioMixer::Load("Audios/UIAudio");
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(AudioMixer::Load("Audios/UIAudio"), mixer) << "cached by path";
  struct Case {
    const char* subPath;
    const char* firstPath;
  } cases[] = {{"Master", "Master"}, {"Music", "Master/Music"}, {"Sound", "Master/Sound"}};
  for (const Case& c : cases) {
    auto found = mixer->FindMatchingGroups(c.subPath);
    ASSERT_FALSE(found.empty()) << c.subPath;
    EXPECT_EQ(found.front()->Path(), c.firstPath);
  }
  EXPECT_TRUE(mixer->FindMatchingGroups("Mus").empty()) << "only whole names match";
  EXPECT_TRUE(mixer->SetFloat("MasterVolumn", -80.0f));
  EXPECT_EQ(mixer->FindMatchingGroups("Sound").front()->EffectiveGain(), 0.0f);
  mixer->SetFloat("MasterVolumn", 0.0f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

  EXPECT_EQ(AudioMixer::Load("Audios/NoSuchMixer"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audios/NoSuchMixer"));
  Log::SetQuiet(false);
}

TEST_F(AudioBackend, ClipsLoadByResourcePathAndMissingOnesWarn) {
  Log::Capture log;
  auto click = AudioClip::Load("Audios/Sound/Click");
  ASSERT_NE(click, nullptr);
  EXPECT_GT(click->Length(), 0.02f);
  EXPECT_LT(click->Length(), 1.0f);
  EXPECT_EQ(AudioClip::Load("Audios/Sound/Click"), click) << "cached by path";

  for (const char* bad : {"Audios/Sound/NoSuchSound", "../resources/Audios/Sound/Click", "/etc/passwd", ""}) {
    EXPECT_EQ(AudioClip::Load(bad), nullptr) << bad;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[AudioClip.Load]")) << bad;
  }
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audios/Sound/NoSuchSound"));

  // Another rate and channel count is converted, keeping its length.
  auto clip = AudioClip::LoadFile(WriteTestWav("quarter.wav", 0.25, 22050));
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->Length(), 0.25f, 0.002f);

  fs::path junk = fs::path(TestFolders::OutputDir()) / "audio" / "junk.wav";
  FILE* f = std::fopen(junk.string().c_str(), "wb");
  std::fputs("not a wave file", f);
  std::fclose(f);
  EXPECT_EQ(AudioClip::LoadFile(junk), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "junk.wav"));
}

TEST_F(AudioBackend, SourcePlaysToItsEndAndReportsFinishingOnce) {
  auto clip = AudioClip::LoadFile(WriteTestWav("half.wav", 0.5, 44100));
  ASSERT_NE(clip, nullptr);
  AudioSource source;
  int finished = 0;
  source.SetOnFinished([&] { ++finished; });
  source.Play();
  EXPECT_FALSE(source.IsPlaying()) << "no clip, nothing plays";
  source.SetClip(clip);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  Audio::Update(0.2f);
  EXPECT_NEAR(source.Time(), 0.2f, 1e-4f);
  Audio::Update(0.2f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(finished, 0);
  Audio::Update(0.2f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
  EXPECT_EQ(finished, 1);
  RunFor(1.0f, 0.1f, [] { return false; });
  EXPECT_EQ(finished, 1) << "reported once";

  // Stop and SetClip end a source without reporting it as finished.
  source.Play();
  Audio::Update(0.1f);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
  source.Play();
  source.SetClip(nullptr);
  EXPECT_FALSE(source.IsPlaying());
  RunFor(1.0f, 0.1f, [] { return false; });
  EXPECT_EQ(finished, 1);
}

TEST_F(AudioBackend, LoopPauseResume) {
  auto clip = AudioClip::LoadFile(WriteTestWav("loop.wav", 0.3, 44100));
  AudioSource source;
  source.SetClip(clip);
  source.SetLoop(true);
  source.Play();
  RunFor(1.0f, 0.05f, [] { return false; });
  EXPECT_TRUE(source.IsPlaying()) << "a loop plays on";
  EXPECT_LT(source.Time(), clip->Length());

  source.Pause();
  float at = source.Time();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.IsPaused());
  RunFor(1.0f, 0.1f, [] { return false; });
  EXPECT_FLOAT_EQ(source.Time(), at) << "paused time stands still";
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Time(), at) << "Play resumes a paused source";
  source.Play();
  EXPECT_FLOAT_EQ(source.Time(), at) << "Play while playing changes nothing";

  // Turning looping off lets it end at the clip's end.
  source.SetLoop(false);
  RunFor(1.0f, 0.05f, [&] { return !source.IsPlaying(); });
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioBackend, EffectiveVolumeAndGrowingChannels) {
  auto mixer = AudioMixer::Load("Audios/UIAudio");
  ASSERT_NE(mixer, nullptr);
  auto sound = mixer->FindMatchingGroups("Sound").front();
  auto clip = AudioClip::LoadFile(WriteTestWav("short.wav", 0.2, 44100));

  AudioSource a;
  a.SetOutputGroup(sound);
  a.SetVolume(0.5f);
  sound->SetVolumeDecibels(-6.0206f);
  EXPECT_NEAR(a.EffectiveVolume(), 0.25f, 1e-4f);
  mixer->SetFloat("MasterVolumn", -80.0f);
  EXPECT_EQ(a.EffectiveVolume(), 0.0f);
  mixer->SetFloat("MasterVolumn", 0.0f);
  sound->SetVolumeDecibels(0.0f);
  a.SetVolume(3.0f);
  EXPECT_EQ(a.Volume(), 1.0f) << "clamped";

  // More sources at once than the first channel pool holds.
  std::vector<std::unique_ptr<AudioSource>> many;
  int finished = 0;
  for (int i = 0; i < 40; ++i) {
    many.push_back(std::make_unique<AudioSource>());
    many.back()->SetClip(clip);
    many.back()->SetOnFinished([&] { ++finished; });
    many.back()->Play();
  }
  EXPECT_GE(Audio::ChannelCount(), 40);
  for (auto& s : many) EXPECT_TRUE(s->IsPlaying());
  RunFor(1.0f, 0.05f, [&] { return finished == 40; });
  EXPECT_EQ(finished, 40);
}

TEST_F(AudioBackend, FinishCallbackMayDestroyAndRestartSources) {
  auto clip = AudioClip::LoadFile(WriteTestWav("cb.wav", 0.1, 44100));
  auto first = std::make_unique<AudioSource>();
  auto second = std::make_unique<AudioSource>();
  AudioSource* again = nullptr;
  auto third = std::make_unique<AudioSource>();
  first->SetClip(clip);
  second->SetClip(clip);
  third->SetClip(clip);
  // The first to finish destroys the second (finishing in the same frame)
  // and restarts the third.
  first->SetOnFinished([&] {
    second.reset();
    third->Play();
    again = third.get();
  });
  second->SetOnFinished([] { ADD_FAILURE() << "a destroyed source reports nothing"; });
  first->Play();
  second->Play();
  Audio::Update(0.2f);
  EXPECT_EQ(second, nullptr);
  ASSERT_EQ(again, third.get());
  EXPECT_TRUE(third->IsPlaying());
  first->SetOnFinished([&] { first.reset(); });  // a source destroying itself
  first->Play();
  Audio::Update(0.2f);
  EXPECT_EQ(first, nullptr);
}

TEST_F(AudioBackend, RealPlaybackEndIsNoticedWithoutGameTime) {
  // The dummy device consumes audio in real time: a source whose channel
  // has played out stops even if the game clock stands still.
  auto clip = AudioClip::LoadFile(WriteTestWav("tick.wav", 0.05, 44100));
  AudioSource source;
  source.SetClip(clip);
  source.Play();
  for (int i = 0; i < 300 && source.IsPlaying(); ++i) {
    SDL_Delay(10);
    Audio::Update(0.0f);
  }
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSilent, NoDeviceRunsSilentWithWorkingSources) {
  Log::SetQuiet(true);
  Audio::Close();
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  std::string saved = previous ? previous : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log::Capture log;
  EXPECT_FALSE(Audio::Open());
  EXPECT_FALSE(Audio::IsOpen());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Audio.Open]"));

  auto clip = AudioClip::LoadFile(WriteTestWav("silent.wav", 0.3, 22050));
  ASSERT_NE(clip, nullptr) << "WAV clips load without a device";
  EXPECT_NEAR(clip->Length(), 0.3f, 0.002f);
  AudioSource source;
  bool finished = false;
  source.SetOnFinished([&] { finished = true; });
  source.SetClip(clip);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  Audio::Update(0.2f);
  EXPECT_TRUE(source.IsPlaying());
  Audio::Update(0.2f);
  EXPECT_TRUE(finished);

  if (previous)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  UseDummyDriver();
  // Reopened later, the same clip decodes for the device and plays.
  if (Audio::Open()) {
    EXPECT_NE(clip->Chunk(), nullptr);
    Audio::Close();
  }
  Log::SetQuiet(false);
}

TEST(AudioSilent, SdlShutdownUnderneathGoesSilentNotDead) {
  UseDummyDriver();
  Log::SetQuiet(true);
  ASSERT_TRUE(Audio::Open());
  auto clip = AudioClip::LoadFile(WriteTestWav("shutdown.wav", 0.3, 44100));
  AudioSource source;
  source.SetClip(clip);
  source.Play();
  Log::Capture log;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);  // what SDL_Quit does to the device
  Audio::Update(0.1f);
  EXPECT_FALSE(Audio::IsOpen());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "running silent"));
  EXPECT_TRUE(source.IsPlaying());
  Audio::Update(0.25f);
  EXPECT_FALSE(source.IsPlaying()) << "still finishes on time";
  Log::SetQuiet(false);
}

// Opening put off at start-up: nothing opens until a clip needs the device
// (a clip loaded or played) or the frame loop asks; then it is the same
// device as an Open().
TEST(AudioDeferred, OpenOnFirstUseOpensForTheFirstClipOrWhenAsked) {
  UseDummyDriver();
  Log::SetQuiet(true);
  Audio::Close();
  Audio::OpenOnFirstUse();
  EXPECT_FALSE(Audio::IsOpen());
  Audio::Update(0.1f);
  EXPECT_FALSE(Audio::IsOpen()) << "the poll alone does not open it";
  auto clip = AudioClip::LoadFile(WriteTestWav("deferred.wav", 0.2, 44100));
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(Audio::IsOpen());
  EXPECT_NE(clip->Chunk(), nullptr) << "decoded for the device";
  EXPECT_EQ(Audio::ChannelCount(), 16);
  AudioSource source;
  source.SetClip(clip);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  Audio::Close();

  Audio::OpenOnFirstUse();
  EXPECT_TRUE(Audio::OpenIfRequested());
  Audio::Close();
  Audio::OpenOnFirstUse();
  Audio::Close();  // a close drops the request
  EXPECT_FALSE(Audio::OpenIfRequested());
  Log::SetQuiet(false);
}

// The device opened on a worker: sounds asked for before it is taken over
// play silently and keep time; at the take-over the one still playing is
// heard from where it stands and the one that ended is counted, not heard.
TEST(AudioBackground, SoundsAskedForWhileTheDeviceOpensAreQueuedOrCountedAsEnded) {
  UseDummyDriver();
  Log::SetQuiet(true);
  Audio::Close();
  auto longClip = AudioClip::LoadFile(WriteTestWav("queued_long.wav", 1.0, 44100));
  auto shortClip = AudioClip::LoadFile(WriteTestWav("queued_short.wav", 0.05, 44100));
  ASSERT_NE(longClip, nullptr);
  ASSERT_NE(shortClip, nullptr);
  EXPECT_NEAR(longClip->Length(), 1.0f, 0.002f) << "the length comes from the header alone";

  audio_internal::HoldBackgroundOpening(true);
  Audio::OpenInBackground();
  EXPECT_TRUE(Audio::Opening());
  AudioSource longSource, shortSource;
  longSource.SetClip(longClip);
  shortSource.SetClip(shortClip);
  longSource.Play();
  shortSource.Play();
  Audio::Update(0.1f);
  Audio::Update(0.1f);
  EXPECT_FALSE(Audio::IsOpen()) << "not taken over while held";
  EXPECT_TRUE(longSource.IsPlaying());
  EXPECT_NEAR(longSource.Time(), 0.2f, 1e-4f) << "keeps time while the device opens";
  EXPECT_FALSE(shortSource.IsPlaying()) << "played out on time, unheard";

  Log::Capture log;
  audio_internal::HoldBackgroundOpening(false);
  Audio::FinishOpening();
  ASSERT_TRUE(Audio::IsOpen());
  EXPECT_FALSE(Audio::Opening());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "1 sound(s) asked for before had already ended and were not heard"));
  EXPECT_EQ(audio_internal::Mixer()->Playing(-1), 1) << "the playing source got its channel at the take-over";
  EXPECT_TRUE(longSource.IsPlaying());
  Audio::Update(0.1f);
  EXPECT_NEAR(longSource.Time(), 0.3f, 1e-4f);

  // Open and decoding ahead: a later load finds the data made on the worker.
  const fs::path ahead = WriteTestWav("ahead.wav", 0.2, 22050);
  EXPECT_TRUE(audio_internal::DecodeAhead(ahead.string()));
  auto clip = AudioClip::LoadFile(ahead);
  ASSERT_NE(clip, nullptr);
  EXPECT_NE(clip->Chunk(), nullptr);
  EXPECT_NEAR(clip->Length(), 0.2f, 0.002f);
  Audio::Close();
  EXPECT_FALSE(Audio::Opening());
  Log::SetQuiet(false);
}

// Long clips streamed from their files on SDL's dummy driver: the samples
// are those of the decoded clip, across the loop's seam and the ring's end;
// a file cut short or gone ends the track with a warning; what is held is
// the ring, not the track.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioInternal.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/MixerLib.h"
#include "engine/log/Log.h"
#include "support/TestFolders.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr double kLong = AudioClip::STREAM_FROM_SECONDS + 0.5;

// A 16-bit WAV of seeded noise (no two stretches alike, so a sample taken
// from the wrong place shows), `channels` channels at 44.1 kHz.
fs::path WriteNoiseWav(const std::string& name, double seconds, int channels) {
  fs::path dir = fs::path(TestFolders::OutputDir()) / "audio_stream";
  fs::create_directories(dir);
  fs::path file = dir / name;
  const uint32_t frames = uint32_t(seconds * kRate), bytes = frames * 2 * uint32_t(channels);
  std::vector<uint8_t> d;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) d.push_back(uint8_t(v >> (8 * i))); };
  auto u16 = [&](uint32_t v) { d.push_back(uint8_t(v)), d.push_back(uint8_t(v >> 8)); };
  d.insert(d.end(), {'R', 'I', 'F', 'F'});
  u32(36 + bytes);
  d.insert(d.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16), u16(1), u16(uint32_t(channels)), u32(kRate), u32(kRate * 2 * uint32_t(channels)), u16(2 * uint32_t(channels)), u16(16);
  d.insert(d.end(), {'d', 'a', 't', 'a'});
  u32(bytes);
  uint32_t seed = 12345;
  for (uint32_t i = 0; i < frames * uint32_t(channels); ++i) {
    seed = seed * 1664525u + 1013904223u;
    u16(seed >> 16);
  }
  FILE* f = std::fopen(file.string().c_str(), "wb");
  std::fwrite(d.data(), 1, d.size(), f);
  std::fclose(f);
  return file;
}

class AudioStreaming : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetQuiet(true);
    ASSERT_TRUE(Audio::Open()) << "the dummy driver should open";
    ASSERT_EQ(Audio::OutputFormat().frequency, kRate);
    ASSERT_EQ(Audio::OutputFormat().channels, 2);
  }
  void TearDown() override {
    AudioStream::HoldThread(false);
    Audio::Close();
    Log::SetQuiet(false);
  }
  // The clip decoded whole by SDL_mixer, as an effect is.
  static std::vector<uint8_t> Decoded(const fs::path& file) {
    Mix_Chunk* chunk = audio_internal::Mixer()->LoadWAV_RW(SDL_RWFromFile(file.string().c_str(), "rb"), 1);
    if (!chunk) return {};
    std::vector<uint8_t> pcm(chunk->abuf, chunk->abuf + chunk->alen);
    audio_internal::Mixer()->FreeChunk(chunk);
    return pcm;
  }
  // Takes `bytes` out of the stream in uneven pieces, reading ahead between
  // them as the stream thread would.
  static std::vector<uint8_t> Drain(AudioStream& stream, size_t bytes) {
    std::vector<uint8_t> out(bytes);
    const int pieces[] = {4096, 4 * 777, 4 * 3001, 4};
    for (size_t at = 0, i = 0; at < bytes; ++i) {
      stream.ReadAhead();
      const size_t n = std::min(bytes - at, size_t(pieces[i % 4]));
      stream.Fill(out.data() + at, int(n));
      at += n;
    }
    return out;
  }
};

}  // namespace

TEST_F(AudioStreaming, OnlyTheMusicStreams) {
  for (const char* name : {"Title", "Game", "End"}) {
    auto clip = AudioClip::LoadFile(fs::path(EXAMYEAR_GENERATED_DIR) / "Audios" / "Music" / (std::string(name) + ".wav"));
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_TRUE(clip->Streamed()) << name;
    EXPECT_EQ(clip->DecodedBytes(), 0u) << name << ": nothing decoded";
    EXPECT_NEAR(clip->Length(), clip->Wav().Seconds(), 1e-4) << name;
  }
  for (const auto& entry : fs::directory_iterator(fs::path(EXAMYEAR_GENERATED_DIR) / "Audios" / "Sound")) {
    auto clip = AudioClip::LoadFile(entry.path());
    ASSERT_NE(clip, nullptr) << entry.path();
    EXPECT_FALSE(clip->Streamed()) << entry.path() << ": effects start at once from decoded data";
  }
}

// Sample for sample the decoded clip's data, from just before the loop's
// end round the seam and several times round the ring; and a stream that
// does not loop ends in silence after its last sample. A long file the
// device does not take as it is (mono on a stereo device) is decoded whole.
TEST_F(AudioStreaming, SamplesEqualTheDecodedClipAcrossTheLoop) {
  auto mono = AudioClip::LoadFile(WriteNoiseWav("mono.wav", kLong, 1));
  ASSERT_NE(mono, nullptr);
  EXPECT_FALSE(mono->Streamed());
  EXPECT_EQ(mono->DecodedBytes(), mono->Wav().Frames() * 4);
  EXPECT_NEAR(mono->Length(), kLong, 1e-3);
  {
    const fs::path file = WriteNoiseWav("stereo.wav", kLong, 2);
    auto clip = AudioClip::LoadFile(file);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->Streamed());
    const std::vector<uint8_t> pcm = Decoded(file);
    ASSERT_EQ(pcm.size(), clip->Wav().Frames() * 4);

    const uint64_t from = clip->Wav().Frames() - 5000;
    std::string why;
    auto looping = AudioStream::Open(file, clip->Wav(), Audio::OutputFormat(), from, true, &why);
    ASSERT_NE(looping, nullptr) << why;
    const size_t bytes = size_t(3 * AudioStream::RING_FRAMES) * 4;
    const std::vector<uint8_t> out = Drain(*looping, bytes);
    size_t mismatches = 0, first = 0;
    for (size_t i = 0; i < bytes; ++i)
      if (out[i] != pcm[(from * 4 + i) % pcm.size()] && mismatches++ == 0) first = i;
    EXPECT_EQ(mismatches, 0u) << "first at byte " << first << " (the seam is at " << 5000 * 4 << ")";
    EXPECT_EQ(looping->Underruns(), 0);
    EXPECT_FALSE(looping->Ended());

    auto once = AudioStream::Open(file, clip->Wav(), Audio::OutputFormat(), from, false, &why);
    ASSERT_NE(once, nullptr) << why;
    const std::vector<uint8_t> tail = Drain(*once, 8000 * 4);
    EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 5000 * 4, pcm.end() - 5000 * 4));
    EXPECT_TRUE(std::all_of(tail.begin() + 5000 * 4, tail.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(once->Ended());
    EXPECT_FALSE(once->Failed(nullptr));
  }
}

namespace {
// The device's output after the mix, as the audio thread hands it over.
struct Capture {
  std::mutex mutex;
  std::vector<uint8_t> bytes;
  static void PostMix(void* self, Uint8* stream, int len) {
    auto* c = static_cast<Capture*>(self);
    std::lock_guard lock(c->mutex);
    c->bytes.insert(c->bytes.end(), stream, stream + len);
  }
};
}  // namespace

// Through SDL_mixer on the device: a streamed source's output is the
// decoded clip's at the channel's volume, sample for sample (the silent
// chunk under the effect loops inside the device's buffers). A source that
// starts later in the clip (the take-over of a device that opened in the
// background) streams from there.
TEST_F(AudioStreaming, TheMixHearsTheStreamAsItHearsTheDecodedClip) {
  const fs::path file = WriteNoiseWav("mixed.wav", kLong, 2);
  auto clip = AudioClip::LoadFile(file);
  ASSERT_TRUE(clip && clip->Streamed());
  const std::vector<uint8_t> pcm = Decoded(file);
  Capture capture;
  audio_internal::Mixer()->SetPostMix(Capture::PostMix, &capture);  // in place of the limiter
  AudioSource source;
  source.SetClip(clip);
  source.Play();  // volume 1, handed to SDL_mixer at the limiter's headroom
  const size_t want = 44100 * 4 / 2;
  size_t start = 0;
  bool found = false;
  for (int i = 0; i < 300 && !found; ++i) {
    SDL_Delay(10);
    std::lock_guard lock(capture.mutex);
    for (start = 0; start + 1 < capture.bytes.size() && !capture.bytes[start] && !capture.bytes[start + 1];) start += 2;
    found = start < capture.bytes.size() && capture.bytes.size() - start >= want;
  }
  source.Stop();
  audio_internal::Mixer()->SetPostMix(nullptr, nullptr);
  ASSERT_TRUE(found) << "the dummy device mixed half a second";
  start -= start % 4;
  const int volume = int(std::lround(audio_internal::ChannelGain() * MIX_MAX_VOLUME));
  size_t mismatches = 0;
  for (size_t i = 0; i < want; i += 2) {
    const int16_t in = int16_t(pcm[i] | pcm[i + 1] << 8);
    const int16_t out = int16_t(capture.bytes[start + i] | capture.bytes[start + i + 1] << 8);
    mismatches += out != in * volume / MIX_MAX_VOLUME;
  }
  EXPECT_EQ(mismatches, 0u);

  // Started 0.3 s in, as a queued source is at the take-over.
  Audio::Close();
  audio_internal::HoldBackgroundOpening(true);
  Audio::OpenInBackground();
  AudioSource queued;
  queued.SetClip(clip);
  queued.SetLoop(true);
  queued.Play();
  Audio::Update(0.3f);
  EXPECT_EQ(AudioStream::LiveBytes(), 0u) << "no stream before the device";
  audio_internal::HoldBackgroundOpening(false);
  Audio::FinishOpening();
  ASSERT_TRUE(Audio::IsOpen());
  EXPECT_EQ(audio_internal::Mixer()->Playing(-1), 1);
  EXPECT_GT(AudioStream::LiveBytes(), 0u);
  Audio::Update(0.1f);
  EXPECT_NEAR(queued.Time(), 0.4f, 1e-4f);
}

// A file cut short under a playing stream: what was read is heard, then
// silence, and the stream fails saying so; through a source, the poll ends
// the track with a warning and no finish callback. A file gone before the
// start plays nothing, with a warning, and the source keeps time.
TEST_F(AudioStreaming, ACutOrVanishedFileEndsTheTrackWithAWarning) {
  const fs::path file = WriteNoiseWav("cut.wav", kLong, 2);
  auto clip = AudioClip::LoadFile(file);
  ASSERT_TRUE(clip && clip->Streamed());
  const std::vector<uint8_t> pcm = Decoded(file);
  std::string why;
  auto stream = AudioStream::Open(file, clip->Wav(), Audio::OutputFormat(), 0, true, &why);
  ASSERT_NE(stream, nullptr) << why;
  const uint64_t keep = 20000;  // frames past the first block
  fs::resize_file(file, clip->Wav().dataOffset + (AudioStream::BLOCK_FRAMES + keep) * 4 + 2);  // half a frame more
  const size_t heard = size_t(AudioStream::BLOCK_FRAMES + keep) * 4;
  const std::vector<uint8_t> out = Drain(*stream, heard + 4096);
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + long(heard), pcm.begin()));
  EXPECT_TRUE(std::all_of(out.begin() + long(heard), out.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(stream->Ended());
  ASSERT_TRUE(stream->Failed(&why));
  EXPECT_NE(why.find("cut short"), std::string::npos) << why;

  // Through a source on the device: the stream thread finds the cut.
  const fs::path live = WriteNoiseWav("cut_live.wav", kLong, 2);
  auto liveClip = AudioClip::LoadFile(live);
  AudioSource source;
  bool finished = false;
  source.SetOnFinished([&] { finished = true; });
  source.SetClip(liveClip);
  source.SetLoop(true);
  AudioStream::HoldThread(true);
  source.Play();
  fs::resize_file(live, liveClip->Wav().dataOffset + 1000 * 4);
  Log::Capture log;
  AudioStream::HoldThread(false);
  for (int i = 0; i < 300 && source.IsPlaying(); ++i) {  // the dummy device drains the first block
    SDL_Delay(10);
    Audio::Update(0.0f);
  }
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FALSE(finished);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cut_live.wav"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "the track ends"));
  EXPECT_EQ(audio_internal::Mixer()->Playing(-1), 0);

  fs::remove(live);
  source.Play();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[AudioSource.Play] cannot stream"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "the file is gone"));
  EXPECT_TRUE(source.IsPlaying()) << "silent, keeping time";
  Audio::Update(0.5f);
  EXPECT_NEAR(source.Time(), 0.5f, 1e-4f);
  EXPECT_EQ(audio_internal::Mixer()->Playing(-1), 0);
}

// Two streaming sources (a cross-fade) and an effect: held are two rings
// and the effect's data; the tracks stay on disk. Pausing keeps the ring,
// stopping frees it, closing the device ends the stream thread.
TEST_F(AudioStreaming, WhatIsHeldIsTheRingsNotTheTracks) {
  auto a = AudioClip::LoadFile(WriteNoiseWav("held_a.wav", kLong, 2));
  auto b = AudioClip::LoadFile(WriteNoiseWav("held_b.wav", kLong, 2));
  auto effect = AudioClip::LoadFile(WriteNoiseWav("held_effect.wav", 0.5, 1));
  ASSERT_TRUE(a && b && effect);
  ASSERT_FALSE(effect->Streamed());
  const size_t before = audio_internal::HeldBytes();
  const size_t ring = size_t(AudioStream::RING_FRAMES) * 4 + size_t(AudioStream::BLOCK_FRAMES) * 4;
  const size_t track = size_t(a->Wav().Frames()) * 4;

  AudioSource first, second, sound;
  first.SetLoop(true);
  first.SetClip(a);
  second.SetClip(b);
  sound.SetClip(effect);
  for (AudioSource* source : {&first, &second, &sound}) source->Play();
  EXPECT_EQ(audio_internal::Mixer()->Playing(-1), 3);
  EXPECT_EQ(audio_internal::HeldBytes() - before, 2 * ring);
  EXPECT_LT(ring, track / 6) << "a ring is a small part of a track";
  EXPECT_EQ(a->DecodedBytes() + b->DecodedBytes(), 0u);
  EXPECT_GT(effect->DecodedBytes(), 0u);
  EXPECT_TRUE(AudioStream::ThreadRunning());

  first.Pause();
  EXPECT_EQ(audio_internal::HeldBytes() - before, 2 * ring);
  second.Stop();
  EXPECT_EQ(audio_internal::HeldBytes() - before, ring);
  first.Play();
  Audio::Update(0.1f);
  EXPECT_TRUE(first.IsPlaying());
  Audio::Close();
  EXPECT_EQ(AudioStream::LiveBytes(), 0u);
  EXPECT_FALSE(AudioStream::ThreadRunning());
  EXPECT_TRUE(first.IsPlaying()) << "closing leaves sources playing silently";
}

// The generated clips: every key of the audio tables has a file of
// sensible length and level, the game's keys are all there, music loops
// without a jump at the seam and effects start and end quietly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioLimiter.h"

namespace fs = std::filesystem;

namespace {

struct Wav {
  int rate = 0, channels = 0, bits = 0, format = 0;
  std::vector<std::vector<float>> samples;  // per channel, in [-1, 1)
  size_t Frames() const { return samples.empty() ? 0 : samples[0].size(); }
  double Seconds() const { return double(Frames()) / rate; }
};

// A plain RIFF reader: enough to check what the synthesiser writes.
bool ReadWav(const fs::path& file, Wav& out) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), {});
  auto u32 = [&](size_t at) { return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24; };
  auto u16 = [&](size_t at) { return uint16_t(d[at] | d[at + 1] << 8); };
  if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" || std::string(d.begin() + 8, d.begin() + 12) != "WAVE")
    return false;
  for (size_t at = 12; at + 8 <= d.size();) {
    std::string id(d.begin() + long(at), d.begin() + long(at) + 4);
    size_t size = u32(at + 4), body = at + 8;
    if (body + size > d.size()) return false;
    if (id == "fmt ") {
      out.format = u16(body);
      out.channels = u16(body + 2);
      out.rate = int(u32(body + 4));
      out.bits = u16(body + 14);
    } else if (id == "data" && out.bits == 16 && out.channels > 0) {
      size_t frames = size / (2 * size_t(out.channels));
      out.samples.assign(size_t(out.channels), std::vector<float>(frames));
      for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < out.channels; ++c)
          out.samples[size_t(c)][i] = float(int16_t(u16(body + (i * size_t(out.channels) + size_t(c)) * 2))) / 32768.0f;
      return true;
    }
    at = body + size + (size & 1);
  }
  return false;
}

double Db(double x) { return 20.0 * std::log10(std::max(x, 1e-9)); }

struct Level {
  double peakDb, rmsDb;
};
Level Measure(const Wav& w) {
  double peak = 0.0, sum = 0.0;
  for (const auto& ch : w.samples)
    for (float s : ch) peak = std::max(peak, double(std::fabs(s))), sum += double(s) * s;
  return {Db(peak), Db(std::sqrt(sum / double(w.Frames() * w.samples.size())))};
}

nlohmann::json Table(const char* name) {
  std::ifstream in(fs::path(EXAMYEAR_RESOURCE_DIR) / "GameData" / name);
  return nlohmann::json::parse(in);
}

fs::path ClipFile(const char* folder, const std::string& file) {
  return fs::path(EXAMYEAR_GENERATED_DIR) / "Audios" / folder / (file + ".wav");
}

}  // namespace

TEST(AudioClips, TablesCoverEveryKeyTheGamePlays) {
  nlohmann::json bgm = Table("audio_bgm.json"), se = Table("audio_se.json");
  for (const char* key : {"Title", "Game", "End"}) EXPECT_TRUE(bgm.contains(key)) << key;
  for (const char* key : {"Click", "OpenWindow", "GetCard", "GetRes", "ChangeScore", "Roulette", "End", "Clock",
                          "Complete", "Victory"})
    EXPECT_TRUE(se.contains(key)) << key;
  for (const auto* table : {&bgm, &se})
    for (const auto& [key, row] : table->items())
      for (const char* field : {"file", "name", "description"})
        EXPECT_TRUE(row.contains(field) && row[field].is_string() && !row[field].get<std::string>().empty())
            << key << "." << field;
}

TEST(AudioClips, MusicLoopsAreLongLevelAndSeamless) {
  nlohmann::json table = Table("audio_bgm.json");
  for (const auto& [key, row] : table.items()) {
    SCOPED_TRACE(key);
    Wav w;
    ASSERT_TRUE(ReadWav(ClipFile("Music", row.at("file").get<std::string>()), w));
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.channels, 2);
    EXPECT_GE(w.Seconds(), 30.0);
    Level lv = Measure(w);
    EXPECT_LT(lv.peakDb, -0.5) << "no clipping";
    EXPECT_GT(lv.rmsDb, -24.0);
    EXPECT_LT(lv.rmsDb, -12.0);

    // The seam (last sample -> first) must be as smooth as nine in ten of
    // the music's own sample steps, in value and in slope; a cut between
    // unrelated moments of these tracks fails this nearly always.
    const size_t n = w.Frames();
    auto ninetieth = [](std::vector<float> v) {
      auto at = v.begin() + long(double(v.size()) * 0.9);
      std::nth_element(v.begin(), at, v.end());
      return *at;
    };
    for (const auto& x : w.samples) {
      std::vector<float> steps(n - 1), bends(n - 2);
      for (size_t i = 0; i + 1 < n; ++i) steps[i] = std::fabs(x[i + 1] - x[i]);
      for (size_t i = 0; i + 2 < n; ++i) bends[i] = std::fabs(x[i + 2] - 2 * x[i + 1] + x[i]);
      float seamStep = std::fabs(x[0] - x[n - 1]);
      float seamBend = std::max(std::fabs(x[0] - 2 * x[n - 1] + x[n - 2]), std::fabs(x[1] - 2 * x[0] + x[n - 1]));
      EXPECT_LE(seamStep, ninetieth(std::move(steps)));
      EXPECT_LE(seamBend, ninetieth(std::move(bends)));
    }
  }
}

TEST(AudioClips, EffectsAreShortLevelAndClickFree) {
  double loudest = -100.0, quietest = 0.0;
  nlohmann::json table = Table("audio_se.json");
  for (const auto& [key, row] : table.items()) {
    SCOPED_TRACE(key);
    Wav w;
    ASSERT_TRUE(ReadWav(ClipFile("Sound", row.at("file").get<std::string>()), w));
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_GE(w.Seconds(), 0.03);
    EXPECT_LE(w.Seconds(), 5.0);
    Level lv = Measure(w);
    EXPECT_LT(lv.peakDb, -2.5) << "headroom under the music";
    EXPECT_GT(lv.peakDb, -12.0) << "audible";
    loudest = std::max(loudest, lv.peakDb);
    quietest = std::min(quietest, lv.peakDb);
    for (const auto& x : w.samples) {
      EXPECT_LT(std::fabs(x.front()), 0.01f) << "starts without a click";
      EXPECT_LT(std::fabs(x.back()), 0.002f) << "ends without a click";
    }
  }
  EXPECT_LT(loudest - quietest, 9.0) << "effects are balanced";
}

// The loudest music with the three loudest effects, each effect's peak laid
// on the music's peak with the same sign (the worst the pool can do), mixed
// the way SDL_mixer mixes: each channel at its volume step (0..128) of
// the channel gain, summed into 16 bits with saturation, then the output
// stage. Nothing saturates, and a clip alone passes nearly untouched.
TEST(AudioClips, TheLoudestMusicWithThreeEffectsNeverSaturates) {
  namespace limiter = engine::AudioLimiter;
  auto peakAt = [](const std::vector<float>& x) {
    size_t at = 0;
    for (size_t i = 0; i < x.size(); ++i)
      if (std::fabs(x[i]) > std::fabs(x[at])) at = i;
    return at;
  };
  auto loadAll = [](const char* folder, const char* tableName) {
    std::vector<Wav> out;
    const nlohmann::json table = Table(tableName);
    for (const auto& [key, row] : table.items()) {
      Wav w;
      EXPECT_TRUE(ReadWav(ClipFile(folder, row.at("file").get<std::string>()), w)) << key;
      if (!w.samples.empty()) out.push_back(std::move(w));
    }
    std::sort(out.begin(), out.end(), [](const Wav& a, const Wav& b) { return Measure(a).peakDb > Measure(b).peakDb; });
    return out;
  };
  std::vector<Wav> music = loadAll("Music", "audio_bgm.json"), effects = loadAll("Sound", "audio_se.json");
  ASSERT_FALSE(music.empty());
  ASSERT_GE(effects.size(), 3u);
  const Wav& bed = music.front();
  const size_t hot = peakAt(bed.samples[0]);
  const bool up = bed.samples[0][hot] > 0;

  // One output channel around the hot spot: each clip as SDL_mixer adds it.
  const int volume = int(std::lround(limiter::HEADROOM * 128));
  auto toInt = [](float s) { return int(std::lround(s * 32768.0f)); };
  const size_t from = hot > 44100 ? hot - 44100 : 0, to = std::min(bed.Frames(), hot + 44100);
  std::vector<int16_t> mixed, plain;
  int rawPeak = 0;
  for (size_t i = from; i < to; ++i) {
    int sum = std::clamp(toInt(bed.samples[0][i]) * volume / 128, -32768, 32767), unity = toInt(bed.samples[0][i]);
    for (size_t e = 0; e < 3; ++e) {
      const std::vector<float>& x = effects[e].samples[0];
      const size_t p = peakAt(x);
      const long at = long(i) - long(hot) + long(p);
      if (at < 0 || size_t(at) >= x.size()) continue;
      const float s = ((x[p] > 0) == up ? 1.0f : -1.0f) * x[size_t(at)];
      sum = std::clamp(sum + toInt(s) * volume / 128, -32768, 32767);
      unity += toInt(s);
    }
    rawPeak = std::max(rawPeak, std::abs(unity));
    mixed.push_back(int16_t(sum));
    plain.push_back(int16_t(std::clamp(toInt(bed.samples[0][i]) * volume / 128, -32768, 32767)));
  }
  ASSERT_GT(rawPeak, 32767) << "the plain sum at unity would clip: the case is worth guarding";
  limiter::Process(mixed.data(), mixed.size());
  int outPeak = 0;
  for (int16_t s : mixed) outPeak = std::max(outPeak, std::abs(int(s)));
  EXPECT_LT(outPeak, 32767) << "a sample saturates";

  // The music alone: within half a decibel of itself at its loudest.
  limiter::Process(plain.data(), plain.size());
  const double musicPeak = std::fabs(bed.samples[0][hot]), shown = std::abs(int(plain[hot - from])) / 32767.0;
  EXPECT_LT(std::fabs(Db(shown) - Db(musicPeak)), 0.5);
  // The curve: unity below the knee, smooth through it, under the ceiling.
  EXPECT_FLOAT_EQ(limiter::Shape(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(limiter::Shape(-0.5f), -0.5f);
  EXPECT_NEAR(limiter::Shape(limiter::KNEE + 1e-3f), limiter::KNEE + 1e-3f, 1e-5);
  EXPECT_LE(limiter::Shape(100.0f), limiter::CEILING);
}

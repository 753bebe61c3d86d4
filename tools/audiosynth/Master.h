#pragma once
// Mastering and output: integrated loudness (K-weighted, gated, in the
// manner of ITU-R BS.1770), loudness and peak normalisation with a soft
// limiter, and 16-bit PCM WAV files.
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "Dsp.h"

namespace synth {

// Direct-form biquad with RBJ cookbook designs.
class Biquad {
 public:
  static Biquad HighShelf(double hz, double q, double gainDb) {
    double a = std::pow(10.0, gainDb / 40.0), w = kTwoPi * hz / kRate;
    double alpha = std::sin(w) / (2.0 * q), c = std::cos(w), sa = 2.0 * std::sqrt(a) * alpha;
    return Biquad(a * ((a + 1) + (a - 1) * c + sa), -2 * a * ((a - 1) + (a + 1) * c), a * ((a + 1) + (a - 1) * c - sa),
                  (a + 1) - (a - 1) * c + sa, 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - sa);
  }
  static Biquad HighPass(double hz, double q) {
    double w = kTwoPi * hz / kRate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  }
  double Process(double x) {
    double y = m_b0 * x + m_z1;
    m_z1 = m_b1 * x - m_a1 * y + m_z2;
    m_z2 = m_b2 * x - m_a2 * y;
    return y;
  }

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
      : m_b0(b0 / a0), m_b1(b1 / a0), m_b2(b2 / a0), m_a1(a1 / a0), m_a2(a2 / a0) {}
  double m_b0, m_b1, m_b2, m_a1, m_a2, m_z1 = 0, m_z2 = 0;
};

// Integrated loudness in LUFS; -70 or below for silence. Short clips (under
// one 400 ms block) are measured as one block.
inline double Loudness(const Buffer& b) {
  const size_t n = b.Size();
  std::vector<double> power(n);
  for (int ch = 0; ch < 2; ++ch) {
    Biquad shelf = Biquad::HighShelf(1681.97, 0.7072, 3.9998), hp = Biquad::HighPass(38.135, 0.5003);
    const auto& x = ch ? b.r : b.l;
    for (size_t i = 0; i < n; ++i) {
      double y = hp.Process(shelf.Process(x[i]));
      power[i] += y * y;
    }
  }
  size_t block = std::min(n, size_t(0.4 * kRate)), hop = std::max<size_t>(1, block / 4);
  std::vector<double> blocks;
  for (size_t s = 0; s + block <= n; s += hop) {
    double sum = 0.0;
    for (size_t i = s; i < s + block; ++i) sum += power[i];
    blocks.push_back(sum / double(block));
  }
  auto lufs = [](double p) { return p > 0.0 ? -0.691 + 10.0 * std::log10(p) : -200.0; };
  auto gatedMean = [&](double gate) {
    double sum = 0.0;
    int count = 0;
    for (double p : blocks)
      if (lufs(p) > gate) sum += p, ++count;
    return count ? sum / count : 0.0;
  };
  double absolute = gatedMean(-70.0);
  if (absolute <= 0.0) return -70.0;
  double relative = gatedMean(lufs(absolute) - 10.0);
  return lufs(relative > 0.0 ? relative : absolute);
}

// Runs a biquad per channel over the buffer; a wrapping (periodic) buffer
// is run twice so the filter's state at the start is the state its end
// leaves, and the result stays periodic.
inline void Filter(Buffer& b, Biquad left, Biquad right) {
  int passes = b.wrap ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    bool keep = pass == passes - 1;
    for (size_t i = 0; i < b.Size(); ++i) {
      double l = left.Process(b.l[i]), r = right.Process(b.r[i]);
      if (keep) b.l[i] = float(l), b.r[i] = float(r);
    }
  }
}

// The music's final tone: sub-bass that phone speakers cannot play is cut,
// and the top is lifted a little for clarity.
inline void MusicTone(Buffer& b) {
  Filter(b, Biquad::HighPass(45.0, 0.707), Biquad::HighPass(45.0, 0.707));
  Filter(b, Biquad::HighShelf(2500.0, 0.707, 4.0), Biquad::HighShelf(2500.0, 0.707, 4.0));
}

inline double Peak(const Buffer& b) {
  double p = 0.0;
  for (size_t i = 0; i < b.Size(); ++i) p = std::max({p, double(std::fabs(b.l[i])), double(std::fabs(b.r[i]))});
  return p;
}

inline void Scale(Buffer& b, double gain) {
  for (size_t i = 0; i < b.Size(); ++i) {
    b.l[i] = float(b.l[i] * gain);
    b.r[i] = float(b.r[i] * gain);
  }
}

// Memoryless soft knee above `knee`, never beyond `ceiling`: keeps a
// periodic signal periodic.
inline void SoftLimit(Buffer& b, double knee, double ceiling) {
  auto f = [&](float x) {
    double a = std::fabs(x);
    if (a <= knee) return x;
    double y = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
    return float(x < 0 ? -y : y);
  };
  for (size_t i = 0; i < b.Size(); ++i) {
    b.l[i] = f(b.l[i]);
    b.r[i] = f(b.r[i]);
  }
}

inline void RemoveDc(Buffer& b) {
  double ml = 0.0, mr = 0.0;
  for (size_t i = 0; i < b.Size(); ++i) ml += b.l[i], mr += b.r[i];
  ml /= double(b.Size());
  mr /= double(b.Size());
  for (size_t i = 0; i < b.Size(); ++i) b.l[i] -= float(ml), b.r[i] -= float(mr);
}

// Music: to `targetLufs`, peaks held under `ceiling` by the soft limiter.
inline void MasterMusic(Buffer& b, double targetLufs, double ceiling) {
  RemoveDc(b);
  MusicTone(b);
  for (int round = 0; round < 3; ++round) {
    Scale(b, DbToGain(targetLufs - Loudness(b)));
    SoftLimit(b, ceiling * 0.7, ceiling);
  }
}

// Effects: brought to `targetLufs`, but never peaking above `peak`; short
// percussive effects end up peak-bound, long bright ones loudness-bound.
inline void MasterEffect(Buffer& b, double targetLufs, double peak) {
  double p = Peak(b);
  if (p <= 0.0) return;
  Scale(b, std::min(peak / p, DbToGain(targetLufs - Loudness(b))));
}

// Writes 16-bit PCM, mono (left only) or stereo.
inline void WriteWav(const std::filesystem::path& file, const Buffer& b, int channels) {
  std::filesystem::create_directories(file.parent_path());
  FILE* out = std::fopen(file.string().c_str(), "wb");
  if (!out) throw std::runtime_error("cannot write " + file.string());
  auto u32 = [&](uint32_t v) {
    unsigned char c[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(c, 1, 4, out);
  };
  auto u16 = [&](uint16_t v) {
    unsigned char c[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(c, 1, 2, out);
  };
  uint32_t dataBytes = uint32_t(b.Size() * size_t(channels) * 2);
  std::fwrite("RIFF", 1, 4, out);
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, out);
  u32(16);
  u16(1);
  u16(uint16_t(channels));
  u32(kRate);
  u32(uint32_t(kRate * channels * 2));
  u16(uint16_t(channels * 2));
  u16(16);
  std::fwrite("data", 1, 4, out);
  u32(dataBytes);
  std::vector<unsigned char> pcm;
  pcm.reserve(size_t(dataBytes));
  auto put = [&](float x) {
    auto v = uint16_t(int16_t(std::lround(std::clamp(double(x), -1.0, 1.0) * 32767.0)));
    pcm.push_back(uint8_t(v));
    pcm.push_back(uint8_t(v >> 8));
  };
  for (size_t i = 0; i < b.Size(); ++i) {
    put(b.l[i]);
    if (channels == 2) put(b.r[i]);
  }
  std::fwrite(pcm.data(), 1, pcm.size(), out);
  bool ok = std::ferror(out) == 0;
  ok = std::fclose(out) == 0 && ok;
  if (!ok) throw std::runtime_error("failed writing " + file.string());
}

}  // namespace synth

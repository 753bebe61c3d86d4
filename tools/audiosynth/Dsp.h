#pragma once
// Building blocks of the synthesiser: buffers that wrap round (so tails of
// the last bar fold into the first and music loops seamlessly), oscillators,
// envelopes, filters, noise, chorus and reverb.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

inline double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Deterministic noise (xorshift), so every build writes the same clips.
class Noise {
 public:
  explicit Noise(uint64_t seed = 0x9E3779B97F4A7C15ull) : m_state(seed | 1) {}
  // Uniform in [-1, 1).
  float Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    return float((m_state >> 11) * (1.0 / 9007199254740992.0) * 2.0 - 1.0);
  }

 private:
  uint64_t m_state;
};

// Stereo buffer. In wrapping mode (music) writes past the end land at the
// start, so the signal is periodic with the buffer's length.
struct Buffer {
  std::vector<float> l, r;
  bool wrap = false;
  explicit Buffer(size_t frames = 0, bool wrapRound = false) : l(frames), r(frames), wrap(wrapRound) {}
  size_t Size() const { return l.size(); }
  // Adds a frame at index i (may be past the end or negative when wrapping).
  void Add(long long i, float left, float right) {
    long long n = (long long)l.size();
    if (wrap) {
      i %= n;
      if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
      return;
    }
    l[size_t(i)] += left;
    r[size_t(i)] += right;
  }
  void Mix(const Buffer& o, float gain) {
    for (size_t i = 0; i < Size() && i < o.Size(); ++i) {
      l[i] += o.l[i] * gain;
      r[i] += o.r[i] * gain;
    }
  }
};

// Constant-power pan: -1 left, 0 centre, +1 right.
struct Pan {
  float left, right;
  explicit Pan(double p) {
    double a = (std::clamp(p, -1.0, 1.0) + 1.0) * kPi / 4.0;
    left = float(std::cos(a));
    right = float(std::sin(a));
  }
};

// Sine table with linear interpolation; phase in cycles.
class SineTable {
 public:
  static const SineTable& Get() {
    static SineTable t;
    return t;
  }
  float operator()(double phase) const {
    double p = (phase - std::floor(phase)) * kSize;
    int i = int(p);
    float f = float(p - i);
    return m_table[size_t(i)] + (m_table[size_t(i) + 1] - m_table[size_t(i)]) * f;
  }

 private:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i) m_table[size_t(i)] = float(std::sin(kTwoPi * i / kSize));
  }
  std::array<float, kSize + 1> m_table{};
};
inline float Sin(double phase) { return SineTable::Get()(phase); }

// Damped complex rotator: exp(-t/decay) * sin(2 pi f t), one multiply a step.
class Partial {
 public:
  Partial(double hz, double decaySeconds, double amplitude, double phase = 0.0) {
    double w = kTwoPi * hz / kRate;
    double r = std::exp(-1.0 / (decaySeconds * kRate));
    m_cr = r * std::cos(w);
    m_ci = r * std::sin(w);
    m_re = amplitude * std::cos(kTwoPi * phase);
    m_im = amplitude * std::sin(kTwoPi * phase);
  }
  float Next() {
    double re = m_re * m_cr - m_im * m_ci;
    m_im = m_re * m_ci + m_im * m_cr;
    m_re = re;
    return float(m_im);
  }
  double Magnitude() const { return std::sqrt(m_re * m_re + m_im * m_im); }

 private:
  double m_re, m_im, m_cr, m_ci;
};

// Band-limited sawtooth (PolyBLEP).
class Saw {
 public:
  explicit Saw(double phase = 0.0) : m_phase(phase) {}
  float Next(double hz) {
    double dt = hz / kRate;
    double t = m_phase;
    double v = 2.0 * t - 1.0;
    if (t < dt) {
      double x = t / dt;
      v -= x + x - x * x - 1.0;
    } else if (t > 1.0 - dt) {
      double x = (t - 1.0) / dt;
      v -= x * x + x + x + 1.0;
    }
    m_phase += dt;
    if (m_phase >= 1.0) m_phase -= 1.0;
    return float(v);
  }

 private:
  double m_phase;
};

// Linear attack, exponential-ish decay to sustain, release after the gate.
struct Adsr {
  double attack = 0.01, decay = 0.2, sustain = 0.7, release = 0.3;
  // Envelope at time t (s) for a note held for `gate` seconds.
  double At(double t, double gate) const {
    auto held = [&](double u) {
      if (u < attack) return u / attack;
      double d = (u - attack) / std::max(decay, 1e-4);
      return sustain + (1.0 - sustain) * std::exp(-3.0 * d);
    };
    if (t < gate) return held(t);
    double r = (t - gate) / std::max(release, 1e-4);
    if (r >= 1.0) return 0.0;
    // Smooth (cosine) release so notes end without a step.
    return held(gate) * 0.5 * (1.0 + std::cos(kPi * r));
  }
  double Length(double gate) const { return gate + release; }
};

// Topology-preserving state-variable filter (Zavalishin).
class Svf {
 public:
  void Set(double hz, double q) {
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    m_g = std::tan(kPi * hz / kRate);
    m_k = 1.0 / q;
    m_a1 = 1.0 / (1.0 + m_g * (m_g + m_k));
  }
  struct Out {
    float low, band, high;
  };
  Out Process(float x) {
    double v3 = x - m_ic2;
    double v1 = m_a1 * m_ic1 + m_g * m_a1 * v3;
    double v2 = m_ic2 + m_g * v1;
    m_ic1 = 2.0 * v1 - m_ic1;
    m_ic2 = 2.0 * v2 - m_ic2;
    return {float(v2), float(v1), float(x - m_k * v1 - v2)};
  }

 private:
  double m_g = 0.1, m_k = 1.0, m_a1 = 1.0, m_ic1 = 0.0, m_ic2 = 0.0;
};

// Freeverb-style reverb (eight damped combs, four all-passes per side).
class Reverb {
 public:
  Reverb(double roomSize, double damping, double width = 1.0) : m_width(width) {
    static const int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kPasses[4] = {556, 441, 341, 225};
    for (int s = 0; s < 2; ++s) {
      for (int i = 0; i < 8; ++i) m_comb[s][i].Init(kCombs[i] + s * 23, roomSize, damping);
      for (int i = 0; i < 4; ++i) m_pass[s][i].Init(kPasses[i] + s * 23);
    }
  }
  // Wet signal of a (periodic) input. Runs the buffer twice when it wraps,
  // so the tail of the end rings on in the head.
  Buffer Process(const Buffer& in) {
    Buffer out(in.Size(), in.wrap);
    int passes = in.wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      for (size_t i = 0; i < in.Size(); ++i) {
        float x = (in.l[i] + in.r[i]) * 0.5f * 0.03f;
        float wet[2];
        for (int s = 0; s < 2; ++s) {
          float acc = 0.0f;
          for (auto& c : m_comb[s]) acc += c.Process(x);
          for (auto& a : m_pass[s]) acc = a.Process(acc);
          wet[s] = acc;
        }
        float w1 = float(0.5 * (1.0 + m_width)), w2 = float(0.5 * (1.0 - m_width));
        out.l[i] = wet[0] * w1 + wet[1] * w2;
        out.r[i] = wet[1] * w1 + wet[0] * w2;
      }
    }
    return out;
  }

 private:
  struct Comb {
    std::vector<float> buf;
    size_t pos = 0;
    float feedback = 0.8f, damp = 0.2f, store = 0.0f;
    void Init(int size, double room, double damping) {
      buf.assign(size_t(size), 0.0f);
      feedback = float(room * 0.28 + 0.7);
      damp = float(damping * 0.4);
    }
    float Process(float x) {
      float y = buf[pos];
      store = y * (1.0f - damp) + store * damp;
      buf[pos] = x + store * feedback;
      if (++pos >= buf.size()) pos = 0;
      return y;
    }
  };
  struct AllPass {
    std::vector<float> buf;
    size_t pos = 0;
    void Init(int size) { buf.assign(size_t(size), 0.0f); }
    float Process(float x) {
      float b = buf[pos];
      buf[pos] = x + b * 0.5f;
      if (++pos >= buf.size()) pos = 0;
      return b - x;
    }
  };
  double m_width;
  Comb m_comb[2][8];
  AllPass m_pass[2][4];
};

// Stereo chorus: two modulated delay taps. On a wrapping buffer the LFO
// rate is rounded to a whole number of cycles per buffer and the buffer is
// run twice, so the result stays periodic.
inline void Chorus(Buffer& b, double rateHz, double depthMs, double mix) {
  const size_t n = b.Size();
  double seconds = double(n) / kRate;
  if (b.wrap) rateHz = std::max(1.0, std::round(rateHz * seconds)) / seconds;
  const size_t kLine = 4096;
  std::vector<float> line[2] = {std::vector<float>(kLine), std::vector<float>(kLine)};
  Buffer out(n, b.wrap);
  size_t w = 0;
  int passes = b.wrap ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      line[0][w] = b.l[i];
      line[1][w] = b.r[i];
      float y[2];
      for (int s = 0; s < 2; ++s) {
        double lfo = Sin(rateHz * double(i) / kRate + s * 0.25);
        double delay = (12.0 + depthMs * (0.5 + 0.5 * lfo)) * kRate / 1000.0;
        double rp = double(w) - delay;
        while (rp < 0) rp += kLine;
        size_t i0 = size_t(rp) % kLine, i1 = (i0 + 1) % kLine;
        float f = float(rp - std::floor(rp));
        y[s] = line[s][i0] + (line[s][i1] - line[s][i0]) * f;
      }
      out.l[i] = float(b.l[i] * (1.0 - mix) + y[0] * mix);
      out.r[i] = float(b.r[i] * (1.0 - mix) + y[1] * mix);
      w = (w + 1) % kLine;
    }
  }
  b = std::move(out);
}

}  // namespace synth

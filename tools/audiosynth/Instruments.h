/*
 * Synthesises single notes and drum hits frame by frame and adds them into a stereo buffer. The
 * pitched instruments take a Note, turn its pitch into a frequency and its start into a frame
 * index, and size the loop to cover the ring after the key is let go. Inside the loop an
 * oscillator is shaped by an envelope, split by pan gains and added at the start index plus the
 * frame counter. The drums take start and velocity as plain arguments, and several are just
 * settings for one shared noise generator. Nothing is kept between calls, so noise varies only
 * through the seed the caller passes.
 */
#pragma once
// The instruments: each renders one note (or hit) into a buffer, adding to
// what is there. Times in seconds, pitch as MIDI note number, velocity 0..1.
#include "Dsp.h"

namespace synth {

// Callers fill this with positional brace lists, so the order of the fields is part of the
// interface. The length is the time held, not the time heard: instruments add their own tail, and
// Marimba and Bell ignore it.
struct Note {
  double start = 0.0;   // seconds
  double length = 0.5;  // seconds the key is held
  double midi = 60.0;
  double velocity = 0.7;
  double pan = 0.0;
};

// Rounds to the nearest frame, since truncating would put a time that falls just short of a whole
// frame one frame early.
inline long long StartIndex(double seconds) { return (long long)std::llround(seconds * kRate); }

// Smooth start ramp, so no note begins with a step.
inline double Ramp(double t, double seconds) {
  // For t of zero or more this also covers a ramp of zero seconds, which would otherwise divide by
  // zero below.
  if (t >= seconds) return 1.0;
  // Half a cosine: 0 at the start, 0.5 halfway, 1 at the end, and flat at both ends so the join
  // has no corner.
  return 0.5 - 0.5 * std::cos(kPi * t / seconds);
}

// Piano: inharmonic partials, each two slightly detuned strings with a fast
// and a slow decay; brighter and longer in the bass; damper on release.
inline void Piano(Buffer& out, const Note& n) {
  double f0 = MidiToHz(n.midi);
  // Decay time is 3.2 s at 261.6 Hz; an octave up gives about 2.3 s and an octave down about 4.4
  // s.
  double sustain = 3.2 * std::pow(261.6 / f0, 0.45);
  double bright = 0.5 + 0.5 * n.velocity;
  std::vector<Partial> parts;
  for (int k = 1; k <= 12; ++k) {
    // Stretches the upper partials as a stiff string does: the 12th lands about 2.5% above twelve
    // times f0.
    double f = f0 * k * std::sqrt(1.0 + 0.00035 * k * k);
    // Frequencies rise with k, so the first one over the limit ends the list; high notes simply
    // get fewer partials.
    if (f > 12000.0) break;
    // Velocity sets the tilt as well as the level: the exponent is -1.05 at velocity 1 and -1.35
    // at 0.4, so soft notes are duller.
    double a = n.velocity * std::pow(double(k), -1.05 - (1.0 - bright)) * (k == 1 ? 1.0 : 0.9);
    double slow = sustain / (1.0 + 0.45 * (k - 1));
    double fast = slow * 0.18;
    // Offsets in cents. At 440 Hz the pair differs by about 0.3 Hz, a slow beat of roughly three
    // seconds.
    for (double detune : {-0.6, 0.6}) {
      double fd = f * std::pow(2.0, detune / 1200.0);
      // The weights 0.35 and 0.15 over two strings add up to a, so the split leaves the partial's
      // overall level alone.
      parts.emplace_back(fd, fast, a * 0.35, 0.1 * k);
      parts.emplace_back(fd, slow, a * 0.15, 0.1 * k + 0.3);
    }
  }
  Pan pan(n.pan);
  long long s0 = StartIndex(n.start);
  double release = 0.18;
  size_t total = size_t((n.length + release * 5.0) * kRate);
  size_t maxLen = size_t(sustain * 2.5 * kRate);
  // Stops a long-held high note from rendering frames that have already died away; the fade below
  // then works from this shorter end.
  total = std::min(total, maxLen);
  for (size_t i = 0; i < total; ++i) {
    double t = double(i) / kRate;
    double env = Ramp(t, 0.003);
    // The factor is exactly 1 at the moment of release, so the damper starts without a jump.
    if (t > n.length) env *= std::exp(-(t - n.length) / release);
    float v = 0.0f;
    for (auto& p : parts) v += p.Next();
    v *= float(env);
    // A smooth end rather than a cut.
    double remain = double(total - i) / kRate;
    if (remain < 0.05) v *= float(remain / 0.05);
    out.Add(s0 + (long long)i, v * pan.left, v * pan.right);
  }
}

// Electric piano: two-operator FM, ratio 1 with a decaying index, plus a
// faint high tine at the attack.
inline void EPiano(Buffer& out, const Note& n) {
  double f = MidiToHz(n.midi);
  Pan pan(n.pan);
  long long s0 = StartIndex(n.start);
  double release = 0.25;
  size_t total = size_t((n.length + release * 4.0) * kRate);
  // Phases count cycles, not radians, so each advances by frequency over kRate per frame.
  double pc = 0.0, pm = 0.0, pt = 0.0;
  for (size_t i = 0; i < total; ++i) {
    double t = double(i) / kRate;
    // At velocity 0.7 the index starts near 1.67 and sinks towards 0.15, so harder notes begin
    // brighter and all mellow as they ring.
    double index = (0.4 + 1.6 * n.velocity) * std::exp(-t / 0.35) + 0.15;
    double mod = Sin(pm) * index;
    double tine = Sin(pt) * 0.12 * std::exp(-t / 0.04);
    double amp = n.velocity * Ramp(t, 0.002) * (0.6 * std::exp(-t / 0.5) + 0.4 * std::exp(-t / 2.5));
    if (t > n.length) amp *= std::exp(-(t - n.length) / release);
    double remain = double(total - i) / kRate;
    if (remain < 0.05) amp *= remain / 0.05;
    // The index is in radians, hence the division by kTwoPi before it joins a phase in cycles.
    float v = float((Sin(pc + mod / kTwoPi) + tine) * amp);
    out.Add(s0 + (long long)i, v * pan.left, v * pan.right);
    pc += f / kRate;
    pm += f / kRate;
    pt += 14.0 * f / kRate;
  }
}

// Pad: three detuned saws through a gentle low-pass, slow envelope.
inline void Pad(Buffer& out, const Note& n, double cutoffHz = 1400.0, double attack = 0.8,
                double release = 1.4) {
  double f = MidiToHz(n.midi);
  Pan pan(n.pan);
  long long s0 = StartIndex(n.start);
  Adsr env{attack, 1.0, 0.85, release};
  size_t total = size_t(env.Length(n.length) * kRate);
  Saw saws[3] = {Saw(0.0), Saw(0.33), Saw(0.71)};
  const double detune[3] = {-9.0, 0.0, 8.0};
  Svf lp[2];
  lp[0].Set(cutoffHz, 0.6);
  // The right filter sits 10% higher than the left, 1540 Hz against 1400 Hz by default, which adds
  // to the width.
  lp[1].Set(cutoffHz * 1.1, 0.6);
  for (size_t i = 0; i < total; ++i) {
    double t = double(i) / kRate;
    float a = saws[0].Next(f * std::pow(2.0, detune[0] / 1200.0));
    float b = saws[1].Next(f);
    float c = saws[2].Next(f * std::pow(2.0, detune[2] / 1200.0));
    float e = float(env.At(t, n.length) * n.velocity * 0.33);
    // The flat saw goes left and the sharp one right, while the untuned one feeds both to hold the
    // centre.
    float l = lp[0].Process((a + b * 0.7f) * e).low;
    float r = lp[1].Process((c + b * 0.7f) * e).low;
    out.Add(s0 + (long long)i, l * pan.left * 1.2f, r * pan.right * 1.2f);
  }
}

// Strings: like the pad, brighter, with delayed vibrato.
inline void Strings(Buffer& out, const Note& n, double attack = 0.35, double release = 0.9) {
  double f = MidiToHz(n.midi);
  Pan pan(n.pan);
  long long s0 = StartIndex(n.start);
  Adsr env{attack, 0.6, 0.9, release};
  size_t total = size_t(env.Length(n.length) * kRate);
  Saw saws[4] = {Saw(0.1), Saw(0.45), Saw(0.8), Saw(0.6)};
  const double detune[4] = {-7.0, -2.0, 3.0, 8.0};
  Svf lp[2];
  lp[0].Set(2600.0, 0.7);
  lp[1].Set(2800.0, 0.7);
  Svf hp;
  hp.Set(180.0, 0.7);
  for (size_t i = 0; i < total; ++i) {
    double t = double(i) / kRate;
    // Depth is 0.35%, about 6 cents. It is absent until 0.3 s, half there at 0.55 s and full from
    // 0.8 s.
    double vib = 1.0 + 0.0035 * Sin(5.2 * t) * std::min(1.0, std::max(0.0, (t - 0.3) / 0.5));
    float s[4];
    for (int k = 0; k < 4; ++k) s[k] = saws[k].Next(f * vib * std::pow(2.0, detune[k] / 1200.0));
    float e = float(env.At(t, n.length) * n.velocity * 0.28);
    float l = lp[0].Process((s[0] + s[2]) * e).low;
    float r = lp[1].Process((s[1] + s[3]) * e).low;
    // Adding m to both sides swaps their common part for its high-passed version and leaves the
    // left-right difference untouched.
    float m = hp.Process((l + r) * 0.5f).high - (l + r) * 0.5f;  // remove rumble
    out.Add(s0 + (long long)i, (l + m) * pan.left, (r + m) * pan.right);
  }
}

// Round bass: sine with a little second harmonic and soft saturation.
inline void Bass(Buffer& out, const Note& n) {
  double f = MidiToHz(n.midi);
  Pan pan(n.pan);
  long long s0 = StartIndex(n.start);
  Adsr env{0.008, 0.35, 0.55, 0.12};
  size_t total = size_t(env.Length(n.length) * kRate);
  double ph = 0.0;
  for (size_t i = 0; i < total; ++i) {
    double t = double(i) / kRate;
    double x = Sin(ph) + 0.25 * Sin(2.0 * ph) * std::exp(-t / 0.2) + 0.08 * Sin(3.0 * ph);
    // Dividing by tanh(1.4) maps an input of 1 back to 1, while 0.5 rises to about 0.68.
    x = std::tanh(1.4 * x) / std::tanh(1.4);
    float v = float(x * env.At(t, n.length) * n.velocity);
    out.Add(s0 + (long long)i, v * pan.left, v * pan.right);
    ph += f / kRate;
  }
}

// Marimba: struck bar partials (1, 3.93, 9.2) with quick decays; `damp`
// below 1 shortens the ring.
inline void Marimba(Buffer& out, const Note& n, double damp = 1.0) {
  double f = MidiToHz(n.midi);
  Pan pan(n.pan);
  long long s0 = StartIndex(n.start);
  // The ring is 0.55 s at 523 Hz and about 0.68 s an octave lower, before damping.
  double d = 0.55 * damp * std::pow(523.0 / f, 0.3);
  Partial p[3] = {Partial(f, d, 1.0), Partial(f * 3.93, d * 0.25, 0.25), Partial(f * 9.2, d * 0.08, 0.08)};
  size_t total = size_t(d * 6.0 * kRate);
  for (size_t i = 0; i < total; ++i) {
    double t = double(i) / kRate;
    double remain = double(total - i) / kRate;
    float v = (p[0].Next() + p[1].Next() + p[2].Next()) * float(n.velocity * Ramp(t, 0.0015));
    if (remain < 0.05) v *= float(remain / 0.05);
    out.Add(s0 + (long long)i, v * pan.left, v * pan.right);
  }
}

// Bell: FM with an inharmonic ratio and a long ring.
inline void Bell(Buffer& out, const Note& n, double ratio = 3.5, double ring = 1.8, double index = 2.2) {
  double f = MidiToHz(n.midi);
  Pan pan(n.pan);
  long long s0 = StartIndex(n.start);
  size_t total = size_t(ring * 5.0 * kRate);
  double pc = 0.0, pm = 0.0;
  for (size_t i = 0; i < total; ++i) {
    double t = double(i) / kRate;
    // The index decays about three times as fast as the loudness, so the clang fades first and a
    // nearly pure tone is left.
    double idx = index * std::exp(-t / (ring * 0.35));
    double amp = n.velocity * Ramp(t, 0.002) * std::exp(-t / ring);
    double remain = double(total - i) / kRate;
    if (remain < 0.05) amp *= remain / 0.05;
    float v = float(Sin(pc + idx * Sin(pm) / kTwoPi) * amp);
    out.Add(s0 + (long long)i, v * pan.left, v * pan.right);
    pc += f / kRate;
    pm += f * ratio / kRate;
  }
}

// Brass: saws with a filter that opens on the attack and a slight scoop.
inline void Brass(Buffer& out, const Note& n) {
  double f = MidiToHz(n.midi);
  Pan pan(n.pan);
  long long s0 = StartIndex(n.start);
  Adsr env{0.04, 0.25, 0.8, 0.2};
  size_t total = size_t(env.Length(n.length) * kRate);
  Saw a(0.0), b(0.5);
  Svf lp;
  for (size_t i = 0; i < total; ++i) {
    double t = double(i) / kRate;
    // Starts 1.2% flat, about 21 cents, and closes on the pitch with a 30 ms time constant.
    double scoop = 1.0 - 0.012 * std::exp(-t / 0.03);
    double e = env.At(t, n.length);
    // Retuning every 16 frames saves work; frame 0 qualifies, so the filter is set before its
    // first use.
    if ((i & 15) == 0) lp.Set(400.0 + 2600.0 * e * (0.6 + 0.4 * std::exp(-t / 0.3)), 0.9);
    float x = a.Next(f * scoop) + b.Next(f * scoop * 1.003);
    float v = lp.Process(x * float(e * n.velocity * 0.4)).low;
    out.Add(s0 + (long long)i, v * pan.left, v * pan.right);
  }
}

// ---- drums ----

inline void Kick(Buffer& out, double start, double vel, double pan = 0.0) {
  Pan p(pan);
  long long s0 = StartIndex(start);
  size_t total = size_t(0.45 * kRate);
  double ph = 0.0;
  for (size_t i = 0; i < total; ++i) {
    double t = double(i) / kRate;
    // Falls from 143 Hz towards 48 Hz, which gives the thump.
    double f = 48.0 + 95.0 * std::exp(-t / 0.035);
    double amp = vel * Ramp(t, 0.0015) * std::exp(-t / 0.16);
    double remain = double(total - i) / kRate;
    if (remain < 0.05) amp *= remain / 0.05;
    float v = float(Sin(ph) * amp);
    out.Add(s0 + (long long)i, v * p.left, v * p.right);
    // Phase is accumulated because the frequency moves; Sin(f * t) would bend the pitch wrongly.
    ph += f / kRate;
  }
}

// Band-passed noise hit with an optional tone: snare, rim, shaker, hats.
inline void NoiseHit(Buffer& out, double start, double vel, double centreHz, double q, double attack,
                     double decay, double pan, uint64_t seed, double toneHz = 0.0, double toneLevel = 0.0) {
  Pan p(pan);
  long long s0 = StartIndex(start);
  // Seven decay times bring the level to about 0.1%. The decay must be above zero, as it is also a
  // divisor.
  size_t total = size_t((attack + decay * 7.0) * kRate);
  Noise noise(seed);
  Svf bp;
  bp.Set(centreHz, q);
  double ph = 0.0;
  for (size_t i = 0; i < total; ++i) {
    double t = double(i) / kRate;
    // Both branches equal 1 where they meet, so the peak has no step.
    double env = t < attack ? Ramp(t, attack) : std::exp(-(t - attack) / decay);
    double remain = double(total - i) / kRate;
    // This fade is shorter than the 50 ms used elsewhere because a rim hit lasts only about 85 ms
    // in total.
    if (remain < 0.02) env *= remain / 0.02;
    // The tone bypasses the filter and has its own decay on top of the envelope, so it dies before
    // the noise.
    double x = bp.Process(noise.Next()).band + toneLevel * Sin(ph) * std::exp(-t / (decay * 0.8));
    float v = float(x * env * vel);
    out.Add(s0 + (long long)i, v * p.left, v * p.right);
    ph += toneHz / kRate;
  }
}

inline void Snare(Buffer& out, double start, double vel, uint64_t seed) {
  NoiseHit(out, start, vel, 2200.0, 0.8, 0.001, 0.07, 0.05, seed, 190.0, 0.5);
}
inline void Rim(Buffer& out, double start, double vel, uint64_t seed) {
  NoiseHit(out, start, vel * 0.8, 1800.0, 4.0, 0.0005, 0.012, -0.15, seed, 820.0, 0.6);
}
inline void Hat(Buffer& out, double start, double vel, uint64_t seed, double pan = 0.25) {
  NoiseHit(out, start, vel, 8500.0, 1.2, 0.0007, 0.018, pan, seed);
}
// The 12 ms attack, far longer than the other hits have, turns the noise into a swish instead of a
// tick.
inline void Shaker(Buffer& out, double start, double vel, uint64_t seed) {
  NoiseHit(out, start, vel, 6000.0, 1.5, 0.012, 0.03, -0.3, seed);
}
// A soft cymbal swell that peaks at `peak` (rising from `start`).
inline void Swell(Buffer& out, double start, double peak, double vel, uint64_t seed) {
  long long s0 = StartIndex(start);
  // Both times are absolute, and peak must not come before start; 1.2 s is left for the fall.
  size_t total = size_t((peak - start + 1.2) * kRate);
  Noise noise(seed);
  Svf hp;
  hp.Set(5000.0, 0.7);
  for (size_t i = 0; i < total; ++i) {
    double t = double(i) / kRate;
    double rise = peak - start;
    // The curve stays low for long: halfway up it is only about 0.18. With peak equal to start the
    // first branch is never taken, so nothing divides by zero.
    double env = t < rise ? std::pow(t / rise, 2.5) : std::exp(-(t - rise) / 0.25);
    double remain = double(total - i) / kRate;
    if (remain < 0.05) env *= remain / 0.05;
    float l = hp.Process(noise.Next()).high * float(env * vel);
    // A second draw from the same generator, so the two sides carry different noise.
    float r = noise.Next() * 0.3f * float(env * vel);
    out.Add(s0 + (long long)i, l + r * 0.2f, l * 0.8f + r);
  }
}
// Timpani-like low drum: sine with a falling pitch and a soft noise skin.
inline void Timpani(Buffer& out, double start, double midi, double vel, uint64_t seed) {
  long long s0 = StartIndex(start);
  double f = MidiToHz(midi);
  size_t total = size_t(2.2 * kRate);
  Noise noise(seed);
  Svf lp;
  lp.Set(400.0, 0.7);
  double ph = 0.0;
  for (size_t i = 0; i < total; ++i) {
    double t = double(i) / kRate;
    double amp = vel * Ramp(t, 0.003) * std::exp(-t / 0.55);
    double remain = double(total - i) / kRate;
    if (remain < 0.05) amp *= remain / 0.05;
    // The overtone reads ph * 1.5, so ph must keep growing; wrapping it at 1 would make the
    // overtone jump half a cycle.
    double x = Sin(ph) + 0.4 * Sin(ph * 1.5) * std::exp(-t / 0.2) + lp.Process(noise.Next()).low * 0.6 * std::exp(-t / 0.05);
    float v = float(x * amp);
    out.Add(s0 + (long long)i, v, v);
    // Starts 2% sharp and settles within a few tenths of a second; the overtone follows because it
    // shares this phase.
    ph += f * (1.0 + 0.02 * std::exp(-t / 0.1)) / kRate;
  }
}

}  // namespace synth

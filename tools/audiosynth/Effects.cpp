// The sound effects. Each is a short, dry-ish gesture built from the same
// instruments as the music, so they sit in the same world.
#include "Effects.h"

#include "Score.h"

namespace synth {
namespace {

Buffer Fx(double seconds) { return Buffer(size_t(seconds * kRate), false); }

// Ends every effect: a light room, then the tail is trimmed where it has
// decayed 50 dB below the peak, with a short fade so nothing is cut off.
Buffer Finish(Buffer b, double roomWet = 0.12) {
  if (roomWet > 0.0) {
    Reverb room(0.45, 0.5, 0.6);
    Buffer wet = room.Process(b);
    b.Mix(wet, float(roomWet));
  }
  float peak = 0.0f;
  for (size_t i = 0; i < b.Size(); ++i) peak = std::max({peak, std::fabs(b.l[i]), std::fabs(b.r[i])});
  size_t end = b.Size();
  while (end > 0 && std::fabs(b.l[end - 1]) < peak * 0.00316f && std::fabs(b.r[end - 1]) < peak * 0.00316f) --end;
  end = std::min(b.Size(), end + size_t(0.01 * kRate));
  b.l.resize(end);
  b.r.resize(end);
  size_t fade = std::min(b.Size(), size_t(0.04 * kRate));
  for (size_t i = 0; i < fade; ++i) {
    float g = float(i) / float(fade);
    b.l[b.Size() - 1 - i] *= g;
    b.r[b.Size() - 1 - i] *= g;
  }
  return b;
}

// Band-passed noise whose centre glides from f0 to f1.
void Whoosh(Buffer& out, double start, double seconds, double f0, double f1, double vel, uint64_t seed) {
  Noise noise(seed);
  Svf bp;
  long long s0 = StartIndex(start);
  size_t total = size_t(seconds * kRate);
  for (size_t i = 0; i < total; ++i) {
    double u = double(i) / double(total);
    if ((i & 31) == 0) bp.Set(f0 * std::pow(f1 / f0, u), 1.4);
    double env = std::sin(kPi * u) * std::sin(kPi * u) * vel;
    float v = bp.Process(noise.Next()).band * float(env);
    out.Add(s0 + (long long)i, v * float(0.8 + 0.2 * u), v * float(1.0 - 0.2 * u));
  }
}

// A short damped tone: the body of clicks, ticks and flaps.
void Tok(Buffer& out, double start, double hz, double decay, double vel, double pan = 0.0) {
  Pan p(pan);
  Partial a(hz, decay, vel), b(hz * 2.7, decay * 0.4, vel * 0.3);
  long long s0 = StartIndex(start);
  size_t total = size_t(decay * 8.0 * kRate);
  for (size_t i = 0; i < total; ++i) {
    double t = double(i) / kRate;
    float v = (a.Next() + b.Next()) * float(Ramp(t, 0.0008));
    out.Add(s0 + (long long)i, v * p.left, v * p.right);
  }
}

}  // namespace

// Click: a soft wooden "tok", very short.
Buffer ClickEffect() {
  Buffer b = Fx(0.2);
  Tok(b, 0.0, 1450.0, 0.009, 0.8);
  NoiseHit(b, 0.0, 0.35, 4200.0, 2.0, 0.0005, 0.004, 0.0, 11);
  return Finish(std::move(b), 0.0);
}

// OpenWindow: a rising air swish and two soft chimes (E6, B6).
Buffer OpenWindowEffect() {
  Buffer b = Fx(1.5);
  Whoosh(b, 0.0, 0.22, 700.0, 3200.0, 0.9, 21);
  Bell(b, {0.06, 0.2, double(NoteNumber("E6")), 0.35, -0.2}, 2.0, 0.18, 0.8);
  Bell(b, {0.13, 0.2, double(NoteNumber("B6")), 0.3, 0.2}, 2.0, 0.16, 0.8);
  return Finish(std::move(b), 0.15);
}

// CloseWindow: the same swish falling, chimes descending (B5, E5).
Buffer CloseWindowEffect() {
  Buffer b = Fx(1.2);
  Whoosh(b, 0.0, 0.2, 2800.0, 600.0, 0.9, 31);
  Bell(b, {0.04, 0.2, double(NoteNumber("B5")), 0.3, 0.2}, 2.0, 0.14, 0.7);
  Bell(b, {0.1, 0.2, double(NoteNumber("E5")), 0.3, -0.2}, 2.0, 0.14, 0.7);
  return Finish(std::move(b), 0.12);
}

// DealCard: a card sliding onto the table and landing.
Buffer DealCardEffect() {
  Buffer b = Fx(0.6);
  Whoosh(b, 0.0, 0.09, 2500.0, 4500.0, 0.8, 41);
  Tok(b, 0.075, 210.0, 0.02, 0.6);
  NoiseHit(b, 0.075, 0.4, 1600.0, 1.0, 0.0005, 0.01, 0.0, 42);
  return Finish(std::move(b), 0.05);
}

// FlipCard: a crisp snap of card stock.
Buffer FlipCardEffect() {
  Buffer b = Fx(0.5);
  NoiseHit(b, 0.0, 0.7, 2600.0, 1.5, 0.0005, 0.008, -0.1, 51);
  NoiseHit(b, 0.035, 0.9, 3800.0, 1.5, 0.0005, 0.012, 0.1, 52);
  Tok(b, 0.035, 900.0, 0.008, 0.3);
  return Finish(std::move(b), 0.06);
}

// GetCard: a pick swish and a bright rising C major sparkle (C6 E6 G6).
Buffer GetCardEffect() {
  Buffer b = Fx(1.5);
  Whoosh(b, 0.0, 0.12, 1200.0, 5000.0, 0.5, 61);
  const char* names[3] = {"C6", "E6", "G6"};
  for (int i = 0; i < 3; ++i) {
    Note n{0.03 + 0.06 * i, 0.15, double(NoteNumber(names[i])), 0.5, -0.3 + 0.3 * i};
    Marimba(b, n, 0.5);
    Bell(b, {n.start, n.length, n.midi + 12, 0.12, n.pan}, 2.0, 0.2, 0.6);
  }
  return Finish(std::move(b), 0.18);
}

// GetRes: a small coin-like double chime (B6 then E7).
Buffer GetResEffect() {
  Buffer b = Fx(1.2);
  Bell(b, {0.0, 0.1, double(NoteNumber("B6")), 0.45, -0.1}, 2.0, 0.09, 1.2);
  Bell(b, {0.07, 0.3, double(NoteNumber("E7")), 0.5, 0.1}, 2.0, 0.22, 1.0);
  return Finish(std::move(b), 0.15);
}

// ChangeScore: split-flap clacks with a faint pitched lift.
Buffer ChangeScoreEffect() {
  Buffer b = Fx(1.5);
  for (int i = 0; i < 3; ++i) {
    double t = 0.07 * i;
    NoiseHit(b, t, 0.7, 3000.0 + 400.0 * i, 2.0, 0.0005, 0.006, -0.2 + 0.2 * i, 71 + uint64_t(i));
    Tok(b, t, 700.0 + 90.0 * i, 0.01, 0.45);
  }
  Marimba(b, {0.2, 0.1, double(NoteNumber("G5")), 0.3, 0.0}, 0.4);
  return Finish(std::move(b), 0.08);
}

// Roulette: ticks that slow down like a spinning wheel, then a ding.
Buffer RouletteEffect() {
  Buffer b = Fx(3.2);
  double t = 0.0, gap = 0.04;
  int i = 0;
  while (t < 1.45) {
    Tok(b, t, i % 2 ? 2300.0 : 2000.0, 0.006, 0.55, i % 2 ? 0.15 : -0.15);
    NoiseHit(b, t, 0.25, 5000.0, 2.0, 0.0003, 0.003, 0.0, 81 + uint64_t(i));
    t += gap;
    gap *= 1.075;
    ++i;
  }
  Bell(b, {t + 0.05, 0.3, double(NoteNumber("A5")), 0.45, 0.0}, 2.0, 0.3, 1.0);
  return Finish(std::move(b), 0.1);
}

// End: the exam bell, two deep strikes (E5 then C5) that ring.
Buffer EndEffect() {
  Buffer b = Fx(6.0);
  Bell(b, {0.0, 0.5, double(NoteNumber("E5")), 0.6, -0.15}, 2.76, 0.65, 2.6);
  Bell(b, {0.0, 0.5, double(NoteNumber("E4")), 0.25, -0.15}, 2.0, 0.65, 1.0);
  Bell(b, {0.55, 0.5, double(NoteNumber("C5")), 0.65, 0.15}, 2.76, 0.75, 2.6);
  Bell(b, {0.55, 0.5, double(NoteNumber("C4")), 0.3, 0.15}, 2.0, 0.75, 1.0);
  return Finish(std::move(b), 0.3);
}

// Clock: a wall clock ticking, tick and tock, eight times.
Buffer ClockEffect() {
  Buffer b = Fx(3.0);
  for (int i = 0; i < 8; ++i) {
    double t = 0.3 * i;
    bool tick = i % 2 == 0;
    Tok(b, t, tick ? 2600.0 : 1900.0, 0.007, 0.6, tick ? -0.1 : 0.1);
    Tok(b, t, tick ? 1150.0 : 950.0, 0.012, 0.35);
    NoiseHit(b, t, 0.3, 5000.0, 2.0, 0.0003, 0.003, 0.0, 91 + uint64_t(i));
  }
  return Finish(std::move(b), 0.1);
}

// Complete: a rising C major arpeggio of bells over a brief warm chord.
Buffer CompleteEffect() {
  Buffer b = Fx(3.0);
  const char* names[5] = {"C5", "E5", "G5", "C6", "E6"};
  for (int i = 0; i < 5; ++i)
    Bell(b, {0.09 * i, 0.3, double(NoteNumber(names[i])), 0.45, -0.4 + 0.2 * i}, 3.5, 0.5, 1.3);
  for (const char* n : {"C4", "G4", "E5"})
    Pad(b, {0.0, 0.6, double(NoteNumber(n)), 0.45, 0.0}, 1800.0, 0.15, 0.7);
  return Finish(std::move(b), 0.25);
}

// Victory: a short brass fanfare with a timpani roll-off and cymbal.
Buffer VictoryEffect() {
  Buffer b = Fx(4.0);
  auto horn = [&](double t, double len, const char* name, double vel, double pan) {
    Brass(b, {t, len, double(NoteNumber(name)), vel, pan});
  };
  horn(0.0, 0.09, "G4", 0.6, -0.1);
  horn(0.13, 0.09, "G4", 0.6, -0.1);
  horn(0.26, 0.09, "G4", 0.6, -0.1);
  horn(0.4, 0.3, "C5", 0.75, 0.0);
  horn(0.75, 0.12, "E5", 0.7, 0.05);
  horn(0.9, 1.1, "G5", 0.8, 0.0);
  for (const char* n : {"C4", "E4", "G4"}) horn(0.9, 1.1, n, 0.5, -0.3);
  Timpani(b, 0.4, NoteNumber("C3"), 0.5, 101);
  Timpani(b, 0.9, NoteNumber("G2"), 0.6, 102);
  NoiseHit(b, 0.9, 0.3, 7000.0, 0.7, 0.002, 0.25, 0.2, 103);
  Bell(b, {0.95, 0.3, double(NoteNumber("G6")), 0.2, 0.3}, 2.0, 0.5, 0.8);
  return Finish(std::move(b), 0.25);
}

}  // namespace synth

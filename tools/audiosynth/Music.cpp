// The three music loops. Each is a whole number of bars rendered into a
// wrapping buffer, so release tails, reverb and chorus of the last bar ring
// on into the first and the loop point cannot be heard.
#include "Music.h"

#include "Score.h"

namespace synth {
namespace {

struct Mix {
  Buffer dry, send;
  explicit Mix(size_t frames) : dry(frames, true), send(frames, true) {}
  Buffer Bus() const { return Buffer(dry.Size(), true); }
  void Add(const Buffer& bus, double gain, double sendGain) {
    dry.Mix(bus, float(gain));
    send.Mix(bus, float(gain * sendGain));
  }
  Buffer Finish(double room, double damping, double wet) {
    Reverb reverb(room, damping);
    Buffer out = dry;
    out.Mix(reverb.Process(send), float(wet));
    return out;
  }
};

// Eighth-note broken chord over one bar from the chord's voicing.
void Arpeggio(const Song& song, int bar, const Chord& c, double velocity, double octaveShift,
              const std::function<void(const Note&)>& play, int steps = 8) {
  const auto& t = c.tones;
  std::vector<int> order = {t[0], t[2], t[1] + 12, t[3], t[2] + 12, t[3], t[1] + 12, t[2]};
  double step = double(song.beatsPerBar) / steps;
  for (int i = 0; i < steps; ++i) {
    Note n;
    n.start = song.At(bar, i * step);
    n.length = song.BeatSeconds() * step * 1.6;
    n.midi = order[size_t(i) % order.size()] + octaveShift;
    double accent = (i % 4 == 0) ? 1.0 : 0.8;
    n.velocity = velocity * accent;
    n.pan = -0.3 + 0.6 * double(i) / double(steps - 1);
    play(n);
  }
}

}  // namespace

// Title: hopeful and calm, a little nostalgic. D major, 75 bpm, 16 bars.
// Piano broken chords over a chorused pad, a round bass, a bell answer in
// the first half and a piano melody in the second.
Buffer TitleMusic() {
  Song song{75.0, 16};
  Mix mix(song.Frames());
  const Chord prog[16] = {
      MakeChord("D2", "D3 A3 C#4 F#4"),  MakeChord("C#2", "C#3 E3 A3 E4"), MakeChord("B1", "B2 F#3 A3 D4"),
      MakeChord("G1", "G2 D3 F#3 B3"),   MakeChord("E2", "E3 G3 B3 D4"),   MakeChord("F#2", "F#3 A3 C#4 E4"),
      MakeChord("G2", "G3 B3 D4 F#4"),   MakeChord("A2", "A3 D4 E4 G4"),   MakeChord("D2", "D3 A3 C#4 F#4"),
      MakeChord("C#2", "C#3 E3 A3 E4"),  MakeChord("B1", "B2 F#3 A3 D4"),  MakeChord("G1", "G2 D3 F#3 B3"),
      MakeChord("E2", "E3 G3 B3 D4"),    MakeChord("F#2", "F#3 A3 C#4 E4"), MakeChord("G2", "G3 B3 D4 F#4"),
      MakeChord("A2", "A3 C#4 E4 G4"),
  };
  Buffer piano = mix.Bus(), pad = mix.Bus(), bass = mix.Bus(), bell = mix.Bus(), lead = mix.Bus();
  auto playPiano = [&](const Note& n) { Piano(piano, n); };
  for (int bar = 0; bar < 16; ++bar) {
    const Chord& c = prog[bar];
    Arpeggio(song, bar, c, bar < 8 ? 0.42 : 0.36, 0, playPiano);
    for (size_t k = 0; k < c.tones.size(); ++k) {
      Note n{song.At(bar), song.At(1) * 0.98, double(c.tones[k]), 0.5, -0.5 + 0.33 * double(k)};
      Pad(pad, n, 1600.0, 0.9, 1.6);
    }
    Note b{song.At(bar), song.At(0, 2.8), double(c.bass), 0.75, 0.0};
    Bass(bass, b);
    Note b2{song.At(bar, 3), song.At(0, 0.9), double(c.bass + 12), 0.45, 0.0};
    Bass(bass, b2);
  }
  // The sus4 of bar 8 resolves on its third beat.
  Piano(piano, {song.At(7, 2), song.At(0, 2), double(NoteNumber("C#5")), 0.4, 0.1});
  auto playBell = [&](const Note& n) { Bell(bell, n, 3.5, 1.2, 1.4); };
  Melody(song, 0, "r/2 A5/1 F#5/1", 0.35, 1.0, playBell, 0.35);
  Melody(song, 2, "r/2 F#5/1 D5/1", 0.35, 1.0, playBell, 0.35);
  Melody(song, 4, "r/2 G5/1 E5/1", 0.35, 1.0, playBell, 0.35);
  Melody(song, 6, "r/2 B5/1 A5/1 r/2 C#6/1 E5/1", 0.35, 1.0, playBell, 0.35);
  auto playLead = [&](const Note& n) { Piano(lead, n); };
  Melody(song, 8,
         "F#5/1.5 E5/.5 D5/1 A4/1 E5/1.5 F#5/.5 E5/1 C#5/1 D5/1.5 C#5/.5 B4/1 F#4/1 G4/1 A4/1 B4/1 D5/1 "
         "E5/1.5 D5/.5 B4/1 G4/.5 A4/.5 C#5/1.5 E5/.5 A5/2 B5/1 A5/.5 G5/.5 F#5/1 D5/1 E5/3 r/1",
         0.62, 0.95, playLead, 0.05);
  Chorus(pad, 0.25, 4.0, 0.5);
  mix.Add(piano, 0.55, 0.45);
  mix.Add(lead, 0.55, 0.5);
  mix.Add(pad, 0.16, 0.6);
  mix.Add(bass, 0.26, 0.1);
  mix.Add(bell, 0.22, 0.8);
  return mix.Finish(0.85, 0.35, 0.55);
}

// Game: light and focused, a steady pulse that does not tire. G major,
// 98 bpm, 16 bars. Syncopated electric piano, walking bass, soft kit,
// marimba tune in bars 5-8 and 13-16, marimba broken chords in 9-12.
Buffer GameMusic() {
  Song song{98.0, 16};
  Mix mix(song.Frames());
  const Chord a[4] = {MakeChord("G2", "G3 B3 D4 F#4"), MakeChord("E2", "E3 G3 B3 D4"),
                      MakeChord("C2", "C3 E3 G3 B3"), MakeChord("D2", "D3 F#3 A3 C4")};
  const Chord b[4] = {MakeChord("A2", "A3 C4 E4 G4"), MakeChord("B2", "B3 D4 F#4 A4"),
                      MakeChord("C2", "C3 E3 G3 B3"), MakeChord("D2", "D3 F#3 A3 C4")};
  Buffer keys = mix.Bus(), bass = mix.Bus(), drums = mix.Bus(), mallet = mix.Bus(), pad = mix.Bus();
  uint64_t seed = 1;
  for (int bar = 0; bar < 16; ++bar) {
    const Chord& c = (bar >= 8 && bar < 12) ? b[bar % 4] : a[bar % 4];
    // Keys: on the one, the and of two, and the and of four.
    for (double beat : {0.0, 1.5, 3.5}) {
      double vel = beat == 0.0 ? 0.5 : 0.38;
      for (size_t k = 1; k < c.tones.size(); ++k)
        EPiano(keys, {song.At(bar, beat), song.At(0, beat == 0.0 ? 1.2 : 0.45), double(c.tones[k]), vel,
                      -0.3 + 0.2 * double(k)});
    }
    // Bass: root, the and of two, fifth on three, approach on four.
    const double bassBeats[4] = {0.0, 1.5, 2.0, 3.0};
    const int bassNotes[4] = {c.bass, c.bass, c.bass + 7, c.bass + 12};
    for (int k = 0; k < 4; ++k)
      Bass(bass, {song.At(bar, bassBeats[k]), song.At(0, k == 0 ? 1.3 : 0.45), double(bassNotes[k]),
                  k == 0 ? 0.8 : 0.6, 0.0});
    // Kit: soft kick on 1 and 3, rim on 2 and 4, hats on eighths, shaker.
    Kick(drums, song.At(bar, 0), 0.9);
    Kick(drums, song.At(bar, 2), 0.7);
    if (bar % 4 == 3) Kick(drums, song.At(bar, 3.5), 0.45);
    Rim(drums, song.At(bar, 1), 0.5, seed++);
    Rim(drums, song.At(bar, 3), 0.55, seed++);
    for (int e = 0; e < 8; ++e) Hat(drums, song.At(bar, e * 0.5), e % 2 ? 0.24 : 0.15, seed++);
    if (bar >= 4)
      for (int s = 0; s < 4; ++s) Shaker(drums, song.At(bar, s + 0.75), 0.14, seed++);
    Pad(pad, {song.At(bar), song.At(1) * 0.98, double(c.tones[0] + 12), 0.35, 0.0}, 900.0, 0.6, 1.2);
    Pad(pad, {song.At(bar), song.At(1) * 0.98, double(c.tones[2] + 12), 0.3, 0.3}, 900.0, 0.6, 1.2);
  }
  auto playMallet = [&](const Note& n) { Marimba(mallet, n); };
  const char* tune1 =
      "B5/.5 A5/.5 G5/.5 D5/.5 E5/1 D5/1 G5/.5 F#5/.5 E5/.5 B4/.5 D5/2 "
      "E5/.5 D5/.5 C5/.5 G4/.5 A4/.5 B4/.5 C5/.5 D5/.5 F#5/1.5 E5/.5 D5/1 r/1";
  const char* tune2 =
      "B5/.5 A5/.5 G5/.5 D5/.5 E5/1 D5/1 G5/.5 F#5/.5 E5/.5 B4/.5 D5/2 "
      "E5/.5 G5/.5 A5/.5 B5/.5 A5/1 G5/1 F#5/.5 E5/.5 D5/1 A4/1 r/1";
  Melody(song, 4, tune1, 0.7, 1.0, playMallet, 0.15);
  Melody(song, 12, tune2, 0.7, 1.0, playMallet, 0.15);
  for (int bar = 8; bar < 12; ++bar)
    Arpeggio(song, bar, b[bar % 4], 0.4, 12, playMallet);
  Chorus(keys, 0.5, 3.0, 0.35);
  Chorus(pad, 0.2, 5.0, 0.5);
  mix.Add(keys, 0.35, 0.3);
  mix.Add(bass, 0.30, 0.05);
  mix.Add(drums, 0.45, 0.12);
  mix.Add(mallet, 0.42, 0.35);
  mix.Add(pad, 0.10, 0.5);
  return mix.Finish(0.6, 0.45, 0.45);
}

// End: the exam result. Solemn in A minor for eight bars (strings, low
// piano, timpani), then it lifts into C major (bells, piano broken chords,
// a soft pulse, a swell into the turn). 70 bpm, 16 bars.
Buffer EndMusic() {
  Song song{70.0, 16};
  Mix mix(song.Frames());
  const Chord prog[16] = {
      MakeChord("A1", "A2 E3 A3 C4"),  MakeChord("F1", "F2 C3 A3 C4"),  MakeChord("D2", "D3 F3 A3 D4"),
      MakeChord("E2", "E3 G#3 B3 D4"), MakeChord("A1", "A2 E3 C4 E4"),  MakeChord("F1", "F2 A3 C4 F4"),
      MakeChord("D2", "D3 F3 A3 C4"),  MakeChord("G1", "G2 D3 B3 D4"),  MakeChord("C2", "C3 G3 C4 E4"),
      MakeChord("B1", "B2 G3 B3 D4"),  MakeChord("A1", "A2 E3 G3 C4"),  MakeChord("F1", "F2 C3 A3 C4"),
      MakeChord("E2", "E3 G3 C4 E4"),  MakeChord("F1", "F2 C3 A3 C4"),  MakeChord("D2", "D3 F3 A3 C4"),
      MakeChord("G1", "G2 D3 B3 D4"),
  };
  Buffer strings = mix.Bus(), piano = mix.Bus(), bass = mix.Bus(), bells = mix.Bus(), drums = mix.Bus(),
         lead = mix.Bus();
  uint64_t seed = 101;
  auto playPiano = [&](const Note& n) { Piano(piano, n); };
  for (int bar = 0; bar < 16; ++bar) {
    const Chord& c = prog[bar];
    bool lifted = bar >= 8;
    for (size_t k = 0; k < c.tones.size(); ++k)
      Strings(strings, {song.At(bar), song.At(1) * 0.97, double(c.tones[k]), lifted ? 0.55 : 0.45,
                        -0.45 + 0.3 * double(k)},
              lifted ? 0.25 : 0.6, 1.0);
    Bass(bass, {song.At(bar), song.At(0, 3.6), double(c.bass), 0.7, 0.0});
    if (lifted) {
      Arpeggio(song, bar, c, 0.34, 12, playPiano);
      Kick(drums, song.At(bar, 0), 0.6);
      Kick(drums, song.At(bar, 2), 0.45);
    } else {
      // Low piano: octave on the one, chord on three.
      Piano(piano, {song.At(bar), song.At(0, 1.8), double(c.bass + 12), 0.5, -0.1});
      for (size_t k = 1; k < c.tones.size(); ++k)
        Piano(piano, {song.At(bar, 2), song.At(0, 1.8), double(c.tones[k]), 0.32, 0.1});
    }
  }
  Timpani(drums, song.At(0), NoteNumber("A1") + 12, 0.7, seed++);
  Timpani(drums, song.At(4), NoteNumber("A1") + 12, 0.6, seed++);
  Timpani(drums, song.At(8), NoteNumber("C2") + 12, 0.8, seed++);
  Timpani(drums, song.At(12), NoteNumber("E2") + 12, 0.6, seed++);
  Swell(drums, song.At(7, 1), song.At(8), 0.35, seed++);
  auto playLead = [&](const Note& n) { Piano(lead, n); };
  Melody(song, 0,
         "r/2 E5/1 C5/1 A4/2 C5/1 F5/1 E5/1.5 D5/.5 A4/2 B4/1 G#4/1 B4/1 E5/1 "
         "C5/1.5 B4/.5 A4/1 E5/1 F5/1.5 E5/.5 C5/1 A4/1 D5/1 F5/1 A5/1 G5/.5 F5/.5 G5/2 F5/1 D5/1",
         0.5, 0.95, playLead, 0.05);
  auto playBell = [&](const Note& n) {
    Bell(bells, n, 3.5, 1.5, 1.8);
    Piano(lead, {n.start, n.length, n.midi, 0.55, 0.05});
  };
  Melody(song, 8,
         "E5/1 G5/1 C6/1.5 B5/.5 B5/1 A5/.5 G5/.5 D5/2 C6/1 B5/.5 A5/.5 E5/1 G5/1 A5/1.5 G5/.5 F5/1 C5/1 "
         "G5/1 E5/1 G5/1 C6/1 D6/1.5 C6/.5 A5/2 C6/1 A5/1 F5/1 D5/1 D5/1 G5/1 B4/2",
         0.4, 0.95, playBell, 0.2);
  Chorus(strings, 0.3, 4.0, 0.4);
  mix.Add(strings, 0.30, 0.6);
  mix.Add(piano, 0.45, 0.45);
  mix.Add(lead, 0.55, 0.5);
  mix.Add(bass, 0.22, 0.1);
  mix.Add(bells, 0.20, 0.8);
  mix.Add(drums, 0.40, 0.3);
  return mix.Finish(0.88, 0.3, 0.6);
}

}  // namespace synth

#pragma once
// Writing music down: note names, a tempo grid of whole-sample beats, and a
// small melody notation ("E5/1.5 D5/.5 r/1": pitch or rest, then beats).
#include <cstdlib>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Instruments.h"

namespace synth {

// "C4" = 60, "F#3" = 54, "Bb2" = 46.
inline int NoteNumber(const std::string& name) {
  static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') throw std::runtime_error("bad note " + name);
  int n = kSteps[name[0] - 'A'];
  size_t i = 1;
  if (i < name.size() && name[i] == '#') n += 1, ++i;
  else if (i < name.size() && name[i] == 'b') n -= 1, ++i;
  int octave = std::atoi(name.c_str() + i);
  return n + 12 * (octave + 1);
}

inline std::vector<int> Notes(const std::string& names) {
  std::vector<int> out;
  std::istringstream in(names);
  for (std::string w; in >> w;) out.push_back(NoteNumber(w));
  return out;
}

struct Song {
  double bpm;
  int bars;
  int beatsPerBar = 4;
  // Tempi are chosen so a beat is a whole number of samples; the loop is
  // then exactly `bars` bars long.
  long long SamplesPerBeat() const { return (long long)std::llround(kRate * 60.0 / bpm); }
  double BeatSeconds() const { return double(SamplesPerBeat()) / kRate; }
  double At(double bar, double beat = 0.0) const { return (bar * beatsPerBar + beat) * BeatSeconds(); }
  size_t Frames() const { return size_t(SamplesPerBeat() * bars * beatsPerBar); }
};

struct Chord {
  int bass;
  std::vector<int> tones;  // voicing, low to high
};

inline Chord MakeChord(const std::string& bass, const std::string& tones) {
  return {NoteNumber(bass), Notes(tones)};
}

// Plays a melody line from bar `bar` (0-based). `legato` scales how long
// each key is held; `play` renders one note.
inline void Melody(const Song& song, double bar, const std::string& line, double velocity, double legato,
                   const std::function<void(const Note&)>& play, double pan = 0.0) {
  std::istringstream in(line);
  double beat = 0.0;
  for (std::string tok; in >> tok;) {
    size_t slash = tok.find('/');
    if (slash == std::string::npos) throw std::runtime_error("bad token " + tok);
    double beats = std::atof(tok.c_str() + slash + 1);
    std::string pitch = tok.substr(0, slash);
    if (pitch != "r") {
      Note n;
      n.start = song.At(bar, beat);
      n.length = beats * song.BeatSeconds() * legato;
      n.midi = NoteNumber(pitch);
      n.velocity = velocity;
      n.pan = pan;
      play(n);
    }
    beat += beats;
  }
}

}  // namespace synth

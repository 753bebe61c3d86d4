// audiosynth: writes every music loop and sound effect of the game as a
// 16-bit PCM WAV file under <resources>/Audios/Music and Audios/Sound.
//
//   audiosynth <resources-dir> [name ...]
//
// With names, only those clips are written (for quick listening while
// composing). Every clip is deterministic: the same build writes the same
// bytes.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "Effects.h"
#include "Master.h"
#include "Music.h"

namespace {

struct Clip {
  const char* folder;
  const char* name;
  std::function<synth::Buffer()> render;
};

// Loudness targets: music at -16 LUFS with peaks under -1 dBFS; effects at
// -15 LUFS with peaks at most -3 dBFS.
constexpr double kMusicLufs = -16.0;
constexpr double kMusicCeiling = 0.891;  // -1 dBFS
constexpr double kEffectLufs = -15.0;
constexpr double kEffectPeak = 0.708;    // -3 dBFS

const std::vector<Clip>& Clips() {
  using namespace synth;
  static const std::vector<Clip> clips = {
      {"Music", "Title", TitleMusic},
      {"Music", "Game", GameMusic},
      {"Music", "End", EndMusic},
      {"Sound", "Click", ClickEffect},
      {"Sound", "OpenWindow", OpenWindowEffect},
      {"Sound", "CloseWindow", CloseWindowEffect},
      {"Sound", "DealCard", DealCardEffect},
      {"Sound", "FlipCard", FlipCardEffect},
      {"Sound", "GetCard", GetCardEffect},
      {"Sound", "GetRes", GetResEffect},
      {"Sound", "ChangeScore", ChangeScoreEffect},
      {"Sound", "Roulette", RouletteEffect},
      {"Sound", "End", EndEffect},
      {"Sound", "Clock", ClockEffect},
      {"Sound", "Complete", CompleteEffect},
      {"Sound", "Victory", VictoryEffect},
  };
  return clips;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: audiosynth <resources-dir> [name ...]\n");
    return 2;
  }
  std::filesystem::path root = argv[1];
  std::set<std::string> only(argv + 2, argv + argc);
  // Every clip renders on its own thread (the three music loops take nearly
  // all the time); files are written and reported in table order.
  struct Done {
    synth::Buffer buffer;
    double ms = 0.0;
  };
  auto render = [](const Clip& clip) {
    auto t0 = std::chrono::steady_clock::now();
    Done d{clip.render()};
    if (std::string(clip.folder) == "Music")
      synth::MasterMusic(d.buffer, kMusicLufs, kMusicCeiling);
    else
      synth::MasterEffect(d.buffer, kEffectLufs, kEffectPeak);
    d.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return d;
  };
  try {
    std::vector<std::pair<const Clip*, std::future<Done>>> jobs;
    for (const Clip& clip : Clips()) {
      std::string id = std::string(clip.folder) + "/" + clip.name;
      if (!only.empty() && !only.count(clip.name) && !only.count(id)) continue;
      jobs.emplace_back(&clip, std::async(std::launch::async, render, std::cref(clip)));
    }
    for (auto& [clip, job] : jobs) {
      Done d = job.get();
      bool music = std::string(clip->folder) == "Music";
      auto file = root / "Audios" / clip->folder / (std::string(clip->name) + ".wav");
      synth::WriteWav(file, d.buffer, music ? 2 : 1);
      std::printf("audiosynth: %-18s %6.2f s  %6.1f LUFS  peak %5.1f dBFS  (%.0f ms)\n",
                  (std::string(clip->folder) + "/" + clip->name).c_str(), double(d.buffer.Size()) / synth::kRate,
                  synth::Loudness(d.buffer), 20.0 * std::log10(synth::Peak(d.buffer) + 1e-12), d.ms);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "audiosynth: %s\n", e.what());
    return 1;
  }
  return 0;
}

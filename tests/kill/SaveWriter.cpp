// The kill test's writer: saves the save file through the game's own save
// path (Savefile<Save_Status>) in a loop of numbered records until it is
// killed. Before record n is written its number goes to stdout ("n\n", one
// write), so the killer knows the record in flight. The data folder is
// EXAMYEAR_DATA_DIR.
//
//   save_writer loop [first]   records first, first + 1, ... for ever
//   save_writer fsize          record 0, then a 64 KB name under a 4 KB
//                              file-size limit: exits 0 when that save fails
//                              with an error line (the file must stay
//                              record 0)
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/log/Log.h"
#include "examyear/data/SaveRecords.h"
#include "examyear/data/Savefile.h"
#include "kill/KillRecord.h"

namespace {

int Loop(long first) {
  Savefile<Save_Status> save("save_status");
  save.Load();
  for (long n = first;; ++n) {
    KillRecord::Fill(save.Data, n);
    std::string line = std::to_string(n) + "\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 3;
    if (!save.Save()) return 4;
  }
}

int FileSizeLimit() {
  Savefile<Save_Status> save("save_status");
  save.Load();
  KillRecord::Fill(save.Data, 0);  // record 0: an empty name
  if (!save.Save()) return 5;
  signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
  rlimit limit{4096, 4096};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 6;
  KillRecord::Fill(save.Data, 1);
  save.Data.record_name.assign(65536, 'x');  // a 64 KB name
  engine::Log::Capture log;
  if (save.Save()) return 7;
  if (!log.Contains(engine::LogLevel::Error, "[ResourceManager.SaveJson] cannot write")) return 8;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetQuiet(true);
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "loop") return Loop(argc > 2 ? std::atol(argv[2]) : 1);
  if (mode == "fsize") return FileSizeLimit();
  std::fprintf(stderr, "usage: save_writer loop [first] | fsize\n");
  return 2;
}

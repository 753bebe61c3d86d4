#include "examyear/data/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "examyear/data/DataError.h"

namespace TextFile {

bool Read(const std::string& path, std::string& text, Want want) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int code = errno;
    if (want != Want::File) {
      // Only what is there but refuses to open is an error. The look-up runs
      // only on this rare path.
      struct stat st {};
      bool there = code != ENOENT && code != ENOTDIR && stat(path.c_str(), &st) == 0 &&
                   (want == Want::AnyThere || S_ISREG(st.st_mode));
      if (!there) return false;
    }
    throw DataError("cannot open \"" + path + "\" for reading: " + std::strerror(code));
  }
  struct stat st {};
  bool statted = fstat(fd, &st) == 0;
  if (want == Want::RegularFile && statted && !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  // One byte more than the size, so the read that finds the end needs no
  // larger buffer (and no copy of what was read).
  text.clear();
  if (statted && st.st_size > 0) text.resize(static_cast<size_t>(st.st_size) + 1);
  size_t done = 0;
  for (;;) {
    if (done == text.size()) text.resize(text.size() + 4096);  // the file grew, or its size was unknown
    ssize_t n = read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int code = errno;
      close(fd);
      throw DataError("cannot read \"" + path + "\": " + std::strerror(code));
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  text.resize(done);
  return true;
}

}  // namespace TextFile

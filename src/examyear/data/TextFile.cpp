#include "examyear/data/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "examyear/data/DataError.h"

namespace TextFile {

bool Read(const std::string& path, std::string& text, Want want, size_t limit) {
  // Non-blocking, so that a FIFO at the path cannot hold the open; it is
  // refused below as not a regular file.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    int code = errno;
    if (want != Want::File) {
      // Only what is there but refuses to open is an error. The look-up runs
      // only on this rare path.
      struct stat st {};
      bool looked = code != ENOENT && code != ENOTDIR && stat(path.c_str(), &st) == 0;
      int lookCode = looked ? 0 : errno;
      bool there = looked && (want == Want::AnyThere || S_ISREG(st.st_mode));
      // A folder on the way that may not be searched hides whether the file
      // is there: that is an error, not a missing file.
      bool hidden = !looked && code == EACCES && lookCode == EACCES;
      if (!there && !hidden) return false;
    }
    throw DataError("cannot open \"" + path + "\" for reading: " + std::strerror(code));
  }
  struct stat st {};
  bool statted = fstat(fd, &st) == 0;
  if (statted && !S_ISREG(st.st_mode)) {
    close(fd);
    if (want == Want::RegularFile) return false;
    throw DataError("\"" + path + "\" is not a regular file");
  }
  if (statted && static_cast<uint64_t>(st.st_size) > limit) {
    close(fd);
    throw DataError("\"" + path + "\" is larger than " + std::to_string(limit) + " bytes");
  }
  // One byte more than the size, so the read that finds the end needs no
  // larger buffer (and no copy of what was read).
  text.clear();
  if (statted && st.st_size > 0) text.resize(static_cast<size_t>(st.st_size) + 1);
  size_t done = 0;
  for (;;) {
    if (done == text.size()) {
      // The file grew, or its size was unknown.
      if (done > limit) {
        close(fd);
        text.clear();
        throw DataError("\"" + path + "\" is larger than " + std::to_string(limit) + " bytes");
      }
      text.resize(text.size() + 4096);
    }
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
  if (done > limit) {
    text.clear();
    throw DataError("\"" + path + "\" is larger than " + std::to_string(limit) + " bytes");
  }
  text.resize(done);
  return true;
}

}  // namespace TextFile

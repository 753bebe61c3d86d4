#pragma once
// Whole text files read with one open, one fstat and reads into a buffer of
// the file's size, with no look-up before the open: the tables and the save
// file are read at every start.
#include <cstddef>
#include <cstdint>
#include <string>

namespace TextFile {

// What counts as nothing there (false) instead of an error.
enum class Want {
  File,         // the file must be there
  AnyThere,     // nothing at all is at the path
  RegularFile,  // no regular file is at the path (a resource root being tried)
};

// Reads the file at `path` into `text`. False when nothing is there in the
// sense of `want`; throws DataError when the file is there but cannot be
// opened or read (and, for Want::File, when it is missing), when it is not a
// regular file (a device, a FIFO, a folder: for Want::RegularFile that is
// nothing there), when it holds more than `limit` bytes, and when a folder on
// the way may not be searched.
bool Read(const std::string& path, std::string& text, Want want, size_t limit = SIZE_MAX);

}  // namespace TextFile

#pragma once
// The numbered records of the kill test: record n has record_score n,
// record_time n and a name of (n * 7919) % 65536 bytes of one letter picked
// by n, so a torn or mixed file shows as a record that is no record n.
#include <string>

#include "examyear/data/SaveRecords.h"

namespace KillRecord {

inline size_t NameLength(long n) { return static_cast<size_t>((n * 7919) % 65536); }

inline void Fill(Save_Status& s, long n) {
  s.record_score = static_cast<int32_t>(n);
  s.record_time = static_cast<int32_t>(n);
  s.record_completed = true;
  s.record_name.assign(NameLength(n), static_cast<char>('a' + n % 26));
}

// The record number a loaded record is, or -1 when it is none.
inline long NumberOf(const Save_Status& s) {
  long n = s.record_score;
  if (s.record_time != n || !s.record_completed) return -1;
  if (s.record_name != std::string(NameLength(n), static_cast<char>('a' + n % 26))) return -1;
  return n;
}

}  // namespace KillRecord

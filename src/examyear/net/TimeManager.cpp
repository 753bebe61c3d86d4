/*
 * Derives world time, local time and time spans from a replaceable clock, and parses server
 * timestamps into the same 32-bit seconds. WorldTimeNow and NativeTimeNow both rest on
 * WorldTimeNow_ms, so one SetClock call changes them all. Sums and differences are formed in 64
 * bits and narrowed last. The two clock pointers are globals shared by the whole program and are
 * not locked.
 */
#include "examyear/net/TimeManager.h"

#include <charconv>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

int64_t SystemUtcMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The offset is the one in force now, daylight saving included. If the local time cannot be read,
// 0 makes local time equal UTC.
int SystemUtcOffsetSeconds() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

TimeManager::UtcMillisecondsSource g_utcMilliseconds = SystemUtcMilliseconds;
TimeManager::UtcOffsetSecondsSource g_utcOffsetSeconds = SystemUtcOffsetSeconds;

int Saturate(int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Widening comes before the subtraction: from -2000000000 to 2000000000 is 4000000000, which an
// int cannot hold.
int64_t Span(int before, int after) { return static_cast<int64_t>(after) - before; }

// Length in characters (UTF-8 code points), as the length error reports it.
size_t CharacterCount(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

int ParseInt32(std::string_view text) {
  std::string shown(text);
  std::string_view digits = text;
  // The sign is taken off by hand because from_chars does not accept a leading plus.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  bool decimal = !digits.empty();
  for (char c : digits)
    if (c < '0' || c > '9') decimal = false;
  if (!decimal) throw std::invalid_argument("Timestamp is not a decimal number => " + shown);
  int64_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);  // at most 10 digits: fits
  if (text.front() == '-') value = -value;
  // Ten digits can exceed an int, as 9999999999 does, so the range is tested while the value is
  // still 64 bits wide.
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
    throw std::out_of_range("Timestamp is beyond the 32-bit range => " + shown);
  return static_cast<int>(value);
}

}  // namespace

void TimeManager::SetClock(UtcMillisecondsSource utcMilliseconds, UtcOffsetSecondsSource utcOffsetSeconds) {
  g_utcMilliseconds = utcMilliseconds ? utcMilliseconds : SystemUtcMilliseconds;
  g_utcOffsetSeconds = utcOffsetSeconds ? utcOffsetSeconds : SystemUtcOffsetSeconds;
}

int64_t TimeManager::WorldTimeNow_ms() { return g_utcMilliseconds(); }

int TimeManager::WorldTimeNow() { return Saturate(WorldTimeNow_ms() / 1000); }

int TimeManager::CurrentTimeZone() {
  // Division drops part hours: an offset of 19800 seconds (5:30) gives 5. An offset of exactly 12
  // hours gives 0 in the next step.
  int hours = g_utcOffsetSeconds() / HourLenth;
  return hours % 12;
}

int TimeManager::NativeTimeNow() {
  return Saturate(static_cast<int64_t>(WorldTimeNow()) + static_cast<int64_t>(CurrentTimeZone()) * HourLenth);
}

int TimeManager::SecondBetween(int before, int after) { return Saturate(Span(before, after)); }
// No saturation is needed from here on: the widest span, 4294967295 seconds, is 71582788 minutes
// and fits an int.
int TimeManager::MinuteBetween(int before, int after) { return static_cast<int>(Span(before, after) / 60); }
int TimeManager::HourBetween(int before, int after) { return static_cast<int>(Span(before, after) / 3600); }
int TimeManager::DayBetween(int before, int after) { return static_cast<int>(Span(before, after) / 86400); }
int TimeManager::WeekBeteen(int before, int after) { return static_cast<int>(Span(before, after) / 604800); }
int TimeManager::MonthBetween(int before, int after) { return static_cast<int>(Span(before, after) / 2592000); }

int TimeManager::ConvertTimestamp(std::string_view timestamp) {
  size_t length = CharacterCount(timestamp);
  // Cutting 1700000000123 to 1700000000 drops the milliseconds without any division.
  if (length == 13 || length == 10) {
    // Keep the first ten characters (bytes when they are ASCII; anything
    // else fails as not a number below).
    size_t bytes = 0, chars = 0;
    while (bytes < timestamp.size() && chars < 10) {
      ++bytes;
      while (bytes < timestamp.size() && (static_cast<unsigned char>(timestamp[bytes]) & 0xC0) == 0x80) ++bytes;
      ++chars;
    }
    return ParseInt32(timestamp.substr(0, bytes));
  }
  throw std::invalid_argument("Unexpected Length Of Timestamp => " + std::to_string(length));
}

#pragma once
// TimeManager: whole-second world time as a signed 32-bit count of seconds
// since 1970-01-01 00:00:00 UTC (a Unix time), spans between two such times,
// and the rule that turns a server's 10-digit second or 13-digit millisecond
// text into seconds.
//
// World time is wall-clock time (it is compared with server times and stored
// in the save), so unlike game time it comes from the system clock. Tests
// replace the clock with SetClock.
#include <chrono>
#include <cstdint>
#include <string_view>

class TimeManager {
 public:
  static constexpr int HourLenth = 3600;

  // 1970-01-01 00:00:00 UTC; a stored second count plus this is its date.
  static std::chrono::sys_seconds StartTime() { return std::chrono::sys_seconds{}; }

  // Seconds since StartTime, truncated toward zero. Past the 32-bit range
  // (January 2038) the count stays at the largest int instead of wrapping.
  static int WorldTimeNow();
  static int64_t WorldTimeNow_ms();
  // WorldTimeNow shifted by the local offset in hours, the hours taken modulo
  // 12 with the sign of the offset (so UTC+13 counts as +1 hour).
  static int NativeTimeNow();

  // after - before, and that span in whole minutes, hours, days, weeks and
  // 30-day months, truncated toward zero. A span beyond the int range
  // saturates rather than overflowing.
  static int SecondBetween(int before, int after);
  static int MinuteBetween(int before, int after);
  static int HourBetween(int before, int after);
  static int DayBetween(int before, int after);
  static int WeekBeteen(int before, int after);
  static int MonthBetween(int before, int after);

  // A 13-character text: its first 10 characters; a 10-character text: all
  // of it; parsed as a signed 32-bit decimal (an optional sign, then digits).
  // Throws std::invalid_argument for any other length ("Unexpected Length Of
  // Timestamp => " and the length) or a text that is not such a number, and
  // std::out_of_range for a number beyond the 32-bit range.
  static int ConvertTimestamp(std::string_view timestamp);

  // [SECTION] Clock sources
  // The current UTC time in milliseconds since 1970 and the local offset from
  // UTC in seconds. nullptr restores the system's.
  using UtcMillisecondsSource = int64_t (*)();
  using UtcOffsetSecondsSource = int (*)();
  static void SetClock(UtcMillisecondsSource utcMilliseconds, UtcOffsetSecondsSource utcOffsetSeconds);

 private:
  static int CurrentTimeZone();
};

class TimeManagerExtensions {
 public:
  // ConvertTimestamp(timestamp).
  static int ToTime(std::string_view timestamp) { return TimeManager::ConvertTimestamp(timestamp); }
};

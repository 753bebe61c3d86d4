#pragma once
// The game time, in seconds, that the timers, chimes and Brownian timers read
// as "now". The application points it at the engine's game clock; tests set
// a manual source. Without a source it reads 0 (time stands still).
namespace TimerClock {
using Source = float (*)();
void SetSource(Source source);
float Now();
}  // namespace TimerClock

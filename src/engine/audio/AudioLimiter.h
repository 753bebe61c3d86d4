#pragma once
// AudioLimiter: the output stage that keeps the mix from clipping.
//
// SDL_mixer sums its channels into 16 bits and saturates where the sum
// passes full scale (music at -1 dBFS and two effects at -3 dBFS already
// do). So every channel is handed to SDL_mixer at HEADROOM (-12 dB: four
// sources at full scale still fit), and the post-mix stage brings the sum
// back up by 1 / HEADROOM through a memoryless soft limiter: unity up to
// KNEE of full scale, above it bending smoothly towards CEILING, never
// past it (-0.26 dBFS). A single clip is heard as authored (below the knee, or
// touched by a fraction of a decibel at its peaks); coincident peaks are
// rounded off instead of clipped.
#include <cstddef>
#include <cstdint>

namespace engine::AudioLimiter {

inline constexpr float HEADROOM = 0.25f;
inline constexpr float KNEE = 0.8f;
inline constexpr float CEILING = 0.97f;

// The limiter's curve on a level relative to full scale (after the make-up
// gain): odd, unity below KNEE, never above CEILING.
float Shape(float level);
// In place: 16-bit samples as SDL_mixer summed them at HEADROOM become the
// output (make-up gain, then Shape).
void Process(int16_t* samples, size_t count);

}  // namespace engine::AudioLimiter

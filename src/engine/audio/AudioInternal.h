#pragma once
// Shared state of Audio, AudioClip and AudioSource (not for game code).
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;

void AudioPoll(float deltaSeconds);
void AudioStopAll();

namespace audio_internal {
void RegisterSource(AudioSource* source);
void UnregisterSource(AudioSource* source);
void RegisterClip(AudioClip* clip);
void UnregisterClip(AudioClip* clip);
// A free SDL_mixer channel now owned by source, growing the pool if all are
// taken; -1 while the device is closed.
int AcquireChannel(AudioSource* source);
void ReleaseChannel(int channel);
// The gain every channel is handed to SDL_mixer at: AudioLimiter::HEADROOM
// while the limiter runs on the output, else 1.
float ChannelGain();
}  // namespace audio_internal
}  // namespace engine

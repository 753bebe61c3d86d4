#pragma once
// Shared state of Audio, AudioClip and AudioSource (not for game code).
#include <cstddef>
#include <string>
#include <vector>

struct Mix_Chunk;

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

// The device is being opened in the background and not taken over yet.
bool Opening();
// Tests: a background opening started while held opens the device but does
// not report it until released (false), so what happens before is certain.
void HoldBackgroundOpening(bool hold);
// A source played out unheard while the device opened.
void CountEndedUnheard();
// Bytes of samples held: the clips' decoded data and the live streams'
// rings (tests and figures count these, not RSS).
size_t HeldBytes();
// Queues `file` to be decoded for the device on the audio worker (while
// the device opens or once it is open); false when there is none to
// decode for.
bool DecodeAhead(const std::string& file);
// The chunk decoded ahead for `file`, waiting for the worker if it is on
// it; null when it was never queued, or, with *failed set, when it failed
// (*why says why).
Mix_Chunk* TakeDecoded(const std::string& file, bool* failed, std::string* why);
}  // namespace audio_internal
}  // namespace engine

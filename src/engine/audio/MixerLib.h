#pragma once
// The SDL_mixer entry points the audio output uses, from the library loaded
// at run time when the device is first opened: the program does not link
// it, so starting up does not pay for loading it and the codec libraries
// behind it. nullptr when it cannot be loaded (the engine then runs silent).
#include <SDL_mixer.h>

#include <string>

namespace engine::audio_internal {

struct MixerLib {
  decltype(&::Mix_OpenAudio) OpenAudio;
  decltype(&::Mix_QuerySpec) QuerySpec;
  decltype(&::Mix_CloseAudio) CloseAudio;
  decltype(&::Mix_AllocateChannels) AllocateChannels;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&::Mix_FreeChunk) FreeChunk;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
  decltype(&::Mix_HaltChannel) HaltChannel;
  decltype(&::Mix_Pause) Pause;
  decltype(&::Mix_Resume) Resume;
  decltype(&::Mix_Volume) Volume;
  decltype(&::Mix_Playing) Playing;
  decltype(&::Mix_SetPostMix) SetPostMix;
  decltype(&::Mix_RegisterEffect) RegisterEffect;
  decltype(&::Mix_UnregisterAllEffects) UnregisterAllEffects;
};

// Loads the library on the first call; logs once why when it cannot.
const MixerLib* Mixer();
// The same from any thread, logging nothing: why it cannot goes to `failure`.
const MixerLib* LoadMixer(std::string* failure);

}  // namespace engine::audio_internal

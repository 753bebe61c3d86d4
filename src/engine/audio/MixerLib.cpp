/*
 * Loads SDL_mixer at run time and fills a table with its functions. LoadMixer does the work once
 * and keeps the outcome, good or bad; Mixer goes through it and adds a single log warning. Both
 * share one failure text, which the loading call writes.
 */
#include "engine/audio/MixerLib.h"

#include "engine/log/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace engine::audio_internal {

namespace {
std::string& Failure() {
  static std::string failure;  // written once, by the call that loads
  return failure;
}
}  // namespace

const MixerLib* LoadMixer(std::string* failure) {
  // The initialiser of a local static runs once even when threads arrive together, the others
  // waiting for it. A failed load is kept as nullptr and not tried again.
  static const MixerLib* lib = []() -> const MixerLib* {
    SharedLibrary so({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}, "[Audio]", "SDL_mixer", &Failure());
    if (!so.IsOpen()) return nullptr;
    static MixerLib m;
    auto get = [&](auto& fn, const char* name) { so.Get(fn, name); };
    get(m.OpenAudio, "Mix_OpenAudio");
    get(m.QuerySpec, "Mix_QuerySpec");
    get(m.CloseAudio, "Mix_CloseAudio");
    get(m.AllocateChannels, "Mix_AllocateChannels");
    get(m.LoadWAV_RW, "Mix_LoadWAV_RW");
    get(m.FreeChunk, "Mix_FreeChunk");
    get(m.PlayChannelTimed, "Mix_PlayChannelTimed");
    get(m.HaltChannel, "Mix_HaltChannel");
    get(m.Pause, "Mix_Pause");
    get(m.Resume, "Mix_Resume");
    get(m.Volume, "Mix_Volume");
    get(m.Playing, "Mix_Playing");
    get(m.SetPostMix, "Mix_SetPostMix");
    get(m.RegisterEffect, "Mix_RegisterEffect");
    get(m.UnregisterAllEffects, "Mix_UnregisterAllEffects");
    if (!so.Complete()) return nullptr;
    return &m;  // stays loaded for the process
  }();
  // After a successful load the caller's string is left as it was.
  if (!lib && failure) *failure = Failure();
  return lib;
}

const MixerLib* Mixer() {
  const MixerLib* lib = LoadMixer(nullptr);
  static bool logged = false;
  if (!lib && !logged) {
    logged = true;
    Log::Warning(Failure());
  }
  return lib;
}

}  // namespace engine::audio_internal

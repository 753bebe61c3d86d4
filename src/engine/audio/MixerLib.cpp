#include "engine/audio/MixerLib.h"

#include <SDL.h>

#include <string>

#include "engine/log/Log.h"

namespace engine::audio_internal {

const MixerLib* Mixer() {
  static const MixerLib* lib = [] () -> const MixerLib* {
    void* so = nullptr;
    for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"})
      if ((so = SDL_LoadObject(name))) break;
    if (!so) {
      Log::Warning(std::string("[Audio] cannot load SDL_mixer: ") + SDL_GetError());
      return nullptr;
    }
    static MixerLib m;
    bool ok = true;
    auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(so, name));
      ok = ok && fn;
    };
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
    if (!ok) {
      Log::Warning(std::string("[Audio] SDL_mixer lacks an entry point: ") + SDL_GetError());
      SDL_UnloadObject(so);
      return nullptr;
    }
    return &m;  // stays loaded for the process
  }();
  return lib;
}

}  // namespace engine::audio_internal

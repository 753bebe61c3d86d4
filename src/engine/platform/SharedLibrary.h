// A system library opened at run time (so that the program does not pay for
// loading it before it is needed) and its entry points resolved by name.
#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>

#include <SDL.h>

#include "engine/log/Log.h"

namespace engine {

class SharedLibrary {
 public:
  // Opens the first of `names` that loads; on none, logs
  // "<tag> cannot load <what>: <reason>" and stays closed. With `failure`
  // the line goes there instead of the log (a worker thread logs nothing).
  SharedLibrary(std::initializer_list<const char*> names, const char* tag, const char* what,
                std::string* failure = nullptr)
      : m_tag(tag), m_what(what), m_failure(failure) {
    for (const char* name : names)
      if ((m_so = SDL_LoadObject(name))) break;
    if (!m_so) Report(std::string(tag) + " cannot load " + what + ": " + SDL_GetError());
  }
  bool IsOpen() const { return m_so != nullptr; }

  // Resolves one entry point into `fn`; a missing one is remembered for Complete.
  template <class Fn>
  void Get(Fn& fn, const char* name) {
    fn = m_so ? reinterpret_cast<std::remove_reference_t<Fn>>(SDL_LoadFunction(m_so, name)) : nullptr;
    m_ok = m_ok && fn;
  }

  // True when every entry point resolved; otherwise logs, closes the library
  // and returns false. An open, complete library stays loaded for the process.
  bool Complete() {
    if (m_so && m_ok) return true;
    if (m_so) {
      Report(std::string(m_tag) + " " + m_what + " lacks an entry point: " + SDL_GetError());
      SDL_UnloadObject(m_so);
      m_so = nullptr;
    }
    return false;
  }

 private:
  void Report(std::string line) {
    if (m_failure)
      *m_failure = std::move(line);
    else
      Log::Warning(line);
  }
  void* m_so = nullptr;
  bool m_ok = true;
  const char* m_tag;
  const char* m_what;
  std::string* m_failure;
};

}  // namespace engine

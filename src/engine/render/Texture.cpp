#include "engine/render/Texture.h"

#include <SDL.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Texture::Deferred {
  enum class State { Waiting, Running, Done };
  std::mutex mutex;
  std::condition_variable done;
  State state = State::Waiting;
  Rasterise rasterise;
  Pixels pixels;
  // Uploaded ahead by UploadReady (main thread), under that renderer generation.
  SDL_Texture* uploaded = nullptr;
  uint32_t uploadedGeneration = 0;
  std::string key;

  ~Deferred() {
    if (pixels.surface) SDL_FreeSurface(pixels.surface);
    if (uploaded && uploadedGeneration == Renderer::Generation() && Renderer::Main()) SDL_DestroyTexture(uploaded);
  }
  // Makes the pixels unless another thread has taken them on; false then.
  bool Run() {
    {
      std::lock_guard lock(mutex);
      if (state != State::Waiting) return false;
      state = State::Running;
    }
    Pixels p = rasterise();
    std::lock_guard lock(mutex);
    pixels = std::move(p);
    rasterise = nullptr;
    state = State::Done;
    done.notify_all();
    return true;
  }
  bool IsDone() {
    std::lock_guard lock(mutex);
    return state == State::Done;
  }
  Pixels Take() {
    if (!Run()) {
      std::unique_lock lock(mutex);
      done.wait(lock, [this] { return state == State::Done; });
    }
    std::lock_guard lock(mutex);
    Pixels p = std::move(pixels);
    pixels = {};
    return p;
  }
};

namespace {

// Deferred textures in the order they were made. Entries are weak: a
// texture dropped before its turn is skipped.
struct Queue {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::weak_ptr<Texture::Deferred>> items;
  // Made by a worker, not uploaded yet (UploadReady takes them).
  std::deque<std::weak_ptr<Texture::Deferred>> made;
  std::vector<std::thread> workers;
  bool stop = false;
};
Queue& Q() {
  static Queue* q = new Queue();  // never destroyed: workers are joined by the app
  return *q;
}

void Enqueue(const std::shared_ptr<Texture::Deferred>& d) {
  Queue& q = Q();
  {
    std::lock_guard lock(q.mutex);
    // Without workers nothing drains it: forget the dropped ones now and then.
    if (q.items.size() >= 4096)
      std::erase_if(q.items, [](const std::weak_ptr<Texture::Deferred>& w) { return w.expired(); });
    q.items.push_back(d);
  }
  q.wake.notify_one();
}

void Work() {
  // Background work: a frame being drawn on the same core comes first.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
  Queue& q = Q();
  for (;;) {
    std::shared_ptr<Texture::Deferred> d;
    {
      std::unique_lock lock(q.mutex);
      q.wake.wait(lock, [&] { return q.stop || !q.items.empty(); });
      if (q.stop) return;
      d = q.items.front().lock();
      q.items.pop_front();
    }
    if (d && d->Run()) {
      std::lock_guard lock(q.mutex);
      q.made.push_back(d);
    }
  }
}

// Every live texture, for Live(). Textures are made and dropped on the main thread.
std::unordered_set<const Texture*>& Registry() {
  static auto* r = new std::unordered_set<const Texture*>();
  return *r;
}

}  // namespace

Texture::Texture() { Registry().insert(this); }

Texture::Texture(SDL_Texture* t, int w, int h, std::string k)
    : width(w), height(h), key(std::move(k)), designWidth(float(w)), designHeight(float(h)),
      generation(Renderer::Generation()), m_sdl(t) {
  Registry().insert(this);
}

Texture::Texture(int w, int h, std::string k, Rasterise rasterise)
    : width(w), height(h), key(std::move(k)), designWidth(float(w)), designHeight(float(h)),
      generation(Renderer::Generation()), m_deferred(std::make_shared<Deferred>()) {
  m_deferred->rasterise = std::move(rasterise);
  m_deferred->key = key;
  Enqueue(m_deferred);
  Registry().insert(this);
}

Texture::~Texture() {
  Registry().erase(this);
  // A texture of a renderer already destroyed was freed with it.
  if (m_sdl && generation == Renderer::Generation() && Renderer::Main()) SDL_DestroyTexture(m_sdl);
}

void Texture::TakeFrom(Texture& other) {
  if (&other == this) return;
  if (m_sdl && generation == Renderer::Generation() && Renderer::Main()) SDL_DestroyTexture(m_sdl);
  width = other.width;
  height = other.height;
  designWidth = other.designWidth;
  designHeight = other.designHeight;
  generation = other.generation;
  m_sdl = other.m_sdl;
  m_deferred = std::move(other.m_deferred);
  other.m_sdl = nullptr;
  other.m_deferred.reset();
}

SDL_Texture* Texture::Sdl() const {
  if (!m_deferred) return m_sdl;
  std::shared_ptr<Deferred> d = std::move(m_deferred);  // one try: a failure is reported once
  if (d->uploaded) {
    if (d->uploadedGeneration == generation && generation == Renderer::Generation()) m_sdl = d->uploaded;
    d->uploaded = nullptr;  // ours now (or its renderer's, which freed it)
    return m_sdl;
  }
  Pixels p = d->Take();
  if (!p.surface) {
    Log::Warning(p.error);
    return nullptr;
  }
  Renderer* r = Renderer::Main();
  if (r && generation == Renderer::Generation()) m_sdl = r->MakeSdlTexture(p.surface, key);
  SDL_FreeSurface(p.surface);
  return m_sdl;
}

bool Texture::PixelsMade() const {
  if (!m_deferred) return true;
  std::lock_guard lock(m_deferred->mutex);
  return m_deferred->state == Deferred::State::Done;
}

bool Texture::BackgroundWorkRunning() {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  return !q.workers.empty();
}

void Texture::StartBackgroundWork() {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  if (!q.workers.empty()) return;
  q.stop = false;
  // Leave the main thread a core; never more than four. The cores are the
  // ones this process may run on.
  unsigned cores = std::thread::hardware_concurrency();
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = unsigned(CPU_COUNT(&allowed));
  cores = std::max(2u, cores);
  for (unsigned i = 0; i < std::min(4u, cores - 1); ++i) q.workers.emplace_back(Work);
}

uint64_t Texture::NextSerial() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

int Texture::UploadReady(double seconds) {
  Renderer* r = Renderer::Main();
  if (!r) return 0;
  Queue& q = Q();
  const uint64_t start = SDL_GetPerformanceCounter();
  const double freq = double(SDL_GetPerformanceFrequency());
  int n = 0;
  for (;;) {
    std::shared_ptr<Deferred> d;
    {
      std::lock_guard lock(q.mutex);
      while (!q.made.empty() && !d) {
        d = q.made.front().lock();
        q.made.pop_front();
      }
    }
    if (!d) break;
    if (d->uploaded || !d->IsDone()) continue;
    SDL_Surface* surface = nullptr;
    {
      std::lock_guard lock(d->mutex);
      surface = d->pixels.surface;
      if (surface) d->pixels.surface = nullptr;
    }
    if (!surface) continue;  // failed: Sdl() reports it when drawn
    d->uploaded = r->MakeSdlTexture(surface, d->key);
    d->uploadedGeneration = Renderer::Generation();
    if (!d->uploaded) d->pixels.error = "[Texture] cannot upload \"" + d->key + "\"";
    SDL_FreeSurface(surface);
    ++n;
    if (double(SDL_GetPerformanceCounter() - start) / freq >= seconds) break;
  }
  return n;
}

size_t Texture::RendererBytes() const {
  const bool live = generation == Renderer::Generation() && Renderer::Main();
  if (!live) return 0;
  if (m_sdl) return size_t(width) * size_t(height) * 4;
  if (m_deferred && m_deferred->uploaded && m_deferred->uploadedGeneration == generation) return size_t(width) * size_t(height) * 4;
  return 0;
}

Texture::Census Texture::Live() {
  Census c;
  for (const Texture* t : Registry()) {
    ++c.objects;
    if (size_t bytes = t->RendererBytes()) {
      ++c.onRenderer;
      c.rendererBytes += bytes;
    } else if (t->m_deferred) {
      std::lock_guard lock(t->m_deferred->mutex);
      if (SDL_Surface* s = t->m_deferred->pixels.surface) {
        ++c.waiting;
        c.waitingBytes += size_t(s->pitch) * size_t(s->h);
      }
    }
  }
  return c;
}

void Texture::StopBackgroundWork() {
  Queue& q = Q();
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(q.mutex);
    q.stop = true;
    q.items.clear();
    q.made.clear();
    workers.swap(q.workers);
  }
  q.wake.notify_all();
  for (std::thread& t : workers) t.join();
  std::lock_guard lock(q.mutex);
  q.stop = false;
}

}  // namespace engine

#include "examyear/shell/WindowDirector.h"

#include <vector>

#include "engine/time/Deferred.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Image.h"
#include "examyear/shell/ErrandUtil.h"
#include "examyear/shell/MissionDirector.h"

using engine::Handle;
using engine::View;

namespace {

// The registered windows that still live (a map walk that tolerates changes).
std::vector<WindowBase*> Live(const std::map<std::string, Handle<WindowBase>>& children) {
  std::vector<WindowBase*> out;
  for (auto& [name, h] : children)
    if (WindowBase* w = h.Get(); w && !w->IsDestroyPending()) out.push_back(w);
  return out;
}

}  // namespace

void WindowDirector::OpenWindow(WindowBase* window, std::optional<float> delay) {
  window->GetView()->SetActive(true);
  if (!window->IsTranspaentBg()) DarkenIn(DARKEN_IN_TIME, false);
  engine::Deferred::Cancel(window->m_pendingOpen);
  window->m_pendingOpen = 0;
  if (delay) {
    // Owned by the window: hiding or destroying it first drops the open.
    Handle<WindowBase> h = window;
    window->m_pendingOpen = ErrandUtil::Wait(*delay, [h] {
                              if (WindowBase* w = h.Get()) {
                                w->m_pendingOpen = 0;
                                w->Open();
                              }
                            }).StartOn(window);
  } else {
    window->Open();
  }
  Current = window;
}

void WindowDirector::CloseByName(const std::string& name, bool destroy) {
  auto it = Children.find(name);
  if (it == Children.end()) return;
  WindowBase* window = it->second.Get();
  if (!window || window->IsDestroyPending()) {
    Children.erase(it);
    return;
  }
  // Before the window's own close, so the closing window still counts.
  DarkenOut(DARKEN_OUT_TIME);
  engine::Deferred::Cancel(window->m_pendingOpen);
  window->m_pendingOpen = 0;
  window->Close();
  if (destroy) {
    window->Kill();
    View::Destroy(window->GetView());
    Children.erase(it);
  }
  if (MissionBase* screen = MissionDirector::CurrentScreen()) screen->WindowCloseCallback();
  Current.Reset();
}

int WindowDirector::ActiveWindowCount() const {
  int n = 0;
  for (WindowBase* w : Live(Children)) n += w->windowState ? 1 : 0;
  return n;
}

void WindowDirector::DarkenIn(float duration, bool fullblack) {
  Project* project = Project::s();
  engine::Image* dimmer = project ? project->WindowDimmer() : nullptr;
  if (!dimmer) return;
  engine::Tweens::Kill(dimmer);
  engine::Tweens::Fade(dimmer, fullblack ? 1.0f : DIM_ALPHA, duration);
}

void WindowDirector::DarkenOut(float duration) {
  if (ActiveWindowCount() >= 2) return;
  Project* project = Project::s();
  engine::Image* dimmer = project ? project->WindowDimmer() : nullptr;
  if (!dimmer) return;
  engine::Tweens::Kill(dimmer);
  engine::Tweens::Fade(dimmer, 0, duration);
}

void WindowDirector::CloseAll() {
  for (WindowBase* w : Live(Children))
    if (w->GetView()->ActiveSelf()) {
      engine::Deferred::Cancel(w->m_pendingOpen);
      w->m_pendingOpen = 0;
      w->Close();
    }
  DarkenOut(DARKEN_OUT_TIME);
}

void WindowDirector::CloseAllActive() {
  for (WindowBase* w : Live(Children))
    if (w->GetView()->ActiveSelf()) w->CloseWithNoTransition();
  DarkenOut(DARKEN_OUT_TIME);
}

void WindowDirector::Clear() {
  for (WindowBase* w : Live(Children)) {
    w->Kill();
    View::Destroy(w->GetView());
  }
  Children.clear();
  Current.Reset();
}

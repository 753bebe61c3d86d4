#include "examyear/shell/OverlayDirector.h"

#include <vector>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Image.h"
#include "examyear/shell/Overlay_Log.h"

using engine::Handle;
using engine::View;

namespace {

std::vector<OverlayBase*> Live(const std::map<std::string, Handle<OverlayBase>>& children) {
  std::vector<OverlayBase*> out;
  for (auto& [name, h] : children)
    if (OverlayBase* o = h.Get(); o && !o->IsDestroyPending()) out.push_back(o);
  return out;
}

engine::Image* Dimmer() {
  Project* project = Project::s();
  return project ? project->OverlayDimmer() : nullptr;
}

}  // namespace

void OverlayDirector::CloseByName(const std::string& name, bool destroy) {
  auto it = Children.find(name);
  if (it == Children.end()) return;
  OverlayBase* overlay = it->second.Get();
  if (!overlay || overlay->IsDestroyPending()) {
    Children.erase(it);
    return;
  }
  overlay->Close();
  if (destroy) {
    overlay->Kill();
    View::Destroy(overlay->GetView());
    Children.erase(it);
  }
}

void OverlayDirector::Log(const std::string& text) {
  engine::Log::Info(text);
  Project* project = Project::s();
  View* layer = project ? project->OverlayParent() : nullptr;
  if (!layer) {
    engine::Log::Error("[OverlayDirector.Log] there is no overlay layer to show the message in.");
    return;
  }
  std::string path = std::string(GamePath::OverlayPath) + "Overlay_Log";
  View* view = engine::Assets::Instantiate(path, layer);
  if (!view) {
    engine::Log::Error("[OverlayDirector.Log] no layout " + path + ".");
    return;
  }
  Overlay_Log* log = view->GetComponent<Overlay_Log>();
  if (!log) {
    engine::Log::Error("[OverlayDirector.Log] the layout " + path + " has no Overlay_Log component.");
    View::Destroy(view);
    return;
  }
  log->SetLog(text);
}

void OverlayDirector::DarkenIn(float duration, bool fullblack) {
  engine::Image* dimmer = Dimmer();
  if (!dimmer) return;
  engine::Tweens::Kill(dimmer);
  engine::Tweens::Fade(dimmer, fullblack ? 1.0f : 0.8f, duration);
}

void OverlayDirector::DarkenOut(float duration) {
  engine::Image* dimmer = Dimmer();
  if (!dimmer) return;
  engine::Tweens::Kill(dimmer);
  engine::Tweens::Fade(dimmer, 0, duration);
}

void OverlayDirector::CloseAll() {
  for (OverlayBase* o : Live(Children))
    if (o->GetView()->ActiveSelf()) o->Close();
}

void OverlayDirector::Clear() {
  for (OverlayBase* o : Live(Children)) {
    o->Kill();
    View::Destroy(o->GetView());
  }
  Children.clear();
}

/*
 * Opens and closes overlays by registry name, shows log notices and fades the layer's dimmer.
 * Named overlays go through the registry, so a second Open reuses the live instance, while each
 * notice is a new element outside it. Both fades act on the same image, so a newer one replaces
 * the one still running.
 */
#include "examyear/shell/OverlayDirector.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "examyear/shell/Overlay_Log.h"

using engine::View;

namespace {

engine::Image* Dimmer() {
  Project* project = Project::s();
  return project ? project->OverlayDimmer() : nullptr;
}

}  // namespace

OverlayBase* OverlayDirector::Open(std::string_view typeName) {
  OverlayBase* overlay = FindOrCreate(typeName);
  if (overlay) ShowAndOpen(overlay);
  return overlay;
}

void OverlayDirector::Close(std::string_view typeName, bool destroy) {
  OverlayBase* overlay = TakeLive(typeName);
  if (!overlay) return;
  // With destroy set, an animation started by this Close() is cut short: Dispose stops it and
  // destroys the view in the same call.
  overlay->Close();
  if (destroy) Dispose(typeName);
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
    // The instance is already a child of the layer, so without this an unusable layout would stay
    // there.
    View::Destroy(view);
    return;
  }
  log->SetLog(text);
}

void OverlayDirector::DarkenIn(float duration, bool fullblack) {
  FadeDimmer(Dimmer(), fullblack ? 1.0f : 0.8f, duration);
}

void OverlayDirector::DarkenOut(float duration) { FadeDimmer(Dimmer(), 0, duration); }

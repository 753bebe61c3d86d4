/*
 * Offers a press to the top window, then the operation bar, then the screen, and stops at the
 * first that takes it. Windows and bars are looked up through Existing(), and a null result passes
 * the press on.
 */
#include "examyear/shell/BackKey.h"

#include "engine/input/Input.h"
#include "examyear/shell/FixedDirector.h"
#include "examyear/shell/Fixed_Operation.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/Project.h"
#include "examyear/shell/WindowDirector.h"

namespace {
int g_handler = 0;

// The open window drawn over the others: the last open one in the layer.
bool CloseTopWindow(Project& project) {
  WindowDirector* windows = WindowDirector::Existing();
  engine::View* layer = project.WindowParent();
  if (!windows || !layer) return false;
  const auto& views = layer->Children();
  // Later children are drawn over earlier ones, so the walk goes backwards; hidden, dying or
  // closed windows are passed over.
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    engine::View* v = it->get();
    if (!v->ActiveSelf() || v->IsDestroyPending()) continue;
    WindowBase* w = v->GetComponent<WindowBase>();
    if (!w || !w->windowState) continue;
    if (w->OnBack()) return true;
    // Close works by name, so the window's name is looked up from its handle. The return follows
    // at once because closing may change the map being walked.
    for (const auto& [name, handle] : windows->Children)
      if (handle.Get() == w) {
        windows->Close(name);
        return true;
      }
  }
  return false;
}

bool OperationBarReturn() {
  FixedDirector* bars = FixedDirector::Existing();
  Fixed_Operation* bar = bars ? bars->GetCurrent<Fixed_Operation>() : nullptr;
  if (!bar || !bar->GetView()->ActiveInHierarchy()) return false;
  engine::View* ret = bar->ref_btnReturn.kit.view;
  if (!ret || !ret->ActiveInHierarchy()) return false;
  MissionBase* screen = MissionDirector::CurrentScreen();
  if (!screen) return false;
  screen->OperationReturn();
  return true;
}
}  // namespace

void BackKey::Install() {
  // The old handler is removed first, so repeated installs never make one press act twice.
  if (g_handler) engine::Input::RemoveHandler(g_handler);
  g_handler = engine::Input::AddBackHandler(&BackKey::Press);
}

bool BackKey::Press() {
  Project* project = Project::s();
  if (!project) return false;
  if (project->NoTouch()) return true;
  if (CloseTopWindow(*project)) return true;
  if (OperationBarReturn()) return true;
  MissionBase* screen = MissionDirector::CurrentScreen();
  return screen && screen->TakeWayBack();
}

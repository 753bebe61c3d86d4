// The ad service's binding to the shell: the project's no-touch cover, the
// loading overlay and the overlay notices.
#include <string>

#include "engine/log/Log.h"
#include "examyear/shell/Project.h"
#include "examyear/services/AdDirector.h"
#include "examyear/shell/OverlayDirector.h"
#include "examyear/shell/Overlay_Loading.h"

AdDirector::Shell AdDirector::DefaultShell() {
  Shell shell;
  shell.noTouch = [](bool state) {
    if (Project* project = Project::s())
      project->SetNoTouch(state);
    else
      engine::Log::Error("[AdDirector] there is no project for the no-touch cover.");
  };
  shell.openLoading = [] { OverlayDirector::s()->Open<Overlay_Loading>(); };
  // Closed, not destroyed: the next request reuses it.
  shell.closeLoading = [] {
    if (OverlayDirector* director = OverlayDirector::Existing()) director->Close<Overlay_Loading>(false);
  };
  shell.notice = [](const std::string& text) { OverlayDirector::s()->Log(text); };
  return shell;
}

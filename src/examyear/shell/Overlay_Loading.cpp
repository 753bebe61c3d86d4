/*
 * Builds the loading indicator's layout and turns its spinner in steps. The layout builder binds
 * ref_spinner, and without that handle Update does nothing, not even ask for a frame.
 */
#include "examyear/shell/Overlay_Loading.h"

#include <cmath>

#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/time/Time.h"
#include "examyear/ui/Palette.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/ShellKit.h"

using engine::View;

void Overlay_Loading::Close() { CloseWithNoTransition(); }

void Overlay_Loading::Update() {
  View* spinner = ref_spinner.Get();
  if (!spinner) return;
  engine::App::RequestFrame();  // the spinner turns
  // Wraps after one full turn, 12 steps or one second, so the clock stays small and keeps its
  // precision however long the wait.
  m_clock = std::fmod(m_clock + engine::Time::DeltaTime(), 12 * STEP_TIME);
  // The floor holds the ring still between steps: at 0.26 s, 0.26 * 12 = 3.12 gives step 3, an
  // angle of -90 degrees.
  spinner->Rect().localEulerAngles.z = -STEP_DEGREES * std::floor(m_clock / STEP_TIME);
}

void Overlay_Loading::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::OverlayPath) + std::string(TypeName), [] {
    auto root = std::make_unique<View>(std::string(TypeName));
    root->Rect().Stretch();
    Overlay_Loading* o = root->AddComponent<Overlay_Loading>();
    ShellKit::AddColor(root.get(), Palette::WithAlpha(Palette::Ink, 0.35f), true);
    View* plate = ShellKit::Place(root.get(), "Plate", {0.5f, 0.5f}, {220, 220});
    ShellKit::AddSliced(plate, "Textures/UI/toast", 56, 50, 56, 56);
    View* spinner = ShellKit::Place(plate, "Spinner", {0.5f, 0.5f}, {128, 128}, {0, 3});
    ShellKit::AddImage(spinner, "Textures/UI/loading_spinner");
    o->ref_spinner = spinner;
    return root;
  });
}

/*
 * Builds the fixed stack of screen layers and gives one place to reach them. LoadProject
 * instantiates the camera layout, whose Project component registers itself in Awake, then fits the
 * scaler and passes the project's view to the root as its canvas. The touch mask and the
 * transition cover are views shown and hidden with SetActive; the cover also runs a fade sequence
 * whose last step sets the transition-over flag.
 */
#include "examyear/shell/Project.h"

#include <memory>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/render/UIScaler.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Image.h"
#include "examyear/core/GameManager.h"

using engine::Color;
using engine::Handle;
using engine::Image;
using engine::View;

namespace {

constexpr const char* kCameraLayout = "Prefabs/Camera";

// The order of calls matters: a new layer lies above the ones added before it.
View* AddLayer(View* parent, const char* name) {
  View* v = parent->CreateChild(name);
  v->Rect().Stretch();
  return v;
}

// A full-screen black image of alpha 0 that catches no touch.
void AddDimmer(View* layer) {
  Image* dim = layer->AddComponent<Image>();
  dim->color = Color{0, 0, 0, 0};
  dim->raycastTarget = false;
}

std::unique_ptr<View> BuildCamera() {
  auto camera = std::make_unique<View>(std::string(GameManager::CAMERA_ROOT));
  camera->Rect().Stretch();
  View* projectView = AddLayer(camera.get(), std::string(GameManager::PROJECT_ROOT).c_str());
  Project* project = projectView->AddComponent<Project>();
  project->m_missionParent = AddLayer(projectView, "MissionParent");
  project->m_fixedParent = AddLayer(projectView, "FixedParent");
  View* windows = AddLayer(projectView, "WindowParent");
  AddDimmer(windows);
  project->m_windowParent = windows;
  View* overlays = AddLayer(projectView, "OverlayParent");
  AddDimmer(overlays);
  project->m_overlayParent = overlays;

  View* noTouch = AddLayer(projectView, "NoTouchMask");
  Image* catcher = noTouch->AddComponent<Image>();
  catcher->color = Color{0, 0, 0, 0};
  // Alpha 0 only makes the mask invisible; raycastTarget is what makes it take the touches.
  catcher->raycastTarget = true;
  noTouch->SetActive(false);
  project->m_noTouchMask = noTouch;

  View* transition = AddLayer(projectView, "Transition");
  Image* cover = transition->AddComponent<Image>();
  cover->color = Color{0, 0, 0, 0};
  cover->raycastTarget = true;
  transition->SetActive(false);
  project->m_transition = transition;
  return camera;
}

}  // namespace

void Project::Awake() {
  if (m_s && m_s.Get() != this) engine::Log::Warning("[Project.Awake] a second project replaces the first.");
  m_s = this;
}

void Project::OnDestroy() {
  // After a replacement m_s points to the newer project, and the end of the older one must not
  // clear it.
  if (m_s.Get() == this) m_s.Reset();
}

Image* Project::WindowDimmer() const {
  View* v = WindowParent();
  return v ? v->GetComponent<Image>() : nullptr;
}

Image* Project::OverlayDimmer() const {
  View* v = OverlayParent();
  return v ? v->GetComponent<Image>() : nullptr;
}

void Project::SetNoTouch(bool state) {
  if (View* v = m_noTouchMask.Get()) v->SetActive(state);
}

bool Project::NoTouch() const {
  View* v = m_noTouchMask.Get();
  return v && v->ActiveSelf();
}

void Project::SetTransition(bool state) {
  is_transition_over = false;
  // Stops a run still in progress, whose final callback would otherwise hide the cover and set the
  // flag in the middle of the new one.
  if (m_transitionAnim) m_transitionAnim->Kill(false);
  m_transitionAnim.reset();
  View* v = m_transition.Get();
  if (!v) return;
  v->SetActive(state);
  // After a hide the flag stays false, so a wait on GetTransitionOver goes on until something else
  // sets it.
  if (!state) return;
  Image* cover = v->GetComponent<Image>();
  if (!cover) return;
  cover->color.a = 0;
  m_transitionAnim = engine::Tweens::NewSequence();
  m_transitionAnim->SetTarget(static_cast<const engine::Object*>(this));
  m_transitionAnim->Append(engine::Tweens::Fade(cover, 1, TRANSITION_FADE_TIME));
  // Black is full at 0.4 s and gone at 0.8 s, when the callback runs.
  m_transitionAnim->Append(engine::Tweens::Fade(cover, 0, TRANSITION_FADE_TIME));
  // The end of the animation: hide the cover, report the transition over.
  m_transitionAnim->AppendCallback([this] {
    if (View* t = m_transition.Get()) t->SetActive(false);
    SetTransitionOver(true);
  });
}

void Project::RegisterLayout() { engine::Assets::RegisterLayout(kCameraLayout, BuildCamera); }

void Project::LoadProject(GameManager& root) {
  if (!s()) {
    View* camera = engine::Assets::Instantiate(kCameraLayout, root.GetView());
    View* projectView = camera ? camera->Find(GameManager::PROJECT_ROOT) : nullptr;
    if (!projectView || !projectView->GetComponent<Project>()) {
      engine::Log::Error("[GameManager.LoadProject] the layout Prefabs/Camera has no Project.");
      return;
    }
    // CheckScreen: fit the scaler to the screen's aspect ratio.
    engine::UIScaler& scaler = engine::UIScaler::Main();
    engine::Vec2 screen = scaler.ScreenSize();
    scaler.SetMatch(GameManager::CheckScreen(int(screen.x), int(screen.y), scaler.Match()));
    // Read after SetMatch, so that the size is taken with the new match in place.
    root.GetView()->Root()->Rect().sizeDelta = scaler.CanvasSize();
  }
  // Looked up afresh, since Awake of a project built above sets m_s. With no project, Canvas is
  // left as it was.
  if (Project* p = s()) root.Canvas = p->GetView();
}


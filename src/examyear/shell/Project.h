#pragma once
// Project: the top of the screen hierarchy, built by the layout
// "Prefabs/Camera" (a "Camera" view holding the "Project" view). Its
// children, in drawing order (later ones on top):
//   MissionParent   full screens (MissionDirector)
//   FixedParent     header, footer and floating bars (FixedDirector)
//   WindowParent    windows (WindowDirector); its own image is the window
//                   dimmer, drawn under the windows
//   OverlayParent   overlays (OverlayDirector); its own image is the overlay
//                   dimmer that screen navigation darkens, drawn over the
//                   windows and under the overlays
//   NoTouchMask     a transparent full-screen touch target: shown, it
//                   swallows every touch
//   Transition      the transition cover with its own animation
// The dimmers are black images whose alpha the directors fade; they catch no
// touches. The layers stretch over the canvas.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}
class GameManager;

class Project : public engine::Component {
 public:
  static constexpr float TRANSITION_FADE_TIME = 0.4f;

  // The one project; null before "Prefabs/Camera" is built and after it is gone.
  static Project* s() { return m_s.Get(); }

  engine::Handle<engine::View> m_missionParent;
  engine::Handle<engine::View> m_fixedParent;
  engine::Handle<engine::View> m_windowParent;
  engine::Handle<engine::View> m_overlayParent;
  engine::Handle<engine::View> m_noTouchMask;
  engine::Handle<engine::View> m_transition;
  bool is_transition_over = false;

  engine::View* MissionParent() const { return m_missionParent.Get(); }
  engine::View* FixedParent() const { return m_fixedParent.Get(); }
  engine::View* WindowParent() const { return m_windowParent.Get(); }
  engine::View* OverlayParent() const { return m_overlayParent.Get(); }
  // The dimming images of the window and overlay layers (null without a layer).
  engine::Image* WindowDimmer() const;
  engine::Image* OverlayDimmer() const;

  // Shows (true) or hides (false) the no-touch cover.
  void SetNoTouch(bool state);
  bool NoTouch() const;
  // Shows the transition cover and starts its animation (black fades in and
  // out again, 0.4 s each; then the cover hides itself and sets the
  // transition-over flag), or hides it at once. Either way the flag is cleared.
  void SetTransition(bool state);
  bool GetTransitionOver() const { return is_transition_over; }
  void SetTransitionOver(bool state) { is_transition_over = state; }

  // [SECTION] Start-up
  // Registers the layout "Prefabs/Camera".
  static void RegisterLayout();
  // The root's project step: when there is no project yet, builds
  // "Prefabs/Camera" under the root's view, fits the UI scaler to the
  // screen (GameManager::CheckScreen) and sets the root's Canvas to the
  // project's rectangle. With a project already there it only sets Canvas.
  static void LoadProject(GameManager& root);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<Project> m_s;
  engine::SequencePtr m_transitionAnim;
};

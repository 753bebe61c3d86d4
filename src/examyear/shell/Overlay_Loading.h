#pragma once
// Overlay_Loading: the loading indicator shown while a rewarded advert
// loads: a dimmed cover that swallows touches and a turning ring of dots.
// Open shows it, Close hides it at once.
#include "examyear/shell/OverlayBase.h"

class Overlay_Loading : public OverlayBase {
 public:
  static constexpr std::string_view TypeName = "Overlay_Loading";
  // The ring turns in steps of one dot (12 dots), twelve steps a second.
  static constexpr float STEP_DEGREES = 30;
  static constexpr float STEP_TIME = 1.0f / 12;

  engine::Handle<engine::View> ref_spinner;

  void Close() override;

  static void RegisterLayout();

 protected:
  void Update() override;

 private:
  float m_clock = 0;
};

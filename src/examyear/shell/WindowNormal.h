#pragma once
// WindowNormal: the standard animated window. It grows in from scale 1.5
// while fading in (0.5 s), and closes by fading out in 1/6 s while growing
// back towards 1.5; it hides itself when the fade-out ends. Init and every
// animated close leave the content transparent.
#include "examyear/shell/WindowBase.h"

class WindowNormal : public WindowBase {
 public:
  static constexpr float SCALE_SIZE = 1.5f;
  static constexpr float CLOSE_FADE_TIME = 1.0f / 6.0f;

  // The blank full-window background that catches taps outside the body.
  engine::Handle<engine::View> m_btnBlank;

  void Init() override;
  void Open() override;
  void Close() override;
};

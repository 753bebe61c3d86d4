#pragma once
// AnimEvents: placed on an animated element; its authored animation calls
// EndAnim or StopAnim at its key frames. A WaitObject made on it waits for
// the next EndAnim.
#include "engine/scene/Component.h"

class AnimEvents : public engine::Component {
 public:
  bool isEndAnim = false;

  bool GetAnimationOver() const { return isEndAnim; }
  // Animation event: the end was reached; hides the element.
  void EndAnim();
  // Animation event: hides the element and reports the project's
  // transition over.
  void StopAnim();
};

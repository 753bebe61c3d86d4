#pragma once
// Overlay_TopMid: a header overlay at the top centre showing one number.
// ChangeNum animates the number to a new value over 0.5 s, its digits
// scrambling until the end; the same number changes nothing.
#include <string>

#include "examyear/shell/OverlayHeader.h"

namespace engine {
class Label;
}

class Overlay_TopMid : public OverlayHeader {
 public:
  static constexpr std::string_view TypeName = "Overlay_TopMid";
  static constexpr float CHANGE_TIME = 0.5f;

  engine::Handle<engine::Label> ref_num;

  void ChangeNum(int num);

  void Init() override;

  static void RegisterLayout();

 private:
  engine::TweenPtr m_change;
};

#pragma once
// Window_ExamReady: the student before the exam (name and avatar). Its
// button closes it and starts the exam: the progress window opens, every
// sound stops and the clock ticks ("Clock").
#include "examyear/shell/WindowNormal.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

class Window_ExamReady : public WindowNormal {
 public:
  static constexpr std::string_view TypeName = "Window_ExamReady";

  engine::Handle<engine::Image> ref_profile;
  engine::Handle<engine::Label> ref_name;

  void Open() override;
  void ButtonClick();
  // Esc does nothing: the exam is the run's only way on.
  bool OnBack() override { return true; }

  static void RegisterLayout();
};

#pragma once
// Window_ExamProgress: the exam being written, a plain window shown and
// hidden at once. Its animation fills the answer bar over PROGRESS_TIME
// (the length of the clock's ticking) and, when the bar is full, calls
// OnAnimCallback_ExamProgress_Start: the exam end screen opens over the
// game screen, "Complete" plays and the music "End" starts.
#include "examyear/shell/WindowBase.h"

namespace engine {
class Image;
class View;
}  // namespace engine

class Window_ExamProgress : public WindowBase {
 public:
  static constexpr std::string_view TypeName = "Window_ExamProgress";
  static constexpr float PROGRESS_TIME = 2.4f;

  engine::Handle<engine::Image> ref_bar;
  engine::Handle<engine::View> ref_pencil;

  void Open() override;
  void Close() override;
  void OnAnimCallback_ExamProgress_Start();
  // Esc does nothing while the exam is being written.
  bool OnBack() override { return true; }

  static void RegisterLayout();
};

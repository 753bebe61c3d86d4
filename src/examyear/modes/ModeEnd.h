#pragma once
// ModeEnd: the mode of the run's last node. It deals no table; each refresh
// stops the music (the audio service's PlayMusic(false)), plays "End" and
// asks for the exam-ready window. Its button asks for that window again.
//
// The exam-ready window belongs to the exam end, a higher layer: it is
// opened by its registry name ("Window_ExamReady"), and each request is
// written to the debug log.
#include <functional>

#include "examyear/modes/ModeBase.h"

class ModeEnd : public ModeBase {
 public:
  static constexpr std::string_view TypeName = "ModeEnd";

  engine::Handle<engine::View> ref_content;

  void DealPiles() override {}
  void Refresh() override;
  void SetContentVisible(bool state);
  // The button: asks for the exam-ready window.
  void ButtonExam();

  static constexpr std::string_view EXAM_READY_WINDOW = "Window_ExamReady";

  static ModeEnd* Create(engine::View* parent);

 private:
  static void OpenExamReady();
};

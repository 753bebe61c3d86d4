#pragma once
// ModeEnd: the mode of the run's last node. It deals no table; each refresh
// stops the music (the audio service's PlayMusic(false)), plays "End" and
// asks for the exam-ready window. Its button asks for that window again.
//
// The exam-ready window belongs to the exam end; until a handler is set
// (ModeEnd::SetExamReadyHandler) the request is written to the debug log.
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

  // Opens Window_ExamReady; null restores the default (a log line).
  static void SetExamReadyHandler(std::function<void()> handler);

  static ModeEnd* Create(engine::View* parent);

 private:
  static void OpenExamReady();
};

/*
 * Shows the closing node, which has no cards: each refresh plays the end sound and asks for the
 * exam window, and a button can ask for it again. Refresh does not call the base's, so nothing is
 * dealt and no empty table ends the node. Create places the picture, the line of text and the
 * button in the areas that BuildFrame sets.
 */
#include "examyear/modes/ModeEnd.h"

#include "engine/log/Log.h"
#include "engine/scene/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/modes/ModeLayout.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

void ModeEnd::OpenExamReady() {
  engine::Log::Info("[ModeEnd.Refresh] Window_ExamReady is asked for.");
  // The exam end is a higher layer: its window is opened by name.
  WindowDirector::s()->Open(EXAM_READY_WINDOW);
}

void ModeEnd::Refresh() {
  UIAudioManager::s()->PlayMusic(false);
  UIAudioManager::PlaySound("End");
  OpenExamReady();
}

void ModeEnd::SetContentVisible(bool state) {
  if (engine::View* content = ref_content.Get()) content->SetActive(state);
}

void ModeEnd::ButtonExam() {
  // IsActive is also false before Init, while Status is null, so a click then opens nothing.
  if (IsActive()) OpenExamReady();
}

ModeEnd* ModeEnd::Create(engine::View* parent) {
  engine::View* v = parent->CreateChild(std::string(TypeName));
  ModeEnd* mode = v->AddComponent<ModeEnd>();
  mode->m_modeName = "end";
  // Zero slots give a frame without cards; it must come first, since its card and button areas are
  // the parents used below.
  ModeLayout::BuildFrame(parent, mode, std::string(TypeName), 0);

  // The exam hall: the exam picture on a paper panel, and the way in.
  engine::View* content = ShellKit::Place(mode->ref_cardArea.Get(), "Content", {0.5f, 0.5f}, {760, 900});
  ShellKit::AddSliced(content, "Textures/UI/panel", 64, 64, 64, 76);
  engine::View* picture = ShellKit::Place(content, "Picture", {0.5f, 1}, {420, 420}, {0, -90});
  ShellKit::AddImage(picture, "Textures/TimeNodes/exam_final")->preserveAspect = true;
  engine::View* line = ShellKit::Place(content, "Line", {0.5f, 0}, {660, 200}, {0, 120});
  engine::Label* text =
      ShellKit::AddLabel(line, "深呼吸，相信自己。", TypeScale::Body, Palette::InkSoft, engine::TextAlign::MiddleCenter);
  text->wrap = true;
  mode->ref_content = content;

  ShellKit::KitButton go = ShellKit::AddButton(mode->ref_buttonArea.Get(), "ButtonExam",
                                               ShellKit::ButtonStyle::Primary, {0.5f, 0.5f}, {460, 130}, {0, 0}, "");
  // The button is made with an empty caption; InitButtonText fills it through this handle during
  // Init, from the vocabulary entry named after the view.
  mode->ref_buttonText = go.label;
  go.button->onClick.Add(ShellKit::Call(mode, &ModeEnd::ButtonExam));
  return mode;
}

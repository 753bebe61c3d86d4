#pragma once
// Window_Piles: lists the buffs the run holds, one line per buff with its
// rule text (Prop_BuffItem). Opening empties the list; SetData fills it in
// list order. The lines share the list's height, so a long run's buffs all
// stay on the page (smaller lines, down to a readable minimum).
#include <string>
#include <vector>

#include "examyear/shell/WindowNormal.h"

namespace engine {
class RichLabel;
}

// One line of the pile window: a buff's rule text on one line.
class Prop_BuffItem : public engine::Component {
 public:
  engine::Handle<engine::RichLabel> ref_text;
  void SetData(const std::string& card_id);
  // The buff's rule text with its line breaks turned into spaces.
  static std::string LineText(const std::string& card_id);
  static Prop_BuffItem* Create(engine::View* parent);
};

// The caption of a buff card shown by itself.
class Prop__CardBuff : public engine::Component {
 public:
  engine::Handle<engine::RichLabel> ref_cardCaption;
  void SetData(const std::string& caption);
};

class Window_Piles : public WindowNormal {
 public:
  static constexpr std::string_view TypeName = "Window_Piles";
  static constexpr float LIST_HEIGHT = 1080;
  static constexpr float LINE_HEIGHT = 72;
  static constexpr float MIN_LINE_HEIGHT = 30;

  engine::Handle<engine::View> ref_buffsParent;
  engine::Handle<engine::View> ref_emptyText;

  void Open() override;
  void SetData(const std::vector<std::string>& buffList);
  void OnCloseWindow();
  // The lines listed now.
  std::vector<Prop_BuffItem*> Items() const;

  static void RegisterLayout();
};

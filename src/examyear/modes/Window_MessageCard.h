#pragma once
// Window_MessageCard: shows one card, turning it face up, with a button that
// dismisses the window and then runs the callback given for that (once: the
// callback is cleared when it fires). The title, text and the two lights
// around the card are decorations the window never changes.
#include <functional>
#include <string>

#include "examyear/run/CardModel.h"
#include "examyear/shell/WindowNormal.h"

namespace engine {
class Label;
}
class Prop_Card;

class Window_MessageCard : public WindowNormal {
 public:
  static constexpr std::string_view TypeName = "Window_MessageCard";
  static constexpr float CARD_SCALE = 1.4f;
  static constexpr float LATE_TURN = 1;

  engine::Handle<Prop_Card> ref_card;
  std::function<void()> m_callback;
  engine::Handle<engine::Label> ref_title;
  engine::Handle<engine::Label> ref_content;
  engine::Handle<engine::View> ref_outlineLight;
  engine::Handle<engine::View> ref_backLight;

  // Face down at once, shows the card, turns it face up over 0.2 s.
  Window_MessageCard* SetData(const CardModel& card_model);
  // Face down at once, shows the card, turns it face up 1 s later.
  Window_MessageCard* SetData(Enum_CardType card_type, const std::string& card_id);
  Window_MessageCard* SetCallback(std::function<void()> callback);
  // Runs and clears m_callback, then closes the window.
  void BtnReturn();
  bool OnBack() override {
    BtnReturn();
    return true;
  }
  void RefreshTexts(Enum_CardType) {}

  void Open() override;

  static void RegisterLayout();
};

#pragma once
// ModeRandom: three by three around a central pointer; the eight outer cards
// are face up (buffs on the edge middles, resources in the corners). A spin
// of the pointer chooses the card the player gets; a deal allows one spin.
// The paid action re-deals the table, which allows a spin again.
//
// - The highlight follows the pointer every frame while isRolling is set,
//   switching card at the midpoints between cards.
// - A deal (also the paid re-deal) stops a spin still running, without its
//   end, so a spin never resolves against a table dealt after it started.
// - A spin that stops on a slot the piles left empty gives the next card
//   clockwise instead (a table with no outer card at all ends its node).
#include <array>

#include "engine/tween/Tween.h"
#include "examyear/modes/ModeBase.h"

class ModeRandom : public ModeBase {
 public:
  static constexpr std::string_view TypeName = "ModeRandom";
  static constexpr int SLOTS = 9;
  static constexpr float INTRO_TIME = 0.5f;
  static constexpr float SPIN_TIME = 2.5f;

  engine::Handle<engine::View> ref_randomPointer;
  engine::Handle<engine::View> ref_cardLight;
  std::array<int, 9> card_angles{-315, 0, -45, -270, 0, -90, -225, -180, -135};
  std::array<int, 8> angle_to_card{1, 2, 5, 8, 7, 6, 3, 0};
  int current_direction = 1;
  bool isRolling = false;

  void DealPiles() override;
  void PickCard(int index) override;
  void ButtonRoll();
  void AdReroll();

  // The slot the pointer points at now (the highlight's rule).
  int PointedSlot() const;
  // The slot a spin drawing `a` from [0, table length - 1) stops on.
  static int SlotOfDraw(int a) { return a > 3 ? a + 1 : a; }

  static ModeRandom* Create(engine::View* parent);

 protected:
  void Update() override;

 private:
  void MoveLightTo(int slot);
  int FilledFrom(int slot) const;
  engine::TweenPtr m_spin;
};

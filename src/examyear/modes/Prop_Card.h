#pragma once
// Prop_Card: one card slot of a deal mode's table, and the card view of the
// card message window.
//
// The view (built by Prop_Card::Create at the card's native 300 x 420; scale
// it with localScale to show it smaller):
//   Prop_Card            the slot (this component)
//     CardBody           ref_cardBody: turns, moves and fades (OpacityGroup)
//       CardType         ref_cardType: four faces, exactly one shown
//                        (0 empty, 1 resource, 2 buff, 3 effect)
//       TestId           test_id: the card id, a development aid (hidden)
//       CardBack         ref_cardBack: the back face, drawn over the faces
//                        while the body is turned past 90 degrees
//     Raycast            ref_raycast: the touch catcher (a Button)
//
// - SetCard shows a card by kind: the resource's subject picture and name,
//   the buff's rule text or the effect's caption, formatted with inline
//   resource icons (GameMethod::CardTextFormat); an effect's first line is
//   its title, set apart above a rule. A record missing from its table is
//   logged and leaves the face without text or picture.
// - IsBack follows the body's rotation (CardSimulator below, re-evaluated
//   once per frame): a flip changes it half-way through the turn.
// - OnClick forwards to the owning mode (IModeCards) while it is active.
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"
#include "engine/tween/Tween.h"
#include "examyear/run/CardModel.h"
#include "examyear/ui/ChildrenHiding.h"

namespace engine {
class Image;
class Label;
class RichLabel;
}  // namespace engine

// The part of a deal mode that a card slot talks to (ModeBase implements it).
class IModeCards {
 public:
  virtual ~IModeCards() = default;
  virtual bool IsActive() = 0;
  virtual void OnPickCard(int index) = 0;
  virtual void Refresh() = 0;
};

// The card-turn state of a card body: isEffective (face shown) is
// re-evaluated once per frame from the body's rotation. With y and x the
// rotations about the vertical and horizontal axes, each taken as
// (angle + 360) mod 360, the back shows when either lies strictly between
// 90 and 270 degrees. It switches the back's picture on and off to match.
class CardSimulator : public engine::Component {
 public:
  bool isEffective = true;
  // The back's picture, shown while the card shows its back.
  engine::Handle<engine::View> ref_backPicture;

  // The rule, for any pair of angles.
  static bool FaceShown(engine::Vec3 eulerAngles);
  // Re-evaluates now (also done every frame).
  void Evaluate();

 protected:
  void Awake() override { Evaluate(); }
  void LateUpdate() override { Evaluate(); }
};

class Prop_Card : public engine::Component {
 public:
  static constexpr engine::Vec2 CARD_SIZE{300, 420};
  // Type sizes in card units: a buff's or effect's text, an effect's title
  // (bold, in its own colour, over a rule) and a subject's name.
  static constexpr float CAPTION_SIZE = 40;
  static constexpr float TITLE_SIZE = 40;
  static constexpr float NAME_SIZE = 40;
  // Set for slots that overlap others (ModeLayout::StackColumns): while the
  // slot is empty it catches no touch.
  bool passEmptyTouches = false;
  static constexpr float REVEAL_TIME = 0.2f;
  static constexpr float VANISH_TIME = 0.35f;
  static constexpr float VANISH_Y = 60;

  enum Face { FACE_EMPTY = 0, FACE_RES = 1, FACE_BUFF = 2, FACE_EFFECT = 3 };

  engine::Handle<engine::Label> test_id;
  engine::Handle<engine::View> ref_cardBack;
  engine::Handle<engine::View> ref_cardBody;
  engine::Handle<engine::View> ref_raycast;
  engine::Handle<ChildrenHiding> ref_cardType;
  engine::Handle<engine::Image> ref_picture;
  engine::Handle<engine::Label> ref_resName;
  engine::Handle<engine::RichLabel> ref_buffCaptionRich;
  // An effect's caption is its title (the first line) and its text (the
  // rest): ref_effectTitle shows the title, ref_effectCaptionRich the text.
  engine::Handle<engine::RichLabel> ref_effectTitle;
  engine::Handle<engine::RichLabel> ref_effectCaptionRich;
  engine::Handle<CardSimulator> m_simulator;

  IModeCards* mode = nullptr;
  int indexInTable = 0;
  std::string ID;

  // Builds a card view as the last child of parent and returns its Prop_Card.
  static Prop_Card* Create(engine::View* parent, std::string name = "Prop_Card");

  bool IsBack() const;
  // The face shown (0..3), -1 when none.
  int CurrentFace() const;

  void SetCard(const CardModel& card);
  // An effect's formatted caption split into its title (the text before the
  // first line break) and its text (the rest); a caption of one line has no
  // title and is all text.
  struct EffectText {
    std::string title;
    std::string text;
  };
  static EffectText SplitEffectCaption(const std::string& caption);

  // Turns the body to face up (state) or down, over 0.2 s the shortest way;
  // face down is 180 degrees about y when clockwise, -180 otherwise.
  void SetReveal(bool state, bool clockwise);
  // Stops the body's tweens and sets the same rotation at once.
  void SetRevealImmediately(bool state, bool clockwise);
  // The body rises by 60 and fades out over 0.35 s; then no touch is caught.
  void Vanish();
  // Touch catcher on, body back at (0, 0) and opaque.
  void ResetVanish();
  // Switches the touch catcher.
  void SetActive(bool active);
  // Switches the back face on (state true) or off.
  void HideBack(bool state);
  // The card's click: the owning mode picks it when that mode is active.
  void OnClick();

 private:
  void ShowFace(int index);
  static engine::Vec3 RevealAngles(bool state, bool clockwise);
  engine::TweenPtr m_turn;
};

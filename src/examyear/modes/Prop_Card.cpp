/*
 * Builds a card's view, fills it from a card model and animates its turning and vanishing. The
 * root stays in place and holds two layers: the body, which carries the faces and the back and is
 * what turns, rises and fades, and a touch catcher above it. SetCard picks one face and fills it
 * from the game data. CardSimulator derives from the body's angles whether the back covers that
 * face, and a touch goes through OnClick to the mode that owns the table.
 */
#include "examyear/modes/Prop_Card.h"

#include <cmath>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/OpacityGroup.h"
#include "engine/widgets/RichLabel.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/ui/Palette.h"
#include "examyear/run/GameData.h"
#include "examyear/data/DataRecords.h"
#include "examyear/run/GameMethod.h"

using engine::Color;
using engine::Image;
using engine::Label;
using engine::RichLabel;
using engine::TextAlign;
using engine::Tweens;
using engine::Vec2;
using engine::Vec3;
using engine::View;

namespace {

// A child placed by its top-left corner in the card's 300 x 420 picture
// space (y down, as the art is drawn).
View* PlaceInCard(View* parent, const char* name, float x, float y, float w, float h) {
  View* v = parent->CreateChild(name);
  v->Rect().anchorMin = v->Rect().anchorMax = {0, 1};
  v->Rect().pivot = {0, 1};
  v->Rect().sizeDelta = {w, h};
  // Anchored positions grow upwards while the art is measured downwards, so a part drawn at y 260
  // is placed at -260.
  v->Rect().anchoredPosition = {x, -y};
  return v;
}

View* StretchChild(View* parent, const char* name) {
  View* v = parent->CreateChild(name);
  v->Rect().Stretch();
  return v;
}

Image* AddPicture(View* v, const char* texture) {
  Image* img = v->AddComponent<Image>();
  img->sprite = engine::Assets::Sprite(texture);
  // Pictures ignore touches, so that the catcher laid over the card is the one to receive them.
  img->raycastTarget = false;
  return img;
}

// A card's text: sized to read at 26 px and more where a three-row table
// draws the card at 0.72 of its size.
RichLabel* AddCaption(View* v) {
  RichLabel* label = v->AddComponent<RichLabel>();
  label->fontSize = Prop_Card::CAPTION_SIZE;
  label->color = Palette::Ink;
  label->alignment = TextAlign::MiddleCenter;
  label->lineSpacing = 1.0f;
  label->defaultSpriteSet = "ResIconSpriteAsset";
  return label;
}

// Brings an angle into the range from 0 up to, but not including, 360, so that equal poses compare
// equal: -360 and 360 both give 0.
float Wrap360(float angle) {
  // Most cards lie flat or mid-turn: x in [360, 720) gives exactly x - 360,
  // what fmod gives, without the call.
  float x = angle + 360.0f;
  if (x >= 360.0f && x < 720.0f) return x - 360.0f;
  float a = std::fmod(x, 360.0f);
  // fmod keeps the sign of its input, so angles below -360 need one more turn: -400 gives x = -40,
  // fmod leaves -40, and the result is 320.
  return a < 0 ? a + 360.0f : a;
}

}  // namespace

// [SECTION] CardSimulator

bool CardSimulator::FaceShown(Vec3 e) {
  float y = Wrap360(e.y), x = Wrap360(e.x);
  // The back shows once either axis is more than a quarter turn away. The limits are strict, so a
  // card at exactly 90 or 270 still shows its face.
  bool back = (y > 90 && y < 270) || (x > 90 && x < 270);
  return !back;
}

void CardSimulator::Evaluate() {
  View* v = GetView();
  if (!v) return;
  // The component sits on the card's body, so these are the angles the turn animation changes. The
  // result is a snapshot that IsBack reads until the next evaluation.
  isEffective = FaceShown(v->Rect().localEulerAngles);
  if (View* back = ref_backPicture.Get()) back->SetActive(!isEffective);
}

// [SECTION] Building the view

Prop_Card* Prop_Card::Create(View* parent, std::string name) {
  View* root = parent->CreateChild(std::move(name));
  root->Rect().sizeDelta = CARD_SIZE;
  Prop_Card* card = root->AddComponent<Prop_Card>();

  View* body = StretchChild(root, "CardBody");
  // Vanish fades the whole body through this one group, and ResetVanish restores it.
  body->AddComponent<engine::OpacityGroup>();
  card->ref_cardBody = body;

  View* faces = StretchChild(body, "CardType");
  // ShowFace picks a face by number, so the faces below must be created in the order the FACE_
  // constants expect: empty, resource, buff, effect.
  card->ref_cardType = faces->AddComponent<ChildrenHiding>();

  View* empty = StretchChild(faces, "Empty");
  AddPicture(empty, "Textures/Cards/card_slot");

  View* res = StretchChild(faces, "Res");
  AddPicture(res, "Textures/Cards/card_res");
  card->ref_picture = AddPicture(PlaceInCard(res, "Picture", 34, 34, 232, 232), "Textures/Subjects/chinese");
  card->ref_picture->preserveAspect = true;
  Label* resName = PlaceInCard(res, "Name", 30, 260, 240, 58)->AddComponent<Label>();
  resName->fontSize = Prop_Card::NAME_SIZE;
  resName->bold = true;
  resName->color = Palette::InkSoft;
  resName->alignment = TextAlign::MiddleCenter;
  resName->wrap = false;
  card->ref_resName = resName;

  View* buff = StretchChild(faces, "Buff");
  AddPicture(buff, "Textures/Cards/card_buff");
  card->ref_buffCaptionRich = AddCaption(PlaceInCard(buff, "Caption", 30, 90, 240, 292));

  // An effect's title heads the ruled panel, bold and green over a rule;
  // its text is centred in the rest.
  View* effect = StretchChild(faces, "Effect");
  AddPicture(effect, "Textures/Cards/card_effect");
  RichLabel* title = AddCaption(PlaceInCard(effect, "Title", 30, 88, 240, 58));
  title->fontSize = Prop_Card::TITLE_SIZE;
  title->bold = true;
  title->color = Palette::EffectTitle;
  card->ref_effectTitle = title;
  Image* rule = PlaceInCard(effect, "Rule", 60, 147, 180, 3)->AddComponent<Image>();
  rule->color = Palette::Mint;
  rule->raycastTarget = false;
  card->ref_effectCaptionRich = AddCaption(PlaceInCard(effect, "Caption", 30, 152, 240, 232));

  // The id is a development aid: filled, but not shown.
  View* testId = PlaceInCard(body, "TestId", 20, 386, 260, 26);
  Label* id = testId->AddComponent<Label>();
  id->fontSize = 18;
  id->color = Palette::InkSoft;
  id->alignment = TextAlign::MiddleCenter;
  testId->SetActive(false);
  card->test_id = id;

  View* back = StretchChild(body, "CardBack");
  // The back is created after the faces so that it lies over them. Its picture is a separate
  // child: the simulator switches the picture, while HideBack switches the whole layer.
  card->ref_cardBack = back;
  View* backPicture = StretchChild(back, "Picture");
  AddPicture(backPicture, "Textures/Cards/card_back");
  CardSimulator* sim = body->AddComponent<CardSimulator>();
  sim->ref_backPicture = backPicture;
  // Evaluating at once gives a new card a correct back and IsBack before its first turn.
  sim->Evaluate();
  card->m_simulator = sim;

  // The touch catcher lies over the whole card.
  View* raycast = StretchChild(root, "Raycast");
  // The catcher is a child of the root, not of the body, so it neither turns nor rises with the
  // card. It needs an image, though a clear one, to be hit by touches.
  Image* catcher = raycast->AddComponent<Image>();
  catcher->color = Color::Clear();
  engine::Button* button = raycast->AddComponent<engine::Button>();
  button->targetGraphic = catcher;
  // The button keeps a handle, so a click that arrives after the card is gone does nothing.
  engine::Handle<Prop_Card> self = card;
  button->onClick.Add([self] {
    if (Prop_Card* c = self.Get()) c->OnClick();
  });
  card->ref_raycast = raycast;

  card->ShowFace(FACE_EMPTY);
  return card;
}

// [SECTION] State

bool Prop_Card::IsBack() const {
  const CardSimulator* sim = m_simulator.Get();
  // This reports what is visible, not what was asked for: during a turn the answer changes at the
  // quarter-turn point, not when SetReveal is called.
  return sim && !sim->isEffective;
}

int Prop_Card::CurrentFace() const {
  const ChildrenHiding* faces = ref_cardType.Get();
  // Returns -1 when the face holder is gone.
  return faces ? faces->idChild : -1;
}

void Prop_Card::ShowFace(int index) {
  if (ChildrenHiding* faces = ref_cardType.Get()) faces->SetChild(index);
}

void Prop_Card::SetCard(const CardModel& card) {
  if (Label* id = test_id.Get()) id->SetText(card.cardID());
  // The id is stored before the face is chosen, because the look-ups below use it as their key.
  ID = card.cardID();
  // A stacked slot left empty lets touches through to the card it overlaps.
  if (passEmptyTouches)
    if (View* r = ref_raycast.Get())
      if (Image* catcher = r->GetComponent<Image>()) catcher->raycastTarget = card.cardType() != Enum_CardType::NullCard;
  switch (card.cardType()) {
    case Enum_CardType::NullCard:
      ShowFace(FACE_EMPTY);
      break;
    case Enum_CardType::ResCard: {
      ShowFace(FACE_RES);
      const Data_Res* res = GameData::GetData<Data_Res>().Dict.find(ID);
      if (!res) {
        engine::Log::Error("[Prop_Card.SetCard] no resource " + ID + ".");
        break;
      }
      if (Image* picture = ref_picture.Get()) picture->sprite = engine::Assets::Sprite("Textures/" + res->picture);
      if (Label* name = ref_resName.Get()) name->SetText(res->name);
      break;
    }
    case Enum_CardType::BuffCard: {
      ShowFace(FACE_BUFF);
      const Data_Buff* buff = GameData::GetData<Data_Buff>().Dict.find(ID);
      // A buff's text takes two look-ups: its record names a rule, and the rule's entry holds the
      // text that the buff's values fill. A null vocab therefore covers both a missing buff and a
      // missing rule.
      const Data_Vocab* vocab = buff ? GameData::GetData<Data_Vocab>().Dict.find(buff->rule) : nullptr;
      if (!vocab) {
        engine::Log::Error("[Prop_Card.SetCard] no buff " + ID + " or no text for its rule.");
        if (RichLabel* l = ref_buffCaptionRich.Get()) l->SetText("");
        break;
      }
      if (RichLabel* l = ref_buffCaptionRich.Get())
        l->SetText(GameMethod::CardTextFormat(vocab->text, buff->res_a, buff->res_b, buff->res_c, buff->value_x,
                                              buff->value_y, buff->value_z));
      break;
    }
    case Enum_CardType::EffectCard: {
      ShowFace(FACE_EFFECT);
      const Data_Effect* effect = GameData::GetData<Data_Effect>().Dict.find(ID);
      // This starts empty, so an effect without a record blanks both title and text instead of
      // keeping those of the previous card.
      EffectText shown;
      if (!effect)
        engine::Log::Error("[Prop_Card.SetCard] no effect " + ID + ".");
      else
        shown = SplitEffectCaption(GameMethod::CardTextFormat(effect->caption, effect->res_a, effect->res_b,
                                                              effect->res_c, effect->value_x, effect->value_y,
                                                              effect->value_z));
      if (RichLabel* l = ref_effectTitle.Get()) {
        l->SetText(shown.title);
        l->GetView()->SetActive(!shown.title.empty());
      }
      if (RichLabel* l = ref_effectCaptionRich.Get()) l->SetText(shown.text);
      break;
    }
    default:
      break;
  }
}

// Splits at the first line break only: "A\nB\nC" gives title "A" and text "B\nC". With no break,
// or if the first one opens or ends the caption, there is no title and the whole caption is the
// text.
Prop_Card::EffectText Prop_Card::SplitEffectCaption(const std::string& caption) {
  const size_t brk = caption.find('\n');
  if (brk == std::string::npos || brk == 0 || brk + 1 == caption.size()) return {"", caption};
  return {caption.substr(0, brk), caption.substr(brk + 1)};
}

// [SECTION] Animations

Vec3 Prop_Card::RevealAngles(bool state, bool clockwise) {
  // The face rests at 0 and the back at half a turn. 180 and -180 are the same pose, and clockwise
  // only chooses the sign.
  return {0, state ? 0.0f : (clockwise ? 180.0f : -180.0f), 0};
}

void Prop_Card::SetReveal(bool state, bool clockwise) {
  View* body = ref_cardBody.Get();
  if (!body) return;
  // The earlier turn is stopped first, so that two tweens do not drive the same angles.
  if (m_turn) m_turn->Kill(false);
  const Vec3 target = RevealAngles(state, clockwise);
  // A card that turns snaps; a table turning at once snaps once. The card
  // that snapped is kept as well: a frame number alone matches a frame of an
  // earlier clock (the clock starts again with each app, as in tests).
  static uint64_t s_snapFrame = ~uint64_t(0);
  static engine::Handle<Prop_Card> s_snapper;
  // Wrapping both angles makes equal poses match: a body at 180 sent to -180 differs by 0 and
  // stays silent. Differences of up to 1 degree do not count as a turn.
  const bool turns = std::fabs(Wrap360(body->Rect().localEulerAngles.y) - Wrap360(target.y)) > 1.0f;
  // The sound is skipped only if a card has already snapped in this frame and that card still
  // exists.
  if (turns && !(s_snapFrame == engine::Time::FrameCount() && s_snapper.Get())) {
    s_snapFrame = engine::Time::FrameCount();
    s_snapper = this;
    UIAudioManager::PlaySound("FlipCard");
  }
  m_turn = Tweens::Rotate(body, target, REVEAL_TIME, engine::RotateMode::Fast);
}

void Prop_Card::SetRevealImmediately(bool state, bool clockwise) {
  View* body = ref_cardBody.Get();
  if (!body) return;
  // Any tween still running on the body would overwrite the angles set here, so all of the body's
  // tweens are dropped, not just the last turn.
  Tweens::Kill(body);
  m_turn.reset();
  body->Rect().localEulerAngles = RevealAngles(state, clockwise);
  // The angles jumped without a turn, so the back is brought into line right away and IsBack is
  // correct for the caller.
  if (CardSimulator* sim = m_simulator.Get()) sim->Evaluate();
}

void Prop_Card::Vanish() {
  View* body = ref_cardBody.Get();
  if (!body) return;
  engine::OpacityGroup* group = body->GetOrAddComponent<engine::OpacityGroup>();
  engine::Handle<Prop_Card> self = this;
  // Only the body rises, so the card's place in the table is kept. Touches are still caught until
  // the rise ends.
  Tweens::AnchorPosY(body, VANISH_Y, VANISH_TIME)->OnComplete([self] {
    if (Prop_Card* c = self.Get()) c->SetActive(false);
  });
  Tweens::Fade(group, 0, VANISH_TIME);
}

// Restores what Vanish changed, namely touches, position and opacity. The card's face and turn are
// left as they are.
void Prop_Card::ResetVanish() {
  SetActive(true);
  View* body = ref_cardBody.Get();
  if (!body) return;
  body->Rect().anchoredPosition = {0, 0};
  body->GetOrAddComponent<engine::OpacityGroup>()->alpha = 1;
}

// Switches the touch catcher only; the card's pictures stay as they are.
void Prop_Card::SetActive(bool active) {
  if (View* r = ref_raycast.Get()) r->SetActive(active);
}

void Prop_Card::HideBack(bool state) {
  // The flag is passed straight on as the layer's active state: true keeps the back available,
  // false hides it even when the card is turned over.
  if (View* b = ref_cardBack.Get()) b->SetActive(state);
}

void Prop_Card::OnClick() {
  // Clicks are ignored while no mode is set or the mode is not active. Otherwise the pick is
  // handled first, so the refresh shows its result.
  if (mode && mode->IsActive()) {
    mode->OnPickCard(indexInTable);
    mode->Refresh();
  }
}

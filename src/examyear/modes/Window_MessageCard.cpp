/*
 * Presents a single card that turns from its back to its face, and waits for the player to dismiss
 * it. The registered layout builds the frame, lights, card and button and stores their handles in
 * the window. One of the two SetData forms then fills the card and starts its turn, at once or
 * after a wait. The button and OnBack both end in BtnReturn, which runs the stored callback and
 * then closes the window.
 */
#include "examyear/modes/Window_MessageCard.h"

#include "engine/assets/Assets.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/data/GamePath.h"
#include "examyear/modes/Prop_Card.h"
#include "examyear/shell/WaitObject.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"
#include "examyear/shell/WindowDirector.h"

using engine::TextAlign;
using engine::Tweens;
using engine::Vec3;
using engine::View;

Window_MessageCard* Window_MessageCard::SetData(const CardModel& card_model) {
  Prop_Card* card = ref_card.Get();
  if (!card) return this;
  // Stops any turn still running and puts the card at 180 degrees, so the turn below starts from
  // the back even when the window is reused.
  card->SetRevealImmediately(false, true);
  card->SetReveal(true, true);
  // The face is filled in the same call that starts the turn, so it is ready before the card
  // passes 90 degrees and shows it.
  card->SetCard(card_model);
  return this;
}

Window_MessageCard* Window_MessageCard::SetData(Enum_CardType card_type, const std::string& card_id) {
  Prop_Card* card = ref_card.Get();
  if (!card) return this;
  card->SetRevealImmediately(false, true);
  card->SetCard(CardModel(card_id, card_type));
  engine::Handle<Prop_Card> h = card;
  // The back stays for 1 s and the turn takes 0.2 s, so the face is fully turned after about 1.2
  // s. The handle covers a card that is gone by then.
  WaitObject::ForTime(LATE_TURN, [h] {
    if (Prop_Card* c = h.Get()) c->SetReveal(true, true);
  }).StartOn(this);
  return this;
}

Window_MessageCard* Window_MessageCard::SetCallback(std::function<void()> callback) {
  m_callback = std::move(callback);
  return this;
}

void Window_MessageCard::BtnReturn() {
  // The callback is moved out and the member cleared before the call. It therefore cannot run
  // twice if it leads back here, and a new callback it sets through SetCallback is kept.
  std::function<void()> callback = std::move(m_callback);
  m_callback = nullptr;
  if (callback) callback();
  WindowDirector::s()->Close<Window_MessageCard>(false);
}

void Window_MessageCard::Open() {
  WindowNormal::Open();
  PlayOpenSound();
}

void Window_MessageCard::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    ShellKit::WindowFrame f = ShellKit::BuildWindowFrame(std::string(TypeName), {860, 1160});
    Window_MessageCard* w = f.root->AddComponent<Window_MessageCard>();
    w->m_btnBlank = f.blank;
    w->m_content = f.content;
    View* title = ShellKit::Place(f.panel, "Title", {0.5f, 1}, {760, 80}, {0, -56});
    w->ref_title =
        ShellKit::AddLabel(title, "抽中了一张卡", TypeScale::Title, Palette::Ink, TextAlign::MiddleCenter, true);

    // The card sits on a slowly turning glow inside a gold frame.
    const engine::Vec2 cardPos{0, 40};
    View* back = ShellKit::Place(f.panel, "BackLight", {0.5f, 0.5f}, {760, 760}, cardPos);
    ShellKit::AddImage(back, "Textures/UI/award_glow");
    // One round of 360 degrees in 12 s is 30 degrees per second. FastBeyond360 is needed because
    // the shortest way to -360 is no turn at all. Start and end look the same, so with linear
    // easing the restart shows no jump.
    Tweens::Rotate(back, Vec3{0, 0, -360}, 12, engine::RotateMode::FastBeyond360)
        ->SetEase(engine::Ease::Linear)
        ->SetLoops(-1, engine::LoopType::Restart);
    w->ref_backLight = back;
    View* outline = ShellKit::Place(f.panel, "OutlineLight", {0.5f, 0.5f},
                                    {320 * CARD_SCALE, 440 * CARD_SCALE}, cardPos);
    // The frame is 448 x 616 around a card drawn at 420 x 588, which leaves 14 on each side.
    ShellKit::AddImage(outline, "Textures/UI/roulette_highlight");
    w->ref_outlineLight = outline;
    View* holder = ShellKit::Place(f.panel, "Card", {0.5f, 0.5f}, Prop_Card::CARD_SIZE, cardPos);
    // The scale is set on the holder, so the card inside keeps its native 300 x 420 layout.
    holder->Rect().localScale = Vec3{CARD_SCALE, CARD_SCALE, 1};
    Prop_Card* card = Prop_Card::Create(holder, "Prop_Card");
    card->SetActive(false);  // a card to look at, not to pick
    w->ref_card = card;

    View* text = ShellKit::Place(f.panel, "Content", {0.5f, 0}, {740, 60}, {0, 214});
    w->ref_content = ShellKit::AddLabel(text, "收下它，继续前进", 38, Palette::InkSoft, TextAlign::MiddleCenter);
    ShellKit::KitButton ok = ShellKit::AddButton(f.panel, "ButtonOK", ShellKit::ButtonStyle::Primary, {0.5f, 0},
                                                 {420, 130}, {0, 64}, "收下");
    ok.button->onClick.Add(ShellKit::Call(w, &Window_MessageCard::BtnReturn));
    return std::move(f.root);
  });
}

/*
 * Shows the run's score as three flip digits, with a floating change, an attached-score pill and a
 * full-mark marker. Create builds the widgets, Init ties them to a run, and Refresh compares the
 * run's score with m_shownScore to decide what to animate. Each digit is compared with its own
 * label's text, so only digits that differ are flipped. Running sequences are kept in members so
 * that a newer change or an Init can stop them first.
 */
#include "examyear/modes/Panel_Score.h"

#include <charconv>
#include <string>

#include "engine/time/Deferred.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/run/GameStatus.h"
#include "examyear/modes/Prop_ScoreNumAnim.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::Label;
using engine::TextAlign;
using engine::Tweens;
using engine::View;

namespace {
constexpr engine::Color kDigitWell = engine::Color::FromRGB(0x27503F);
constexpr engine::Vec2 kDigitCell{88, 116};

// The integer a digit label shows (0 for anything else).
int32_t ShownNumber(const Label* label) {
  const std::string& t = label->Text();
  // from_chars leaves this untouched when the text does not start with a number, so the 0 stands.
  int32_t value = 0;
  std::from_chars(t.data(), t.data() + t.size(), value);
  return value;
}

Label* Digit(View* board, const char* name, float x) {
  View* well = ShellKit::Place(board, name, {0.5f, 0.5f}, kDigitCell, {x, 0});
  ShellKit::AddColor(well, kDigitWell, false);
  Label* digit = ShellKit::AddLabel(well, "0", 96, Palette::Paper, TextAlign::MiddleCenter, true);
  digit->wrap = false;
  return digit;
}
}  // namespace

Panel_Score* Panel_Score::Create(View* parent, engine::Vec2 anchor, engine::Vec2 position) {
  View* board = ShellKit::Place(parent, "Panel_Score", anchor, BOARD_SIZE, position);
  ShellKit::AddImage(board, "Textures/UI/score_panel");
  auto* panel = board->AddComponent<Panel_Score>();

  // The wells are 88 wide and 96 apart, which leaves a gap of 8 between them.
  panel->ref_totalScoreHundred = Digit(board, "Hundred", -160);
  panel->ref_totalScoreTen = Digit(board, "Ten", -64);
  panel->ref_totalScoreOne = Digit(board, "One", 32);

  View* caption = ShellKit::Place(board, "Caption", {0.5f, 0.5f}, {140, 50}, {170, 30});
  ShellKit::AddLabel(caption, "高考分", TypeScale::Label, Palette::Gold, TextAlign::MiddleCenter, true);

  // The attached score: a gold pill under the caption.
  View* bar = ShellKit::Place(board, "AttachBar", {0.5f, 0.5f}, {136, 54}, {170, -28});
  ShellKit::AddSliced(bar, "Textures/UI/button_primary", 60, 40, 60, 54)->color = Palette::Gold;
  View* barCaption = ShellKit::Place(bar, "Caption", {0, 0.5f}, {52, 40}, {10, 4});
  ShellKit::AddLabel(barCaption, "附加", 22, Palette::Ink, TextAlign::MiddleLeft, true)->wrap = false;
  View* barValue = ShellKit::Place(bar, "Value", {1, 0.5f}, {70, 40}, {-10, 4});
  Label* attached = ShellKit::AddLabel(barValue, "0", TypeScale::Small, Palette::Ink, TextAlign::MiddleRight, true);
  attached->wrap = false;
  panel->ref_attachBar = bar;
  panel->ref_attachedScore = attached;

  // The full-mark marker overlaps the board's lower right corner.
  View* max = ShellKit::Place(board, "MaxScore", {1, 0}, {112, 48}, {-14, -18});
  ShellKit::AddSliced(max, "Textures/UI/button_primary", 60, 40, 60, 54);
  View* maxText = ShellKit::Stretch(max, "Text");
  maxText->Rect().anchoredPosition = {0, 4};
  ShellKit::AddLabel(maxText, "满分", TypeScale::Small, Palette::White, TextAlign::MiddleCenter, true)->wrap = false;
  panel->ref_maxScore = max;

  // The change floats in at the board's right, outside it.
  View* inc = ShellKit::Place(board, "Increasing", {1, 0.5f}, {150, 70}, {150, 0});
  Label* incLabel = ShellKit::AddLabel(inc, "", 52, Palette::Gain, TextAlign::MiddleCenter, true);
  incLabel->wrap = false;
  incLabel->effect = Label::Effect::Outline;
  incLabel->effectColor = Palette::WithAlpha(Palette::Paper, 0.9f);
  incLabel->effectDistance = {3, -3};
  panel->ref_increasing = incLabel;
  // The resting place is stored before any animation moves the label; ShowIncreasing works out
  // both ends of its rise from it.
  panel->m_increasingAnchor = inc->Rect().anchoredPosition;
  return panel;
}

void Panel_Score::Awake() {
  if (Label* inc = ref_increasing.Get()) m_increasingAnchor = inc->GetView()->Rect().anchoredPosition;
}

void Panel_Score::Init(GameStatus& game_status) {
  Status = &game_status;
  // Starting from the run's present score keeps the first Refresh from floating the whole score in
  // as a change.
  m_shownScore = game_status.calScore;
  if (View* max = ref_maxScore.Get()) {
    // The pulse is stopped before the scale is reset, or it would go on changing the scale
    // afterwards.
    if (m_maxPulse) m_maxPulse->Kill();
    max->Rect().localScale = engine::Vec3{1, 1, 1};
    max->SetActive(false);
  }
  if (View* bar = ref_attachBar.Get()) bar->SetActive(false);
  if (Label* inc = ref_increasing.Get()) {
    if (m_increasingSeq) m_increasingSeq->Kill();
    inc->GetView()->SetActive(false);
  }
}

void Panel_Score::Refresh() {
  if (!Status) return;
  // The pill is only ever switched on here. If the attached score goes back to 0 it stays and
  // shows 0, until Init hides it.
  if (Status->attachedScore != 0)
    if (View* bar = ref_attachBar.Get()) bar->SetActive(true);
  if (Label* attached = ref_attachedScore.Get()) attached->SetText(std::to_string(Status->attachedScore));
  SetTotalScore();
}

void Panel_Score::SetTotalScore() {
  const int32_t next = Status->calScore;
  if (Status->isOverMax) {
    ShowMaxScore();
  } else {
    HideMaxScore();
  }
  // Needs the old m_shownScore, so it has to run before the next line overwrites it.
  ShowIncreasing(m_shownScore, next);
  m_shownScore = next;
  std::string digits = std::to_string(next);
  // Pads to three places, so 7 becomes "007" and 45 becomes "045". The lines below read exactly
  // three characters, which presumes a score from 0 to 999.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  AlterScore(ref_totalScoreHundred.Get(), digits[0] - '0');
  AlterScore(ref_totalScoreTen.Get(), digits[1] - '0');
  AlterScore(ref_totalScoreOne.Get(), digits[2] - '0');
}

void Panel_Score::ShowIncreasing(int32_t last_score, int32_t next_score) {
  if (last_score == next_score) return;
  Label* label = ref_increasing.Get();
  if (!label) return;
  // Widened before subtracting, so that two far-apart scores cannot overflow. Going from 480 to
  // 465 gives d = -15, shown as "-15".
  int64_t d = static_cast<int64_t>(next_score) - last_score;
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
  // GCC 12 at -O3 reports a false overlap (-Wrestrict) inside libstdc++'s "x" + std::string&& here.
  label->SetText(d > 0 ? "+" + std::to_string(d) : "-" + std::to_string(-d));
#pragma GCC diagnostic pop
  View* view = label->GetView();
  // A change that comes while the last one is still floating replaces it; two sequences would pull
  // the same label in different directions.
  if (m_increasingSeq) m_increasingSeq->Kill();
  view->Rect().anchoredPosition = {m_increasingAnchor.x, m_increasingAnchor.y - INCREASING_RISE};
  const engine::Color tone = ChangeColor(next_score > last_score);
  // Alpha 0 lets the label fade in from nothing; it is set before the view is activated, so the
  // text does not flash up at full strength.
  label->color = {tone.r, tone.g, tone.b, 0};
  view->SetActive(true);

  engine::Handle<View> hv = view;
  m_increasingSeq = Tweens::NewSequence();
  m_increasingSeq->SetTarget(static_cast<const engine::Object*>(view));
  m_increasingSeq->Append(Tweens::AnchorPos(view, m_increasingAnchor, INCREASING_IN));
  // Join runs the fade alongside the rise, while the appended steps wait their turn: hold, fade
  // out, then hide the view.
  m_increasingSeq->Join(Tweens::Fade(label, 1, INCREASING_IN));
  m_increasingSeq->AppendInterval(INCREASING_HOLD);
  m_increasingSeq->Append(Tweens::Fade(label, 0, INCREASING_OUT));
  m_increasingSeq->AppendCallback([hv] {
    if (View* v = hv.Get()) v->SetActive(false);
  });
}

void Panel_Score::AlterScore(Label* text_reference, int32_t target_num) {
  if (!text_reference) return;
  // Reads what the label shows, not the last score. From 399 to 400 all three digits flip and the
  // sound is requested three times; from 400 to 401 only the last one does.
  int32_t current = ShownNumber(text_reference);
  if (current == target_num) return;
  UIAudioManager::PlaySound("ChangeScore");
  // The flips run after a delay, when the label may be gone, so they hold a handle and look it up
  // again.
  engine::Handle<Label> target = text_reference;
  auto flip = [target, current, target_num] {
    if (Label* l = target.Get()) Prop_ScoreNumAnim::Create(l)->SetData(current, target_num, l);
  };
  engine::Deferred::After(this, FIRST_FLIP_DELAY, flip);
  // The same flip is played twice, from the same old digit to the same new one.
  engine::Deferred::After(this, SECOND_FLIP_DELAY, flip);
}

engine::Color Panel_Score::ChangeColor(bool gain) { return gain ? Palette::Gain : Palette::Loss; }

void Panel_Score::HideMaxScore() {
  View* max = ref_maxScore.Get();
  // The usual case, with the marker already hidden, ends here.
  if (!max || !max->ActiveSelf()) return;
  if (m_maxPulse) m_maxPulse->Kill();
  max->Rect().localScale = engine::Vec3{1, 1, 1};
  max->SetActive(false);
}

void Panel_Score::ShowMaxScore() {
  View* max = ref_maxScore.Get();
  if (!max) return;
  // Has to be read before SetActive(true), or the marker would always look present and never
  // pulse. Later refreshes at full mark find it active and leave it alone.
  const bool appears = !max->ActiveSelf();
  max->SetActive(true);
  if (!appears) return;
  // The marker pulses once as it appears.
  if (m_maxPulse) m_maxPulse->Kill();
  max->Rect().localScale = engine::Vec3{1, 1, 1};
  m_maxPulse = Tweens::NewSequence();
  m_maxPulse->SetTarget(static_cast<const engine::Object*>(max));
  // Grows to MAX_PULSE_SCALE and then returns to normal size, one after the other.
  m_maxPulse->Append(Tweens::Scale(max, MAX_PULSE_SCALE, MAX_PULSE_TIME));
  m_maxPulse->Append(Tweens::Scale(max, 1.0f, MAX_PULSE_TIME));
}

/*
 * Builds the whole video as a view tree and then runs it on two tracks. Tweens started by PlayLoop
 * move the clip and restart it after each deal, while Update counts the time down, changes the
 * tips and calls Finish once at zero. The flags m_ended and m_closed decide which reports go out:
 * Close reports a skip only if Finish has not run. The listener is dropped on closing, detaching
 * or destruction, so each use checks it first.
 */
#include "examyear/services/StandInAdVideo.h"

#include <algorithm>
#include <cmath>

#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/OpacityGroup.h"
#include "examyear/ui/Palette.h"
#include "examyear/services/RewardAdInteractionListener.h"

using engine::Color;
using engine::Ease;
using engine::Image;
using engine::Label;
using engine::TextAlign;
using engine::Tweens;
using engine::Vec2;
using engine::Vec3;
using engine::View;

namespace {

constexpr const char* TIPS[] = {
    "每天进步一点点，高考就多一分",
    "错题本，是最懂你的老师",
    "劳逸结合，睡好觉才能考好试",
    "选对卡牌，让每一份努力都算数",
    "十二个月，一场属于你的高考",
};
constexpr size_t TIP_COUNT = sizeof(TIPS) / sizeof(TIPS[0]);
constexpr float TIP_SECONDS = 3;

// One dealt card: its face, the subject shown on it and where it lands.
struct DealtCard {
  // The x is the landing place relative to the middle of the Cards view, and the angle is the
  // final turn about z in degrees. Build reads the two pictures, PlayLoop the two numbers.
  const char* face;
  const char* subject;
  float x;
  float angle;
};
constexpr DealtCard CARDS[] = {
    {"Textures/Cards/card_res", "Textures/Subjects/math", -330, 8},
    {"Textures/Cards/card_res", "Textures/Subjects/chinese", 0, 0},
    {"Textures/Cards/card_res", "Textures/Subjects/english", 330, -8},
};
constexpr float CARD_Y = -60;

View* Child(View* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position = {0, 0}) {
  View* v = parent->CreateChild(name);
  v->Rect().Place(anchor, size, position);
  return v;
}

// Pictures take no touches; the backdrop below them does, so decoration never blocks a button.
Image* Picture(View* view, const char* path, Color color = Color::White()) {
  Image* image = view->AddComponent<Image>();
  image->sprite = engine::Assets::Sprite(path);
  image->color = color;
  image->raycastTarget = false;
  return image;
}

Label* Text(View* view, std::string_view text, float size, Color color, TextAlign align, bool bold = false) {
  Label* label = view->AddComponent<Label>();
  label->SetText(text);
  label->fontSize = size;
  label->color = color;
  label->alignment = align;
  label->bold = bold;
  label->wrap = false;
  return label;
}

// The network's dark translucent pill behind its own labels.
void Pill(View* view) {
  Image* pill = Picture(view, "Textures/UI/toast", Color{1, 1, 1, 0.75f});
  pill->type = engine::ImageType::Sliced;
  pill->border = {56, 50, 56, 56};
}

}  // namespace

StandInAdVideo* StandInAdVideo::Build(View* top, float duration, std::shared_ptr<RewardAdInteractionListener> listener,
                                      AdRewardInfo reward) {
  // Created last under top, so it is drawn over the children already there.
  View* root = top->CreateChild("StandInAdVideo");
  root->Rect().Stretch();
  // The video covers and swallows every touch below it.
  Image* backdrop = root->AddComponent<Image>();
  backdrop->color = Palette::Ink;
  backdrop->raycastTarget = true;
  StandInAdVideo* video = root->AddComponent<StandInAdVideo>();
  video->duration = duration;
  // Set here because the countdown label built below already reads it; the member's own default
  // would show 15 for any duration.
  video->m_remaining = duration;
  video->m_listener = std::move(listener);
  video->m_reward = std::move(reward);

  // [SECTION] The clip
  View* stage = root->CreateChild("Stage");
  stage->Rect().Stretch();
  video->ref_stage = stage;
  View* bg = stage->CreateChild("Background");
  bg->Rect().Stretch();
  Picture(bg, "Textures/Backgrounds/game");
  View* shade = stage->CreateChild("Shade");
  shade->Rect().Stretch();
  shade->AddComponent<Image>()->color = Palette::WithAlpha(Palette::Ink, 0.35f);
  shade->GetComponent<Image>()->raycastTarget = false;

  View* glow = Child(stage, "Glow", {0.5f, 0.5f}, {760, 760}, {0, 520});
  Picture(glow, "Textures/UI/award_glow", Color{1, 1, 1, 0.8f});
  View* logo = Child(stage, "Logo", {0.5f, 0.5f}, {420, 420}, {0, 520});
  Picture(logo, "Textures/UI/logo");
  View* title = Child(stage, "Title", {0.5f, 0.5f}, {1000, 90}, {0, 250});
  Label* titleText = Text(title, "高考这一年", 76, Palette::Paper, TextAlign::MiddleCenter, true);
  titleText->effect = Label::Effect::Shadow;
  titleText->effectColor = Color{0, 0, 0, 0.45f};
  titleText->effectDistance = {4, -4};

  View* cards = Child(stage, "Cards", {0.5f, 0.5f}, {1080, 600}, {0, CARD_Y});
  // The cards are made in table order because PlayLoop pairs cards->Child(i) with CARDS[i]. They
  // get no position here; each deal sets its own start. PlayLoop also finds "Subject", "Logo",
  // "Glow" and "Cards" by these names.
  for (size_t i = 0; i < std::size(CARDS); ++i) {
    View* card = Child(cards, ("Card" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {300, 420});
    Picture(card, CARDS[i].face);
    View* subject = Child(card, "Subject", {0.5f, 0.5f}, {240, 240}, {0, 60});
    Picture(subject, CARDS[i].subject);
  }

  View* tipPanel = Child(stage, "Tip", {0.5f, 0.5f}, {880, 120}, {0, -440});
  Image* toast = Picture(tipPanel, "Textures/UI/toast");
  toast->type = engine::ImageType::Sliced;
  toast->border = {56, 50, 56, 56};
  // Lets ShowTip fade the panel and its text together through one alpha.
  tipPanel->AddComponent<engine::OpacityGroup>();
  View* tipText = Child(tipPanel, "Text", {0.5f, 0.5f}, {820, 100});
  // The first tip is placed here, so m_tip starts at 0 and the first change shows tip 1.
  video->ref_tip = Text(tipText, TIPS[0], 44, Color::White(), TextAlign::MiddleCenter);

  // [SECTION] The network's frame: tag, countdown, close, progress, call to action
  View* tag = Child(root, "AdTag", {0, 1}, {150, 72}, {40, -56});
  Pill(tag);
  Text(Child(tag, "Text", {0.5f, 0.5f}, {150, 72}), "广告", 36, Color::White(), TextAlign::MiddleCenter);

  View* countdown = Child(root, "Countdown", {1, 1}, {460, 96}, {-160, -44});
  Pill(countdown);
  View* countdownText = Child(countdown, "Text", {0.5f, 0.5f}, {440, 96});
  video->ref_countdown = Text(countdownText, video->CountdownText(), 36, Color::White(), TextAlign::MiddleCenter);

  View* close = Child(root, "Close", {1, 1}, {96, 96}, {-40, -44});
  Image* closeImage = close->AddComponent<Image>();
  closeImage->sprite = engine::Assets::Sprite("Textures/UI/button_close");
  engine::Button* closeButton = close->AddComponent<engine::Button>();
  closeButton->targetGraphic = closeImage;
  closeButton->onClick.Add([video] { video->Close(); });
  video->ref_close = close;

  View* bar = Child(root, "Progress", {0.5f, 0}, {1000, 16}, {0, 300});
  bar->AddComponent<Image>()->color = Palette::WithAlpha(Palette::Mist, 0.5f);
  bar->GetComponent<Image>()->raycastTarget = false;
  View* fill = bar->CreateChild("Fill");
  fill->Rect().Stretch();
  Image* fillImage = fill->AddComponent<Image>();
  fillImage->color = Palette::Gold;
  fillImage->type = engine::ImageType::Filled;
  fillImage->fillMethod = engine::FillMethod::Horizontal;
  fillImage->fillAmount = 0;
  fillImage->raycastTarget = false;
  video->ref_progress = fillImage;

  View* more = Child(root, "More", {0.5f, 0}, {600, 150}, {0, 110});
  Image* moreImage = more->AddComponent<Image>();
  moreImage->sprite = engine::Assets::Sprite("Textures/UI/button_ad");
  moreImage->type = engine::ImageType::Sliced;
  moreImage->border = {120, 40, 60, 54};
  engine::Button* moreButton = more->AddComponent<engine::Button>();
  moreButton->targetGraphic = moreImage;
  moreButton->onClick.Add([video] {
    // The listener is gone after Detach or Close, and a tap then does nothing.
    if (video->m_listener) video->m_listener->OnAdVideoBarClick();
  });
  Text(Child(more, "Text", {0.5f, 0.5f}, {400, 150}, {50, 0}), "了解更多", 52, Color::White(), TextAlign::MiddleCenter,
       true);
  video->ref_more = more;
  return video;
}

std::string StandInAdVideo::CountdownText() const {
  if (m_ended) return "奖励已获得";
  // Rounded up, so 14.2 seconds left reads 15 and zero appears only at the end. The small
  // subtraction absorbs float error: 14.00005 reads 14, not 15.
  int seconds = std::max(0, int(std::ceil(m_remaining - 1e-4f)));
  return std::to_string(seconds) + " 秒后可获得奖励";
}

void StandInAdVideo::Start() { PlayLoop(); }

void StandInAdVideo::PlayLoop() {
  View* stage = ref_stage.Get();
  if (!stage) return;
  View* logo = stage->Find("Logo");
  View* glow = stage->Find("Glow");
  View* cards = stage->Find("Cards");
  if (!logo || !glow || !cards) return;

  // The glow turns and the logo breathes for as long as the video lives.
  if (!Tweens::IsTweening(glow)) {
    Tweens::Rotate(glow, {0, 0, -360}, 12, engine::RotateMode::FastBeyond360)->SetEase(Ease::Linear)->SetLoops(-1);
    Tweens::Scale(logo, 1.06f, 1.2f)->SetEase(Ease::InOutSine)->SetLoops(-1, engine::LoopType::Yoyo);
  }

  // One deal: the cards fly up from below, fan out on the desk, the subjects
  // pop in, then the cards sweep away; the next deal follows.
  auto deal = Tweens::NewSequence();
  for (size_t i = 0; i < std::size(CARDS); ++i) {
    View* card = cards->Child(i);
    View* subject = card->Find("Subject");
    // Every deal starts from a full reset, since the last one left the cards above the screen,
    // turned and with their subjects at full size.
    card->Rect().anchoredPosition = {0, -1400};
    card->Rect().localEulerAngles = {0, 0, 0};
    card->Rect().localScale = {1, 1, 1};
    subject->Rect().localScale = {0, 0, 1};
    // Cards start 0.15 s apart: at 0, 0.15 and 0.3 s, each flying for 0.6 s. The subjects wait
    // until 0.9 s, when the last card has landed.
    float at = 0.15f * float(i);
    deal->Insert(at, Tweens::AnchorPos(card, {CARDS[i].x, 0}, 0.6f)->SetEase(Ease::OutCubic));
    deal->Insert(at, Tweens::Rotate(card, {0, 0, CARDS[i].angle}, 0.6f)->SetEase(Ease::OutBack));
    deal->Insert(0.9f + 0.2f * float(i), Tweens::Scale(subject, 1.0f, 0.35f)->SetEase(Ease::OutBack));
    deal->Insert(2.2f + 0.1f * float(i), Tweens::PunchScale(card, {0.08f, 0.08f, 0}, 0.4f, 6, 1));
    // The outer cards leave sideways as well: 330 * 2.6 gives x 858, while the middle card goes
    // straight up.
    deal->Insert(3.6f + 0.1f * float(i), Tweens::AnchorPos(card, {CARDS[i].x * 2.6f, 1500}, 0.5f)->SetEase(Ease::InBack));
  }
  // The last card starts leaving at 3.8 s and takes 0.5 s, so with this pause one deal lasts 4.6
  // s.
  deal->AppendInterval(0.3f);
  deal->AppendCallback([this] { PlayLoop(); });
  deal->SetTarget(stage);
}

void StandInAdVideo::ShowTip(size_t index) {
  Label* tip = ref_tip.Get();
  if (!tip) return;
  engine::OpacityGroup* group = tip->GetView()->Parent()->GetComponent<engine::OpacityGroup>();
  // The index grows without limit and wraps here: with five tips, index 5 shows the first again.
  tip->SetText(TIPS[index % TIP_COUNT]);
  if (group) {
    group->alpha = 0;
    Tweens::Fade(group, 1.0f, 0.4f);
  }
}

void StandInAdVideo::Update() {
  // A closed video may still get an update before its view is gone; it must not count down or
  // report any more.
  if (m_closed) return;
  engine::App::RequestFrame();  // the progress bar and the countdown move
  float dt = engine::Time::DeltaTime();
  if (!m_ended) {
    m_remaining = std::max(0.0f, m_remaining - dt);
    // With 15 s in all and 12 left the bar is at 0.2. A duration of zero or less skips the
    // division and shows a full bar.
    if (Image* progress = ref_progress.Get()) progress->fillAmount = duration > 0 ? 1 - m_remaining / duration : 1;
    m_tipClock += dt;
    if (m_tipClock >= TIP_SECONDS) {
      m_tipClock = 0;
      ShowTip(++m_tip);
    }
    // Runs after the tip change, so when both fall in one frame the closing text wins. The m_ended
    // check above keeps it to a single call.
    if (m_remaining <= 0) Finish();
  }
  if (Label* countdown = ref_countdown.Get()) {
    // Compared first, so the label is set only when the shown second or the ending text changes,
    // not on every frame.
    std::string text = CountdownText();
    if (countdown->Text() != text) countdown->SetText(text);
  }
}

void StandInAdVideo::Finish() {
  // Set before the reports, so a Close made from inside one counts as watched to the end and
  // reports no skip.
  m_ended = true;
  if (Label* tip = ref_tip.Get()) tip->SetText("奖励已到账，点击右上角关闭");
  if (m_listener) {
    auto listener = m_listener;  // a report may close the video
    listener->OnVideoComplete();
    listener->OnRewardVerify(true);
    listener->OnRewardVerify(true, m_reward);
  }
}

void StandInAdVideo::Close() {
  if (m_closed) return;
  // Set before the reports, so a listener that closes the video again from inside one returns at
  // once instead of reporting twice.
  m_closed = true;
  if (m_listener) {
    auto listener = std::move(m_listener);
    if (!m_ended) listener->OnSkippedVideo();
    listener->OnAdClose();
  }
  View::Destroy(GetView());
}

// Destroying the view without Close releases the listener with no skip or close report.
void StandInAdVideo::OnDestroy() { m_listener.reset(); }

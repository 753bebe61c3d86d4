/*
 * Fills a root view with a background, a heading and five captioned panels, and records the effect
 * components in one list per kind. Each block works out its grid with Column and the shared sizes,
 * makes a view per cell and adds the widget before the effect that acts on it. The lists tie
 * building to running: SetEffectsPaused walks them to switch components on and off.
 */
#include "examyear/debug/EffectGallery.h"

#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/scene/View.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/ui/CircleText.h"
#include "examyear/ui/HotAirMaterial.h"
#include "examyear/ui/ImageDistort.h"
#include "examyear/ui/ImageDistortData.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/PlayKeyframeImage.h"
#include "examyear/ui/Rotate.h"
#include "examyear/ui/UIHotAir.h"

using namespace engine;

namespace {

// Design units: a panel starts at 30 and is 1020 wide, which leaves 30 on the right of a 1080
// screen. kContentTop is measured from the panel's top and clears the caption, which ends at 22 +
// 60 = 82.
constexpr float kPanelX = 30, kPanelW = 1020, kContentTop = 84, kCell = 140, kGap = 24;

// A child anchored at the top left, its pivot there, y measured downwards.
View* TopLeft(View* parent, const std::string& name, Vec2 size, Vec2 fromTopLeft) {
  View* v = parent->CreateChild(name);
  v->Rect().anchorMin = v->Rect().anchorMax = {0, 1};
  v->Rect().pivot = {0, 1};
  v->Rect().sizeDelta = size;
  v->Rect().anchoredPosition = {fromTopLeft.x, -fromTopLeft.y};
  return v;
}

// The same with the pivot at the centre (for spinning pictures).
View* Centred(View* parent, const std::string& name, Vec2 size, Vec2 centreFromTopLeft) {
  // The offset is stored relative to the pivot, so moving the pivot makes the same numbers name
  // the view's centre instead of its corner.
  View* v = TopLeft(parent, name, size, centreFromTopLeft);
  v->Rect().pivot = {0.5f, 0.5f};
  return v;
}

Image* Picture(View* v, const std::string& path) {
  Image* img = v->AddComponent<Image>();
  img->sprite = Assets::Sprite(path);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

// A panel of the gallery with its caption; returns the panel's view.
View* Section(View* root, const char* name, const char* caption, float top, float height) {
  // Tops and heights are set by hand in the calls: 120 + 400, 535 + 384, 935 + 284, 1235 + 244 and
  // 1495 + 404, ending at 1899 of 1920. A taller panel means moving the ones below it.
  View* panel = TopLeft(root, name, {kPanelW, height}, {kPanelX, top});
  Image* bg = panel->AddComponent<Image>();
  bg->sprite = Assets::Sprite("Textures/UI/panel");
  bg->type = ImageType::Sliced;
  bg->border = {64, 76, 64, 64};
  bg->raycastTarget = false;
  if (!bg->sprite) bg->color = Palette::Paper;
  View* title = TopLeft(panel, "Caption", {kPanelW - 96, 60}, {48, 22});
  Label* label = title->AddComponent<Label>(caption);
  label->fontSize = 40;
  label->bold = true;
  label->color = Palette::Ink;
  label->alignment = TextAlign::MiddleLeft;
  return panel;
}

// x of column c of n cells of width w spread over the panel's inner width.
float Column(int c, int n, float w) {
  // The first cell starts 48 from the left edge and the last ends 48 from the right. Six cells of
  // 140: inner is 924, the gap (924 - 840) / 5 = 16.8, so column 1 starts at 48 + 156.8 = 204.8. A
  // single cell gets a gap of 0, which avoids dividing by n - 1 = 0.
  const float inner = kPanelW - 2 * 48;
  const float gap = n > 1 ? (inner - float(n) * w) / float(n - 1) : 0;
  return 48 + float(c) * (w + gap);
}

// Pictures are numbered from 0. One that is not found is left out, so the result can be shorter
// than count, or empty, and later frames move up.
std::vector<SpritePtr> Frames(const std::string& folder, const std::string& stem, int count) {
  std::vector<SpritePtr> frames;
  for (int k = 0; k < count; ++k) {
    std::string path = folder;
    path += "/";
    path += stem;
    path += std::to_string(k);
    if (SpritePtr s = Assets::Sprite(path)) frames.push_back(std::move(s));
  }
  return frames;
}

}  // namespace

EffectGallery* EffectGallery::Build(View* parent) { return Populate(parent->CreateChild("EffectGallery")); }

EffectGallery* EffectGallery::Populate(View* root) {
  if (!Materials::Has(HotAirMaterial::kName)) HotAirMaterial::Register();
  root->Rect().Stretch();
  // The component is added before the panels because the blocks below push their handles into its
  // lists.
  EffectGallery* gallery = root->AddComponent<EffectGallery>();

  View* bg = root->CreateChild("Background");
  bg->Rect().Stretch();
  Image* bgImage = bg->AddComponent<Image>();
  bgImage->sprite = Assets::Sprite("Textures/Backgrounds/start");
  bgImage->raycastTarget = false;
  if (!bgImage->sprite) bgImage->color = Palette::Paper;

  View* heading = TopLeft(root, "Heading", {1080, 96}, {0, 18});
  Label* headingLabel = heading->AddComponent<Label>("效果陈列");
  headingLabel->fontSize = 64;
  headingLabel->bold = true;
  headingLabel->color = Palette::Ink;
  headingLabel->alignment = TextAlign::MiddleCenter;

  // Wobbling images: emblems on the default grid, a few with a finer or
  // coarser grid and a stronger pull so the range shows.
  {
    View* panel = Section(root, "Distort", "图片扭动  ImageDistort", 120, 400);
    const char* pictures[12] = {"Subjects/chinese", "Subjects/math",      "Subjects/english",  "Subjects/physics",
                                "Subjects/chemistry", "Subjects/biology", "Subjects/politics", "Subjects/history",
                                "Subjects/geography", "Profiles/profile_01", "Exam/seal",      "Profiles/profile_02"};
    for (int k = 0; k < 12; ++k) {
      // Cells fill row by row: k = 8 lands in row 1, column 2.
      const int row = k / 6, col = k % 6;
      View* v = TopLeft(panel, "Distort" + std::to_string(k), {kCell, kCell},
                        {Column(col, 6, kCell), kContentTop + float(row) * (kCell + 16)});
      Picture(v, std::string("Textures/") + pictures[k])->preserveAspect = false;
      ImageDistortData* data = v->AddComponent<ImageDistortData>();
      // The settings cycle with different lengths, so neighbours differ: k = 7 gets strength 6 + 2
      // * 3 = 12, frequency 90 + 30 * 2 = 150 and, as 7 % 3 is 1, a grid of 10 by 10.
      data->m_strength = 6 + 2.0f * float(k % 4);
      data->m_frequency = 90 + 30 * (k % 5);
      if (k % 3 == 1) data->m_horizon = data->m_vertical = 10;
      // The data component is added and filled first, so its values are in place when ImageDistort
      // joins the view.
      gallery->distorts.emplace_back(v->AddComponent<ImageDistort>());
    }
  }

  // Frame animations: rising suns (8 pictures) and star banners (11).
  {
    View* panel = Section(root, "Keyframes", "帧动画  PlayKeyframeImage", 535, 384);
    // Looked up once per kind; the six animations of a kind are given the same list.
    const auto suns = Frames("Textures/Effects/Sunrise", "sunrise_", 8);
    const auto stars = Frames("Textures/ui_school_rankStar", "ui_school_rankStar_", 11);
    struct Play {
      float fps;
      bool loop, reverse;
    };
    // Suns (k 0 to 5) and stars (6 to 11) run through the same six settings by k % 6; the fourth
    // plays once, the third and sixth run backward.
    const Play plays[6] = {{5, true, false}, {10, true, false}, {5, true, true},
                           {8, false, false}, {3, true, false}, {12, true, true}};
    for (int k = 0; k < 12; ++k) {
      const bool sun = k < 6;
      const Play& p = plays[k % 6];
      View* v;
      if (sun) {
        v = TopLeft(panel, "Sun" + std::to_string(k), {kCell, kCell}, {Column(k, 6, kCell), kContentTop});
      } else {
        // Integer division gives the row: i = 4 is column 1, row 1, with its top at 84 + 140 + 20
        // + 70 = 314.
        const int i = k - 6;
        v = TopLeft(panel, "Stars" + std::to_string(i), {300, 54},
                    {Column(i % 3, 3, 300), kContentTop + kCell + 20 + float(i / 3) * 70});
      }
      const auto& frames = sun ? suns : stars;
      Image* image = v->AddComponent<Image>();
      image->preserveAspect = true;
      image->raycastTarget = false;
      PlayKeyframeImage* anim = v->AddComponent<PlayKeyframeImage>();
      anim->SpriteFrames = frames;
      anim->FPS = p.fps;
      anim->Loop = p.loop;
      // The backward animations are not left to AutoPlay; PlayReverse starts them below.
      anim->AutoPlay = !p.reverse;
      if (p.reverse && !frames.empty()) {
        // Backward play begins at the last frame, so SpriteFrames has to be set before this. An
        // empty list is skipped, as its last index would be -1.
        anim->m_curFrame = anim->FrameCount() - 1;
        anim->PlayReverse();
      }
      // Shows the current picture at once instead of waiting for the animation's first step.
      if (!frames.empty()) image->sprite = frames[size_t(anim->m_curFrame)];
      gallery->animations.emplace_back(anim);
    }
  }

  // Bent labels: arches of several radii and a bowl (a negative radius).
  {
    View* panel = Section(root, "Circle", "弧形文字  CircleText", 935, 284);
    const char* texts[6] = {"金榜题名", "天天向上", "高考加油 必胜", "前程似锦", "笔下生花", "学而不厌"};
    const int radii[6] = {180, 300, 600, 240, -260, 140};
    const Color colours[6] = {Palette::Sunrise, Palette::Ink, Palette::Sky, Palette::Mint, Palette::Coral, Palette::InkSoft};
    for (int k = 0; k < 6; ++k) {
      // Column gives a left edge while Centred wants a centre, hence the 150, half of the label's
      // width: column 1 is 48 + 312 + 150 = 510, the middle of the panel.
      const int row = k / 3, col = k % 3;
      // Centred: the glyph at the pivot keeps its place, the rest bend about it.
      View* v = Centred(panel, "Bend" + std::to_string(k), {300, 80},
                        {Column(col, 3, 300) + 150, kContentTop + 30 + float(row) * 96});
      Label* label = v->AddComponent<Label>(texts[k]);
      label->fontSize = 44;
      label->bold = true;
      label->color = colours[k];
      label->alignment = TextAlign::MiddleCenter;
      // Keeps the text on one line even when it is wider than its 300 box.
      label->wrap = false;
      CircleText* bend = v->AddComponent<CircleText>();
      bend->radius = radii[k];
      gallery->bends.emplace_back(bend);
    }
  }

  // Spinning pictures, each starting at its own angle.
  {
    View* panel = Section(root, "Spin", "旋转  Rotate", 1235, 244);
    const char* pictures[6] = {"Cards/card_back", "Exam/seal", "Subjects/math", "UI/award_glow", "Profiles/profile_03",
                               "TimeNodes/exam_final"};
    for (int k = 0; k < 6; ++k) {
      View* v = Centred(panel, "Spin" + std::to_string(k), {kCell, kCell},
                        {Column(k, 6, kCell) + kCell / 2, kContentTop + kCell / 2});
      Picture(v, std::string("Textures/") + pictures[k]);
      // Angles run from 0 to 150 in steps of 30, so the fourth picture starts at 90 degrees,
      // edge-on.
      v->Rect().localEulerAngles = {0, float(k) * 30, 0};
      gallery->spins.emplace_back(v->AddComponent<Rotate>());
    }
  }

  // Heat haze over two pictures.
  {
    View* panel = Section(root, "HotAir", "热浪  UIHotAir", 1495, 404);
    const char* pictures[2] = {"Demo/demo_picture", "Exam/exam_paper"};
    for (int k = 0; k < 2; ++k) {
      View* v = TopLeft(panel, "HotAir" + std::to_string(k), {420, 300}, {Column(k, 2, 420), kContentTop});
      Picture(v, std::string("Textures/") + pictures[k]);
      gallery->hazes.emplace_back(v->AddComponent<UIHotAir>());
    }
  }
  return gallery;
}

void EffectGallery::SetEffectsPaused(bool paused) {
  // Each handle is tested because its component may be gone since the build. The bent labels have
  // no loop here and keep their shape either way.
  for (auto& d : distorts)
    if (d) d->SetEnabled(!paused);
  for (auto& a : animations)
    if (a) a->SetEnabled(!paused);
  for (auto& s : spins)
    if (s) s->SetEnabled(!paused);
  for (auto& h : hazes)
    if (h) h->SetEnabled(!paused);
}

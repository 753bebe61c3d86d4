/*
 * Builds and fills one tappable line of the school list. Create makes the views with empty texts,
 * SetData writes a school's row into them, and a tap opens the certificate window with the run
 * state and the school's name. The line does not keep the row it was given: the name label is the
 * only record of which school it stands for. Whoever creates a line must also set m_status,
 * because Create leaves it null.
 */
#include "examyear/exam/Prop_SchoolItem.h"

#include "engine/scene/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/RichLabel.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/exam/Window_Graduate.h"
#include "examyear/run/GameData.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/ui/ButtonInteractive.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::TextAlign;
using engine::View;

std::shared_ptr<engine::Sprite> Prop_SchoolItem::LoadRankStar(int star) {
  return ResourceManager::LoadTex("ui_school_rankStar/ui_school_rankStar_" + std::to_string(star));
}

std::string Prop_SchoolItem::AddVocab(const std::string& vocab) {
  return "<sprite=\"" + std::string(LABEL_SPRITE_SET) + "\" name=\"Label_" + vocab + "\">";
}

std::string Prop_SchoolItem::Vocabs(const UnivCfg_Univ& u) {
  std::string out;
  // The order of these checks is the order on screen. A university with the 211 and 985 flags gets
  // Label_211, then Label_985; a school with no flag set and is_univ false gets Label_Coll alone;
  // a university without flags gets an empty string.
  if (u.is_c9) out += AddVocab("C9");
  if (u.is_211) out += AddVocab("211");
  if (u.is_985) out += AddVocab("985");
  if (u.is_dfc) out += AddVocab("DFC");
  if (u.is_opos) out += AddVocab("OPOS");
  if (u.is_priv) out += AddVocab("Priv");
  if (!u.is_univ) out += AddVocab("Coll");
  return out;
}

void Prop_SchoolItem::SetData(const UnivCfg_Univ& univ) {
  if (engine::Image* star = ref_rankStartImage.Get()) {
    star->sprite = LoadRankStar(univ.star);
    star->SetNativeSize();
  }
  // The grade's name comes from the first rank row with the same star value. If no row matches,
  // the label keeps the text it had.
  if (engine::Label* rank = ref_rankName.Get())
    for (auto& [id, r] : GameData::GetData<Data_Rank>().Dict)
      if (r.star == univ.star) {
        rank->SetText(r.name);
        break;
      }
  if (engine::Label* l = ref_schoolName.Get()) l->SetText(univ.name);
  if (engine::Label* l = ref_schoolRegion.Get()) l->SetText(univ.province);
  if (engine::RichLabel* l = ref_vocabs.Get()) l->SetText(Vocabs(univ));
}

void Prop_SchoolItem::OnClick() {
  engine::Label* name = ref_schoolName.Get();
  // The name is read back from the label, so SetData must write it there unchanged: anything added
  // for display would reach the certificate too.
  std::string univName = name ? name->Text() : "";
  // Without a run state a tap does nothing, and no window is opened.
  if (!m_status) return;
  if (Window_Graduate* w = WindowDirector::s()->Open<Window_Graduate>()) {
    // The window gets the run state first, then the name that is to be filled in with it.
    w->Start(*m_status);
    w->SetData(univName);
  }
}

Prop_SchoolItem* Prop_SchoolItem::Create(View* parent) {
  View* v = ShellKit::Place(parent, "Prop_SchoolItem", {0.5f, 1}, SIZE);
  Prop_SchoolItem* item = v->AddComponent<Prop_SchoolItem>();
  engine::Image* bg = ShellKit::AddImage(v, "Textures/Exam/school_item");
  bg->raycastTarget = true;
  item->ref_bg = bg;
  ButtonInteractive* button = v->AddComponent<ButtonInteractive>();
  button->scaleSize = 1.02f;
  button->targetGraphic = bg;
  // The button covers the whole line, and the star and label pictures ignore taps so that they do
  // not block it.
  button->onClick.Add(ShellKit::Call(item, &Prop_SchoolItem::OnClick));

  View* name = ShellKit::Place(v, "SchoolName", {0, 1}, {700, 70}, {64, -22});
  engine::Label* nameLabel = ShellKit::AddLabel(name, "", TypeScale::Figure, Palette::Ink, TextAlign::MiddleLeft, true);
  nameLabel->wrap = false;
  item->ref_schoolName = nameLabel;
  View* region = ShellKit::Place(v, "SchoolRegion", {1, 1}, {200, 70}, {-44, -22});
  item->ref_schoolRegion = ShellKit::AddLabel(region, "", TypeScale::Hint, Palette::InkSoft, TextAlign::MiddleRight);
  View* vocabs = ShellKit::Place(v, "Vocabs", {0, 1}, {860, 56}, {64, -94});
  engine::RichLabel* vocabLabel = vocabs->AddComponent<engine::RichLabel>();
  vocabLabel->fontSize = 40;
  vocabLabel->spriteScale = 1.15f;
  vocabLabel->color = Palette::Ink;
  vocabLabel->alignment = TextAlign::MiddleLeft;
  vocabLabel->defaultSpriteSet = LABEL_SPRITE_SET;
  vocabLabel->wrap = false;
  vocabLabel->raycastTarget = false;
  item->ref_vocabs = vocabLabel;
  View* stars = ShellKit::Place(v, "RankStar", {0, 0}, {400, 72}, {56, 22});
  // The reduction is a scale and not a smaller rect, because SetNativeSize in SetData resets the
  // rect but leaves the scale. A picture of 400 x 72 is shown at 300 x 54.
  stars->Rect().localScale = {0.75f, 0.75f, 1};
  engine::Image* starImage = stars->AddComponent<engine::Image>();
  starImage->raycastTarget = false;
  item->ref_rankStartImage = starImage;
  View* rank = ShellKit::Place(v, "RankName", {1, 0}, {400, 70}, {-44, 12});
  item->ref_rankName = ShellKit::AddLabel(rank, "", 36, Palette::Sunrise, TextAlign::MiddleRight, true);
  return item;
}

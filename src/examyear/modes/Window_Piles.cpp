/*
 * Lists buff cards as one line of rule text each, in a window that shows a placeholder text when
 * there are none. Open clears the lines of the previous showing and turns the placeholder on;
 * SetData then creates a line per id, sized to the length of the list, and settles whether the
 * placeholder stays. Each line gets its wording by looking up the buff record and the rule text
 * that record names.
 */
#include "examyear/modes/Window_Piles.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/scene/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/RichLabel.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/run/GameData.h"
#include "examyear/data/GamePath.h"
#include "examyear/run/GameMethod.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::View;

// [SECTION] Lines

std::string Prop_BuffItem::LineText(const std::string& card_id) {
  const Data_Buff& buff = GameData::GetData<Data_Buff>(card_id);
  // The buff record holds the key of its wording and the resources and values to put into it, so
  // two lookups are needed for one line.
  const Data_Vocab& vocab = GameData::GetData<Data_Vocab>(buff.rule);
  std::string text = GameMethod::CardTextFormat(vocab.text, buff.res_a, buff.res_b, buff.res_c, buff.value_x,
                                                buff.value_y, buff.value_z);
  // A line has a single row, so breaks in the rule text become spaces: "A\nB" reads "A B".
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

void Prop_BuffItem::SetData(const std::string& card_id) {
  if (engine::RichLabel* label = ref_text.Get()) label->SetText(LineText(card_id));
}

Prop_BuffItem* Prop_BuffItem::Create(View* parent) {
  View* v = parent->CreateChild("Prop_BuffItem");
  // The line spans the parent's width from its top edge: with the anchors at both sides, a
  // sizeDelta.x of 0 means full width. The pivot at the top lets SetData place lines by their
  // distance from the top.
  v->Rect().anchorMin = {0, 1};
  v->Rect().anchorMax = {1, 1};
  v->Rect().pivot = {0.5f, 1};
  v->Rect().sizeDelta = {0, Window_Piles::LINE_HEIGHT};
  Prop_BuffItem* item = v->AddComponent<Prop_BuffItem>();
  engine::RichLabel* label = ShellKit::Stretch(v, "Text")->AddComponent<engine::RichLabel>();
  label->fontSize = TypeScale::Label;
  label->color = Palette::Ink;
  label->alignment = engine::TextAlign::MiddleLeft;
  label->defaultSpriteSet = "ResIconSpriteAsset";
  label->wrap = false;
  item->ref_text = label;
  return item;
}

void Prop__CardBuff::SetData(const std::string& caption) {
  if (engine::RichLabel* label = ref_cardCaption.Get()) label->SetText(caption);
}

// [SECTION] Window

void Window_Piles::Open() {
  WindowNormal::Open();
  PlayOpenSound();
  // SetData only adds lines, so the old ones have to go here.
  if (View* list = ref_buffsParent.Get())
    for (auto& child : list->Children()) View::Destroy(child.get());
  if (View* empty = ref_emptyText.Get()) empty->SetActive(true);
}

// Adds lines from the top down without removing earlier ones, so Open must come first. Ids are not
// checked for duplicates: an id given twice gets two lines.
void Window_Piles::SetData(const std::vector<std::string>& buffList) {
  std::string line = "[Window_Piles.SetData] ";
  for (auto& id : buffList) line += id + ", ";
  engine::Log::Info(line);
  View* list = ref_buffsParent.Get();
  if (!list) return;
  // The lines share LIST_HEIGHT evenly, but none is higher than LINE_HEIGHT or lower than
  // MIN_LINE_HEIGHT. The max with 1 avoids a division by zero for an empty list.
  float height = std::clamp(LIST_HEIGHT / std::max<size_t>(buffList.size(), 1), MIN_LINE_HEIGHT, LINE_HEIGHT);
  float y = 0;
  for (auto& id : buffList) {
    Prop_BuffItem* item = Prop_BuffItem::Create(list);
    item->GetView()->Rect().sizeDelta.y = height;
    item->GetView()->Rect().anchoredPosition = {0, -y};
    // The text shrinks with its line: a height of 50 allows a size of 31, and TypeScale::Label
    // stays the upper limit.
    if (engine::RichLabel* label = item->ref_text.Get()) label->fontSize = std::min(TypeScale::Label, height * 0.62f);
    item->SetData(id);
    y += height;
  }
  if (View* empty = ref_emptyText.Get()) empty->SetActive(buffList.empty());
}

void Window_Piles::OnCloseWindow() { WindowDirector::s()->Close<Window_Piles>(false); }

// Destroyed lines can remain among the children for a while, so those with a pending destroy are
// skipped; otherwise lines cleared by Open would be returned with the new ones. The pointers
// belong to the views and last only as long as the lines do.
std::vector<Prop_BuffItem*> Window_Piles::Items() const {
  std::vector<Prop_BuffItem*> out;
  if (View* list = ref_buffsParent.Get())
    for (auto& child : list->Children())
      if (!child->IsDestroyPending())
        if (auto* item = child->GetComponent<Prop_BuffItem>()) out.push_back(item);
  return out;
}

void Window_Piles::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    ShellKit::WindowFrame f = ShellKit::BuildWindowFrame(std::string(TypeName), {900, 1360});
    Window_Piles* w = f.root->AddComponent<Window_Piles>();
    w->m_btnBlank = f.blank;
    w->m_content = f.content;
    View* title = ShellKit::Place(f.panel, "Title", {0.5f, 1}, {760, 80}, {0, -56});
    ShellKit::AddLabel(title, "手中的加分卡", TypeScale::Title, Palette::Ink, engine::TextAlign::MiddleCenter, true);
    View* list = ShellKit::Place(f.panel, "BuffsParent", {0.5f, 1}, {780, LIST_HEIGHT}, {0, -160});
    // Open, SetData and Items all reach the lines through this handle, so the list must hold
    // nothing but lines: Open destroys every child it finds.
    w->ref_buffsParent = list;
    View* empty = ShellKit::Place(f.panel, "Empty", {0.5f, 0.5f}, {700, 80});
    ShellKit::AddLabel(empty, "还没有加分卡", TypeScale::Body, Palette::Slate, engine::TextAlign::MiddleCenter);
    w->ref_emptyText = empty;
    ShellKit::KitButton close = ShellKit::AddIconButton(f.panel, "ButtonClose", "Textures/UI/button_close",
                                                        {1, 1}, {96, 96}, {-28, -28});
    close.button->onClick.Add(ShellKit::Call(w, &Window_Piles::OnCloseWindow));
    // The root is a member of the local frame, which a plain return would not move, so the move is
    // written out.
    return std::move(f.root);
  });
}

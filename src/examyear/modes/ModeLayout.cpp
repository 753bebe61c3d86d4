/*
 * Builds the view tree that a deal mode's table is drawn in and binds its parts to the ModeBase
 * fields. BuildFrame runs first: it creates the title, card cells, button area and cover, and the
 * other functions read the handles it stored. StackColumns then only moves the cells' anchors, and
 * SlotCell finds a cell by going from a card to its parent.
 */
#include "examyear/modes/ModeLayout.h"

#include <algorithm>

#include "engine/scene/View.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/OpacityGroup.h"
#include "examyear/run/GameData.h"
#include "examyear/modes/CardCellFit.h"
#include "examyear/modes/ModeBase.h"
#include "examyear/modes/Prop_Card.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::Vec2;
using engine::View;

namespace ModeLayout {

// The mode must already sit on a view, because that view becomes the root; m_modeName must be set
// too, as the title is looked up by it.
View* BuildFrame(View* parent, ModeBase* mode, const std::string& viewName, int slots) {
  View* root = mode->GetView();
  root->SetName(viewName);
  root->Rect().Stretch();
  root->AddComponent<engine::OpacityGroup>()->alpha = 0;

  View* title = ShellKit::Place(root, "Title", {0.5f, 1}, {1000, TITLE_HEIGHT}, {0, 0});
  engine::Label* caption =
      ShellKit::AddLabel(title, "", TypeScale::Caption, Palette::InkSoft, engine::TextAlign::MiddleCenter);
  caption->wrap = false;
  // A mode name with no Data_Mode record leaves the title blank.
  if (const Data_Mode* data = GameData::GetData<Data_Mode>().Dict.find(mode->m_modeName))
    caption->SetText(data->name + "  ·  " + data->caption);

  View* area = root->CreateChild("CardArea");
  area->Rect().Stretch();
  area->Rect().sizeDelta = {-CARD_AREA_INSET, -(BUTTON_AREA_HEIGHT + TITLE_HEIGHT)};
  // The height loses 124 + 56 = 180, and moving the centre up by (124 - 56) / 2 = 34 leaves 124
  // free at the bottom and 56 at the top.
  area->Rect().anchoredPosition = {0, (BUTTON_AREA_HEIGHT - TITLE_HEIGHT) / 2};
  mode->ref_cardArea = area;
  // Rounds up, so 4 slots take 2 rows and 9 take 3.
  int rows = (slots + 2) / 3;
  for (int i = 0; i < slots; ++i) {
    int r = i / 3, c = i % 3;
    View* cell = area->CreateChild("Slot_" + std::to_string(i));
    // Anchors count up from the bottom while rows count down from the top. With 9 slots, slot 5 is
    // row 1, column 2, and spans x 2/3 to 1 and y 1/3 to 2/3.
    cell->Rect().anchorMin = {c / 3.0f, 1.0f - (r + 1) / float(rows)};
    cell->Rect().anchorMax = {(c + 1) / 3.0f, 1.0f - r / float(rows)};
    cell->Rect().sizeDelta = {0, 0};
    cell->AddComponent<CardCellFit>();
    mode->ref_propCards.push_back(Prop_Card::Create(cell, "Prop_Card"));
  }

  View* buttons = ShellKit::Place(root, "ButtonArea", {0.5f, 0}, {1080, BUTTON_AREA_HEIGHT}, {0, 0});
  mode->ref_buttonArea = buttons;

  // Created last, so it lies over the title, cards and buttons alike.
  View* cover = ShellKit::Stretch(root, "ModeCover");
  ShellKit::AddColor(cover, engine::Color::Clear(), true);
  mode->ref_modeCover = cover;
  return root;
}

void StackColumns(ModeBase* mode) {
  View* area = mode->ref_cardArea.Get();
  if (!area) return;
  const int slots = static_cast<int>(mode->ref_propCards.size());
  const int rows = (slots + 2) / 3;
  // A single row has nothing to overlap, and rows - 1 would make the step below divide by zero.
  if (rows < 2) return;
  // The card area's size in the mode panel's design (1000 x 1090).
  const Vec2 size{1000 - CARD_AREA_INSET, 1090 - BUTTON_AREA_HEIGHT - TITLE_HEIGHT};
  const float cardHeight = size.x / 3 * (Prop_Card::CARD_SIZE.y / Prop_Card::CARD_SIZE.x);
  // As a fraction of the area's height, capped at 1 so that a card is never taller than the area.
  const float cell = std::min(cardHeight, size.y) / size.y;
  // Spreads what one cell leaves free over the rows. With 3 rows and a cell of 0.5 the step is
  // 0.25: the tops lie at 1, 0.75 and 0.5, and the last row ends exactly at 0.
  const float step = (1.0f - cell) / float(rows - 1);
  for (int i = 0; i < slots; ++i) {
    View* slot = SlotCell(mode, i);
    if (!slot) continue;
    const int r = i / 3;
    slot->Rect().anchorMax.y = 1.0f - step * float(r);
    slot->Rect().anchorMin.y = slot->Rect().anchorMax.y - cell;
    Prop_Card* card = mode->PropCard(i);
    // The cells overlap from here on, so an empty slot can lie over a card of the row above and
    // must let its touches through.
    if (card) card->passEmptyTouches = true;
    if (card)
      if (ChildrenHiding* faces = card->ref_cardType.Get())
        if (!faces->GetView()->Children().empty())
          if (auto* outline = faces->GetView()->Children()[0]->GetComponent<engine::Image>()) outline->color.a = 0;
  }
}

View* SlotCell(ModeBase* mode, int index) {
  Prop_Card* card = mode->PropCard(index);
  return card ? card->GetView()->Parent() : nullptr;
}

ShellKit::KitButton AddAdButton(ModeBase* mode, Vec2 anchor, Vec2 position) {
  ShellKit::KitButton b =
      ShellKit::AddButton(mode->ref_buttonArea.Get(), "ButtonAd", ShellKit::ButtonStyle::Ad, anchor, {400, 112},
                          position, "");
  mode->ref_buttonText = b.label;
  return b;
}

}  // namespace ModeLayout

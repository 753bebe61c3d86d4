#pragma once
// The shared layout of the deal-mode views: the view stretched over the mode
// panel, its title (mode name and rule line), the card area with a grid of
// card slots in rows of three, the button area along the bottom and the
// cover laid over the view while it is not the current mode.
//
//   <ModeName>         the mode view (ModeBase), stretched over Panel_Mode
//     Title            the mode's name and its rule line, from Data_Mode
//     CardArea         ref_cardArea: Slot_0 ... Slot_n, each a grid cell
//       Slot_i         a cell holding one Prop_Card, scaled to fit the cell
//     ButtonArea       ref_buttonArea: the mode's buttons
//     ModeCover        ref_modeCover: a transparent touch catcher
#include <string>

#include "engine/math/Math.h"
#include "examyear/shell/ShellKit.h"

class ModeBase;

namespace ModeLayout {
inline constexpr float TITLE_HEIGHT = 56;
inline constexpr float BUTTON_AREA_HEIGHT = 124;
// The card area is this much narrower than the mode panel, so that a row of
// three full-size cards (the Blind table) stays on the page of the screen's
// background.
inline constexpr float CARD_AREA_INSET = 120;

// Builds the common frame of a mode view under `parent`, named `viewName`,
// with `slots` card slots in rows of three, and binds the ModeBase fields
// (cover, areas, cards). Returns the mode view.
engine::View* BuildFrame(engine::View* parent, ModeBase* mode, const std::string& viewName, int slots);
// Lays the rows of three as overlapping columns: every cell as tall as a
// card drawn at the width of its column, each row lower than the last by an
// equal step, so the bottom card of a column shows whole and the ones above
// it show their tops (later rows are drawn over earlier ones). An empty slot
// draws no outline there, which would lie over the card above it.
void StackColumns(ModeBase* mode);
// The cell of slot `index` (its place in the grid).
engine::View* SlotCell(ModeBase* mode, int index);
// The ad button of a mode, its label bound as ref_buttonText.
ShellKit::KitButton AddAdButton(ModeBase* mode, engine::Vec2 anchor, engine::Vec2 position);
}  // namespace ModeLayout

/*
 * Fills a window with a grid of avatar cells, one for each record of the avatar table.
 * RegisterLayout builds the empty frame and supplies the container and the cell template; Open
 * needs both and otherwise shows no list. The cells handle their own taps and write to m_status,
 * so the opener has to set that pointer before a pick can take effect.
 */
#include "examyear/screens/Window_Profiles.h"

#include "engine/assets/Assets.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/data/GamePath.h"
#include "examyear/run/GameData.h"
#include "examyear/screens/Prop_Profile.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::View;

void Window_Profiles::Open() {
  WindowNormal::Open();
  if (View* parent = ref_profileParent.Get(); parent && prop_prof) {
    for (const auto& child : parent->Children()) View::Destroy(child.get());
    int index = 0;
    for (const auto& [id, profile] : GameData::GetData<Data_Profile>().Dict) {
      Prop_Profile* item = prop_prof(parent);
      const int col = index % COLUMNS, row = index / COLUMNS;
      // Create centres a cell in its parent; the grid counts from the top centre instead, so the
      // anchors and the pivot are replaced before the offset is set.
      item->GetView()->Rect().anchorMin = item->GetView()->Rect().anchorMax = {0.5f, 1};
      item->GetView()->Rect().pivot = {0.5f, 1};
      // The columns are centred on x = 0: for four columns x is -327, -109, 109 or 327. Index 5 is
      // column 1, row 1, and lands at (-109, -300).
      item->GetView()->Rect().anchoredPosition = {(col - (COLUMNS - 1) / 2.0f) * CELL.x, -row * CELL.y};
      item->SetData(profile);
      ++index;
    }
  }
  UIAudioManager::PlaySound("OpenWindow");
}

void Window_Profiles::BtnReturn() { WindowDirector::s()->Close<Window_Profiles>(false); }

void Window_Profiles::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    ShellKit::WindowFrame f = ShellKit::BuildWindowFrame(std::string(TypeName), {960, 900});
    auto* w = f.root->AddComponent<Window_Profiles>();
    w->m_btnBlank = f.blank;
    w->m_content = f.content;
    w->prop_prof = &Prop_Profile::Create;
    ShellKit::AddLabel(ShellKit::Place(f.panel, "Title", {0.5f, 1}, {600, 90}, {0, -56}), "选择形象",
                       TypeScale::Heading, Palette::Ink, engine::TextAlign::MiddleCenter, true);
    ShellKit::KitButton close =
        ShellKit::AddIconButton(f.panel, "ButtonClose", "Textures/UI/button_close", {1, 1}, {96, 96}, {-36, -36});
    close.button->onClick.Add(ShellKit::Call(w, &Window_Profiles::BtnReturn));
    // The container measures 872 x 600, room for two rows or eight avatars. Open sets no limit, so
    // a ninth would start a third row below it.
    View* list = ShellKit::Place(f.panel, "ProfileParent", {0.5f, 1}, {COLUMNS * CELL.x, 2 * CELL.y}, {0, -196});
    w->ref_profileParent = list;
    ShellKit::AddLabel(ShellKit::Place(f.panel, "Hint", {0.5f, 0}, {800, 60}, {0, 60}), "点一点，选一个你喜欢的形象",
                       TypeScale::Label, Palette::Slate);
    return std::move(f.root);
  });
}

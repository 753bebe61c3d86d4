/*
 * Builds one cell of the avatar list, fills it from a table record and turns a tap into a change
 * of the run state. Create makes the parts and binds the click; SetData must follow, because
 * OnClick writes the path that SetData stored. The run is found through Window_Profiles, so the
 * cell holds no pointer to it.
 */
#include "examyear/screens/Prop_Profile.h"

#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/data/DataRecords.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/run/GameStatus.h"
#include "examyear/screens/Window_Profiles.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/ui/ButtonInteractive.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::View;

void Prop_Profile::SetData(const Data_Profile& profile_data) {
  m_profileFile = profile_data.file.str();
  if (engine::Label* l = ref_name.Get()) l->SetText(profile_data.name.view());
  if (engine::Image* img = ref_profile.Get()) img->sprite = ResourceManager::LoadProfile(m_profileFile);
}

void Prop_Profile::OnClick() {
  Window_Profiles* window = WindowDirector::s()->Get<Window_Profiles>();
  // Without a window or a run state the choice is dropped, but the list still closes.
  if (window && window->m_status) window->m_status->profilePath = m_profileFile;
  WindowDirector::s()->Close<Window_Profiles>(false);
  // Comes after the write, so the refreshed screen can read the new profilePath.
  MissionDirector::RefreshCurrent();
}

Prop_Profile* Prop_Profile::Create(View* parent) {
  View* item = parent->CreateChild("Prop_Profile");
  item->Rect().anchorMin = item->Rect().anchorMax = item->Rect().pivot = {0.5f, 0.5f};
  item->SetSize(SIZE);
  // The transparent fill covers the whole cell and serves as the button's target graphic, so the
  // gaps around the picture take taps too.
  engine::Image* hit = ShellKit::AddColor(item, Palette::WithAlpha(Palette::White, 0), true);
  auto* prop = item->AddComponent<Prop_Profile>();
  // Three nested squares make the frame: (196 - 186) / 2 = 5 units of Sky, then (186 - 178) / 2 =
  // 4 units of Cream.
  View* ring = ShellKit::Place(item, "Ring", {0.5f, 1}, {196, 196}, {0, 0});
  ShellKit::AddColor(ring, Palette::Sky, false);
  ShellKit::AddColor(ShellKit::Place(ring, "Mat", {0.5f, 0.5f}, {186, 186}), Palette::Cream, false);
  View* picture = ShellKit::Place(ring, "Picture", {0.5f, 0.5f}, {178, 178});
  prop->ref_profile = ShellKit::AddImage(picture, "Textures/Profiles/ui_profile_default");
  View* name = ShellKit::Place(item, "Name", {0.5f, 0}, {210, 50}, {0, 10});
  prop->ref_name = ShellKit::AddLabel(name, "", TypeScale::Label, Palette::Ink, engine::TextAlign::MiddleCenter, true);
  auto* button = item->AddComponent<ButtonInteractive>();
  button->targetGraphic = hit;
  button->onClick.Add(ShellKit::Call(prop, &Prop_Profile::OnClick));
  return prop;
}

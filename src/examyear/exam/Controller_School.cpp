/*
 * Lists the schools whose star equals the run's grade, one page at a time, with a province filter
 * in a sliding side bar. SetupSchools selects the matching schools from the config table, and
 * RefreshSchools turns the slice for the current page into line items. Choosing a province goes
 * back to the first page and runs both; turning a page only redraws. A missing view or label is
 * skipped.
 */
#include "examyear/exam/Controller_School.h"

#include <algorithm>

#include "engine/scene/View.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "examyear/exam/Prop_OptionItem.h"
#include "examyear/exam/Prop_SchoolItem.h"
#include "examyear/run/GameData.h"

using engine::View;

namespace {
// Accepts null, so callers can clear first and check the parent afterwards.
void DestroyChildren(View* parent) {
  if (!parent) return;
  for (auto& child : parent->Children()) View::Destroy(child.get());
}
constexpr float OPTION_STEP = 56;
constexpr float LINE_STEP = 252;
}  // namespace

// The page and province are reset before SetupSchools, which filters by the province, and
// SetupOptions fills the map that RefreshRegion walks.
void Controller_School::Init() {
  if (View* filter = ref_filterRegionTransf.Get()) filter->SetActive(false);
  currentPage = 0;
  currentProvince = EMPTY_PROVINCE;
  if (engine::Label* l = ref_regionText.Get()) l->SetText(REGION_CAPTION);
  SetupOptions();
  SetupSchools();
  RefreshRegion();
  RefreshSchools();
}

// Redraws from the list already selected; a changed grade shows only after SetupSchools has run
// again.
void Controller_School::Refresh() {
  RefreshRegion();
  RefreshSchools();
}

void Controller_School::SetupOptions() {
  m_regions.clear();
  View* parent = ref_optionsParent.Get();
  DestroyChildren(parent);
  if (!parent) return;
  int index = 0;
  auto add = [&](const std::string& name) {
    Prop_OptionItem* option = Prop_OptionItem::Create(parent);
    // Rows go downwards from 0 in steps of 56, so the third option sits at y = -112.
    option->GetView()->Rect().anchoredPosition = {0, -OPTION_STEP * static_cast<float>(index++)};
    option->SetData(name);
    option->SetSelect(false);
    engine::Handle<Controller_School> self = this;
    // The name is captured by value, since the parameter may refer to a temporary string that is
    // gone before the click.
    option->ref_button.Get()->onClick.Add([self, name] {
      if (Controller_School* c = self.Get()) c->OnFilterButton(name);
    });
    m_regions[name] = option;
  };
  add(EMPTY_PROVINCE);
  for (auto& [id, province] : GameData::GetData<Data_Province>().Dict) add(province.name.str());
}

// Collects all matches, not just one page. The entries point into the config table, so they hold
// only while its elements stay in place. Without a run state the star counts as 0.
void Controller_School::SetupSchools() {
  m_schoolsForPage.clear();
  int star = m_status ? m_status->rankStar : 0;
  for (auto& [id, univ] : GameData::GetData<UnivCfg_Univ>().Dict)
    if (univ.star == star && (currentProvince.empty() || univ.province == currentProvince))
      m_schoolsForPage.push_back(&univ);
}

void Controller_School::RefreshRegion() {
  for (auto& [name, option] : m_regions)
    if (Prop_OptionItem* o = option.Get()) o->SetSelect(name == currentProvince);
}

// Zero-based. If a page held 4 lines, 8 schools would give 1 and 9 would give 2. An empty list
// gives 0, so PageText reads "1/1".
int Controller_School::LastPage() const {
  int n = static_cast<int>(m_schoolsForPage.size());
  return n == 0 ? 0 : (n - 1) / PAGE_CONTENT_NUM;
}

std::string Controller_School::PageText() const {
  return std::to_string(currentPage + 1) + "/" + std::to_string(LastPage() + 1);
}

void Controller_School::RefreshSchools() {
  View* parent = ref_schoolsParent.Get();
  DestroyChildren(parent);
  if (engine::Label* l = ref_pageText.Get()) l->SetText(PageText());
  if (!parent) return;
  int n = static_cast<int>(m_schoolsForPage.size());
  // The second condition ends a partly filled last page early and keeps the index below within the
  // list.
  for (int i = 0; i < PAGE_CONTENT_NUM && currentPage * PAGE_CONTENT_NUM + i < n; ++i) {
    Prop_SchoolItem* line = Prop_SchoolItem::Create(parent);
    line->m_status = m_status;
    line->GetView()->Rect().anchoredPosition = {0, -LINE_STEP * static_cast<float>(i)};
    line->SetData(*m_schoolsForPage[static_cast<size_t>(currentPage * PAGE_CONTENT_NUM + i)]);
  }
}

void Controller_School::OpenFilterRegion() {
  if (View* filter = ref_filterRegionTransf.Get()) filter->SetActive(true);
  View* bar = ref_regionSideBar.Get();
  if (!bar) return;
  bar->Rect().anchoredPosition = {SIDE_BAR_OUT_X, 0};
  // Stops a slide still running, which would otherwise go on moving the bar against the new one.
  engine::Tweens::Kill(bar);
  engine::Tweens::AnchorPosX(bar, 0, SLIDE_TIME);
}

void Controller_School::CloseFilterRegion() {
  View* bar = ref_regionSideBar.Get();
  if (!bar) return;
  bar->Rect().anchoredPosition = {0, 0};
  engine::Tweens::Kill(bar);
  // The panel is hidden only when the slide ends, so the movement stays visible. The callback
  // needs just this handle, not the controller.
  engine::Handle<View> filter = ref_filterRegionTransf;
  engine::Tweens::AnchorPosX(bar, SIDE_BAR_OUT_X, SLIDE_TIME)->OnComplete([filter] {
    if (View* f = filter.Get()) f->SetActive(false);
  });
}

// Deselecting comes first, so choosing the current province again leaves it selected. Using find
// keeps an unknown name from adding an empty entry to the map.
void Controller_School::OnFilterButton(const std::string& region_name) {
  if (auto it = m_regions.find(currentProvince); it != m_regions.end())
    if (Prop_OptionItem* o = it->second.Get()) o->SetSelect(false);
  if (auto it = m_regions.find(region_name); it != m_regions.end())
    if (Prop_OptionItem* o = it->second.Get()) o->SetSelect(true);
  currentProvince = region_name;
  currentPage = 0;
  SetupSchools();
  RefreshSchools();
}

void Controller_School::PageLast() {
  currentPage = std::max(0, currentPage - 1);
  RefreshSchools();
}

void Controller_School::PageNext() {
  // LastPage is the upper bound, so on the last page, or with an empty list, the page stays and is
  // simply redrawn.
  currentPage = std::min(currentPage + 1, LastPage());
  RefreshSchools();
}

#pragma once
// Controller_School: the school list. It lists the schools of the grade the
// exam gave (GameStatus::rankStar), in table order, five a page, narrowed by
// a province filter ("" for all provinces).
//
// The filter panel covers the screen; its side bar slides in from the right
// (x 400 to 0 in 0.2 s) and out again, the panel hiding when it is out.
// Choosing a province keeps the panel open and turns to the first page.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Label;
class View;
}  // namespace engine

class GameStatus;
class Prop_OptionItem;
struct UnivCfg_Univ;

class Controller_School : public engine::Component {
 public:
  static constexpr int PAGE_CONTENT_NUM = 5;
  static constexpr const char* EMPTY_PROVINCE = "";
  static constexpr const char* REGION_CAPTION = "地区筛选";
  static constexpr float SIDE_BAR_OUT_X = 400;
  static constexpr float SLIDE_TIME = 0.2f;

  std::string currentProvince;
  int currentPage = 0;
  int currentStar = 0;

  engine::Handle<engine::View> ref_optionsParent;
  engine::Handle<engine::View> ref_schoolsParent;
  engine::Handle<engine::Label> ref_regionText;
  engine::Handle<engine::Label> ref_pageText;
  engine::Handle<engine::View> ref_filterRegionTransf;
  engine::Handle<engine::View> ref_regionSideBar;

  std::map<std::string, engine::Handle<Prop_OptionItem>> m_regions;
  std::vector<const UnivCfg_Univ*> m_schoolsForPage;

  // The screen opens on this run state.
  void Start(GameStatus& status) { m_status = &status; }

  void Init();
  void Refresh();
  void SetupOptions();
  void SetupSchools();
  void RefreshRegion();
  void RefreshSchools();
  void OpenFilterRegion();
  void CloseFilterRegion();
  void OnFilterButton(const std::string& region_name);
  void PageLast();
  void PageNext();
  void RefreshStar() {}

  int LastPage() const;
  // "{0}/{1}": the page shown and the page count.
  std::string PageText() const;

 private:
  GameStatus* m_status = nullptr;
};

#pragma once
// Window_Profiles: the avatar list of the start screen. Every Open rebuilds
// the list from the avatar table, in table order, so each avatar shows
// once however often the window opens. The return button closes it and
// changes nothing.
//
// Layout "Prefabs/Windows/Window_Profiles": the window frame with a panel of
// 940 x 1000: Title "选择形象", ButtonClose, ProfileParent (four columns).
#include <string_view>

#include "engine/scene/Object.h"
#include "examyear/shell/WindowNormal.h"

class GameStatus;
class Prop_Profile;

class Window_Profiles : public WindowNormal {
 public:
  static constexpr std::string_view TypeName = "Window_Profiles";
  static constexpr int COLUMNS = 4;
  static constexpr engine::Vec2 CELL{218, 300};

  // The item template: builds one item under the list container.
  Prop_Profile* (*prop_prof)(engine::View* parent) = nullptr;
  engine::Handle<engine::View> ref_profileParent;
  // The run state a pick writes (the start screen's), set by the opener.
  GameStatus* m_status = nullptr;

  void Open() override;
  void BtnReturn();

  static void RegisterLayout();
};

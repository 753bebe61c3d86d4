#pragma once
// Window_Highscore: the best run kept in the save file: the avatar, the
// score ("N分"), the student and the school; or, before any run was
// recorded, the default avatar and a line saying so.
#include "examyear/shell/WindowNormal.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

class ChildrenHiding;

class Window_Highscore : public WindowNormal {
 public:
  static constexpr std::string_view TypeName = "Window_Highscore";

  engine::Handle<ChildrenHiding> ref_windowState;
  engine::Handle<engine::Image> ref_profile;
  engine::Handle<engine::Label> ref_name;
  engine::Handle<engine::Label> ref_score;
  engine::Handle<engine::Label> ref_school;

  void Open() override;
  void Refresh() override;
  void OnReturn();

  static void RegisterLayout();
};

#pragma once
// Mission_Declaration: the declaration screen, the last opening screen. Its
// lines appear one after another (the presentation); once they have
// (OnComplete), a tap goes to Mission_Title, but only with a network: the
// title and the play permission need one. Without a network the tap opens
// the message "网络异常" whose "重试" checks again. Taps during the
// presentation are ignored; the move to the title is made once (has_gone).
//
// Layout "Prefabs/Missions/Mission_Declaration": Background, Content (the
// declaration card: title, Line0..LineN, the tap prompt), Screen (the
// transparent tap catcher).
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "examyear/shell/MissionBase.h"

namespace engine {
class OpacityGroup;
}

class Mission_Declaration : public MissionBase {
 public:
  static constexpr std::string_view TypeName = "Mission_Declaration";
  static constexpr float LINE_SECONDS = 0.45f;

  bool isCompleted = false;
  bool has_gone = false;

  // The presentation's pieces, shown in order, and the prompt shown after.
  std::vector<engine::Handle<engine::OpacityGroup>> ref_lines;
  engine::Handle<engine::OpacityGroup> ref_prompt;

  void Open() override;
  void OnComplete();
  void OnClickScreen();
  void OnButtonCheckNetwork();

  static void RegisterLayout();

 private:
  void GoTitle();
};

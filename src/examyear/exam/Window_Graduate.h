#pragma once
// Window_Graduate: the admission certificate of the chosen school. Filling
// it records the run as the best one when its score is at least the stored
// best (ties replace).
//
// - The restart: the first press asks for a review ("前往好评") unless the
//   player has reviewed before; later presses (and every press after a
//   review) pay with a rewarded video and go to the title. A video that is
//   refused or fails still goes to the title, so the player is never held
//   on the certificate.
// - "保存图片" saves the certificate as a picture (CertificatePicture) and
//   says where; "换一所" closes it back to the school list, where another
//   school may be chosen.
// - The title is "Mission_Title", opened by name (the screens live above
//   the exam); going there tells the play-time service that the player left
//   the game (AntiAddictionGate::LeaveGame).
#include <functional>
#include <string>

#include "examyear/shell/WindowNormal.h"

class GameStatus;

namespace engine {
class Label;
class OpacityGroup;
class View;
}  // namespace engine

class Window_Graduate : public WindowNormal {
 public:
  static constexpr std::string_view TypeName = "Window_Graduate";
  static constexpr engine::Vec2 CERTIFICATE_SIZE{860, 1200};
  static constexpr const char* REVIEW_URL_SETTING = "store_review_url";

  engine::Handle<engine::Label> ref_univNameOuter;
  engine::Handle<engine::Label> ref_univNameInner;
  engine::Handle<engine::Label> ref_univSealName;
  engine::Handle<engine::Label> ref_playerName;
  engine::Handle<engine::Label> ref_dateText;
  engine::Handle<engine::Label> ref_graduateMailText;
  engine::Handle<engine::OpacityGroup> ref_sealGroup;
  engine::Handle<engine::View> ref_cover;
  bool try_ask_comment = false;

  void Open() override;
  // The run state the certificate is filled from (the school list's).
  void Start(GameStatus& status) { m_status = &status; }
  void SetData(const std::string& univName);
  void OnRestart();
  void ButtonYes_VisitStoreReview();
  void ButtonNo();
  void OnSavePicture();
  void OnClose();

  // Leaves the run for the title, reporting leave-game.
  static void GoToTitle();
  static constexpr std::string_view TITLE_SCREEN = "Mission_Title";

  static void RegisterLayout();

 private:
  GameStatus* m_status = nullptr;
};

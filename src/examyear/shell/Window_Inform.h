#pragma once
// Window_Inform: the notice window. It opens at full size (540 x 540, at the
// centre) with the standard growing animation; its OK button shrinks it into
// a 410 x 70 bar at the top centre of the screen (anchored y -70, 0.5 s),
// where it waits 3 s and then slides away upwards (to y 70, 0.5 s) and hides.
// The window counts as closed from the start of the shrink, and the blank
// background stops catching taps then, so the screen below is usable while
// the bar shows. A tap on the bar (not during the shrink) slides it away at
// once. Opening it again, even as a bar, restarts it at full size.
#include <functional>
#include <string>

#include "examyear/shell/WindowNormal.h"

namespace engine {
class Label;
}

class Window_Inform : public WindowNormal {
 public:
  static constexpr std::string_view TypeName = "Window_Inform";
  static constexpr float WINDOW_FULL_SIZE = 540;
  static constexpr float WINDOW_NAIL_WIDTH = 410;
  static constexpr float WINDOW_NAIL_HEIGHT = 70;
  static constexpr float SHRINK_TIME = 0.5f;
  static constexpr float NAIL_PAUSE = 3;
  static constexpr float SLIDE_TIME = 0.5f;
  static constexpr float NAIL_Y = -70;
  static constexpr float AWAY_Y = 70;

  bool is_windowFull = false;
  std::function<void()> m_callback;
  engine::Handle<engine::View> ref_windowBody;
  engine::Handle<engine::Label> ref_title;
  engine::Handle<engine::Label> ref_content;
  engine::Handle<engine::Label> ref_buttonText;
  // The two looks of the body: the full panel and the bar (cross-faded).
  engine::Handle<engine::View> ref_fullLook;
  engine::Handle<engine::View> ref_barLook;
  engine::Handle<engine::Label> ref_barTitle;

  Window_Inform* SetTitle(const std::string& title);
  Window_Inform* SetContent(const std::string& content);
  Window_Inform* SetButtonText(const std::string& buttonText);
  Window_Inform* SetCallback(std::function<void()> action);

  // The OK button: m_callback (it stays set), then the window closes.
  void OnClickOK();
  // Esc is the OK button (the notice shrinks into its bar).
  bool OnBack() override {
    OnClickOK();
    return true;
  }
  // A tap on the body: only as a bar, slides it away now.
  void OnClickWindow();
  // Slides the body up to y 70 over 0.5 s, then hides the window.
  void HideWindow();

  void Open() override;
  void Close() override;

  static void RegisterLayout();

 private:
  void SetLooks(float fullAlpha);
};

#pragma once
// Fixed_Operation: the operation footer: a return button at the left and a
// main and a sub button, which call OperationReturn, OperationMain and
// OperationSub of the current screen.
// - Open: main and sub become tappable, the content fills the bar (top and
//   bottom offsets 0), the return button waits left of the bar by its own
//   width, the footer opens, and then the return button slides to x 0
//   (1/6 s).
// - Close: the return button slides out first (1/6 s), then the footer
//   closes.
#include <string>

#include "engine/render/Texture.h"
#include "examyear/shell/FixedFooter.h"
#include "examyear/shell/ShellKit.h"

// A labelled bar button with an optional icon left of its label.
struct OperationButton {
  ShellKit::KitButton kit;
  engine::View* icon = nullptr;
  engine::Image* iconImage = nullptr;

  static OperationButton Build(engine::View* parent, std::string name, ShellKit::ButtonStyle style,
                               engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position, std::string_view text);
  // Shown or hidden; when shown the label is text and the icon hidden.
  void Set(bool enable, const std::string& text);
  // Icon and label (the icon shown, the label moved right of it).
  void SetIcon(engine::SpritePtr sprite, const std::string& text);
  void SetInteractive(bool flag);
};

class Fixed_Operation : public FixedFooter {
 public:
  static constexpr std::string_view TypeName = "Fixed_Operation";
  static constexpr float RETURN_SLIDE_TIME = 1.0f / 6.0f;

  OperationButton ref_btnReturn;
  OperationButton ref_btnMain;
  OperationButton ref_btnSub;

  void SetBtnMain(bool enable, const std::string& text) { ref_btnMain.Set(enable, text); }
  void SetBtnSub(bool enable, const std::string& text) { ref_btnSub.Set(enable, text); }
  void SetBtnMainIcon(engine::SpritePtr sprite, const std::string& text) { ref_btnMain.SetIcon(sprite, text); }
  void SetBtnSubIcon(engine::SpritePtr sprite, const std::string& text) { ref_btnSub.SetIcon(sprite, text); }
  void SetMainInteractive(bool flag) { ref_btnMain.SetInteractive(flag); }
  void SetSubInteractive(bool flag) { ref_btnSub.SetInteractive(flag); }

  void Open() override;
  void Close() override;

  static void RegisterLayout();
};

// The bottom bar shared by the footers: full width, 240 high, at the bottom.
std::unique_ptr<engine::View> BuildFooterRoot(std::string name, engine::View*& content);

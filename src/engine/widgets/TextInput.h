#pragma once
// TextInput: a single-line text field that can take Chinese through the IME.
// - A tap focuses it: Input routes typed text, the IME's composition and the
//   editing keys here, and SDL's text input (the IME) is started.
// - While the IME composes, the composition is shown at the caret,
//   underlined; it becomes text only when committed (OnTextInput).
// - characterLimit (code points, 0 = none) cuts committed text that would
//   go past it; line breaks and control characters are dropped.
// - Backspace/Delete remove one character, Left/Right/Home/End move the
//   caret, Enter submits (onSubmit) and ends editing; a press anywhere else,
//   hiding the field or another field taking focus ends editing (onEndEdit).
// - The placeholder shows while the text is empty and no composition runs.
// The field needs a touch target on its view (e.g. an Image as background).
// Its children are made on Awake: "Text" and "Placeholder" labels (inset by
// padding) and, inside "Text", the "Caret" and "Underline" bars.
#include <string>
#include <string_view>

#include "engine/input/PointerEvents.h"
#include "engine/input/TextInputTarget.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Event.h"

namespace engine {

class Label;
class Image;

class TextInput : public Component, public IPointerHandler, public ITextInputTarget {
 public:
  int characterLimit = 0;
  bool interactable = true;
  float padding = 20;
  Event<const std::string&> onValueChanged, onSubmit, onEndEdit;

  const std::string& Text() const { return m_text; }
  // Replaces the text (cut to the limit), caret at the end; raises onValueChanged when it changed.
  void SetText(std::string_view text);
  void SetPlaceholder(std::string_view text);
  const std::string& Composition() const { return m_composition; }
  size_t Caret() const { return m_caret; }  // byte offset in Text()
  bool Focused() const { return m_focused; }
  void Focus();
  void Unfocus();

  Label* TextLabel() const { return m_textLabel.Get(); }
  Label* PlaceholderLabel() const { return m_placeholder.Get(); }
  View* CaretView() const { return m_caretView.Get(); }
  View* UnderlineView() const { return m_underline.Get(); }

  // Text input target
  void OnTextInput(std::string_view utf8) override;
  void OnTextEditing(std::string_view composition, int cursor, int selectionLength) override;
  void OnTextKey(TextKey key) override;
  void OnTextFocus(bool focused) override;
  // Pointer handler
  void OnPointerClick(const PointerEvent& e) override;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool CanEdit() const;
  void Changed();
  void Refresh();
  std::string m_text;
  std::string m_composition;
  int m_compositionCursor = 0;  // characters into the composition
  size_t m_caret = 0;
  bool m_focused = false;
  bool m_pointerWasDown = false;
  double m_blinkStart = 0;
  Handle<Label> m_textLabel, m_placeholder;
  Handle<View> m_caretView, m_underline;
};

}  // namespace engine

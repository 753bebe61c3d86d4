#pragma once
// The receiver of typed text: the focused text field. Input::SetTextFocus
// starts SDL text input (the IME) and routes SDL_TEXTINPUT, SDL_TEXTEDITING
// and the editing keys to it until focus moves or the target is destroyed
// (a target that is also an Object is tracked by a handle).
#include <string_view>

namespace engine {

enum class TextKey { Backspace, Delete, Left, Right, Home, End, Enter };

class ITextInputTarget {
 public:
  virtual ~ITextInputTarget() = default;
  // Committed text (UTF-8), e.g. one character, or a word chosen in the IME.
  virtual void OnTextInput(std::string_view utf8) = 0;
  // The IME's composition in progress (empty when it ends); cursor and
  // selection length are in characters within the composition.
  virtual void OnTextEditing(std::string_view composition, int cursor, int selectionLength) = 0;
  virtual void OnTextKey(TextKey key) {}
  // Focus arrives or leaves.
  virtual void OnTextFocus(bool focused) {}
};

}  // namespace engine

// Name-input event sequences into a name field made as the start screen
// makes it (its limit, a placeholder), focused, on the headless engine.
// Each step takes an opcode byte: typed text (through SDL_TEXTINPUT when it
// fits the event, else straight to the focused field as a long IME commit),
// a composition (SDL_TEXTEDITING), an editing key (Backspace, Delete, Left,
// Right, Home, End, Enter), focus, the text set as a kept name, or frames.
// After every step the name is well-formed UTF-8, at most the limit in
// code points, without control characters, and the caret on a character's
// start within it.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzTargets.h"
#include "engine/input/Input.h"
#include "engine/testing/Harness.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/TextInput.h"
#include "engine/widgets/TextLayout.h"
#include "examyear/screens/Controller_Start.h"

namespace {
struct Reader {
  const uint8_t* data;
  size_t size, at = 0;
  bool More() const { return at < size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::string_view Bytes(size_t n) {
    n = std::min(n, size - at);
    std::string_view s(reinterpret_cast<const char*>(data) + at, n);
    at += n;
    return s;
  }
};

void Check(const engine::TextInput& field) {
  const std::string& t = field.Text();
  if (!FuzzIsUtf8(t)) throw FuzzFailure("the name is not UTF-8");
  if (engine::CountCodePoints(t) > static_cast<size_t>(Controller_Start::NAME_LIMIT)) throw FuzzFailure("the name is past its limit");
  for (unsigned char c : t)
    if (c < 0x20 || c == 0x7F) throw FuzzFailure("the name holds a control character");
  const size_t caret = field.Caret();
  if (caret > t.size() || (caret < t.size() && (static_cast<unsigned char>(t[caret]) & 0xC0) == 0x80))
    throw FuzzFailure("the caret is not on a character's start");
}

void Send(SDL_Event& e) { engine::Input::HandleEvent(e); }
}  // namespace

void FuzzNameInput(const uint8_t* data, size_t size) {
  // The engine once per fuzzing process (FuzzKeepWorlds), else per input.
  // The kept one is never destroyed: at exit the engine's own statics may
  // already be gone.
  static engine::testing::Harness* kept = nullptr;
  std::unique_ptr<engine::testing::Harness> own;
  engine::testing::Harness* harness = FuzzKeepWorlds() ? kept : nullptr;
  if (!harness) {
    own = std::make_unique<engine::testing::Harness>();
    if (!own->Boot()) throw FuzzFailure("the engine does not start headless");
    harness = own.get();
    if (FuzzKeepWorlds()) kept = own.release();
  }
  engine::testing::Harness& h = *harness;
  engine::View* view = h.Root()->CreateChild("NameField");
  view->Rect().Place({0, 0}, {760, 120}, {160, 900});
  view->AddComponent<engine::Image>();
  auto* field = view->AddComponent<engine::TextInput>();
  field->characterLimit = Controller_Start::NAME_LIMIT;
  field->SetPlaceholder("请输入姓名");
  h.Step();
  field->Focus();

  Reader in{data, size};
  while (in.More()) {
    const uint8_t op = in.Byte();
    switch (op % 8) {
      case 0: {  // typed text
        std::string_view text = in.Bytes(in.Byte());
        if (text.size() < sizeof(SDL_TextInputEvent::text)) {
          SDL_Event e{};
          e.type = SDL_TEXTINPUT;
          std::memcpy(e.text.text, text.data(), text.size());
          Send(e);
        } else if (engine::ITextInputTarget* f = engine::Input::TextFocus()) {
          f->OnTextInput(text);
        }
        break;
      }
      case 1: {  // a long commit, up to 64 KB
        const size_t n = static_cast<size_t>(in.Byte()) << 8 | in.Byte();
        std::string_view text = in.Bytes(n);
        if (engine::ITextInputTarget* f = engine::Input::TextFocus()) f->OnTextInput(text);
        break;
      }
      case 2: {  // composition
        std::string_view text = in.Bytes(in.Byte() % sizeof(SDL_TextEditingEvent::text));
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        std::memcpy(e.edit.text, text.data(), text.size());
        e.edit.start = static_cast<int8_t>(in.Byte());
        e.edit.length = static_cast<int8_t>(in.Byte());
        Send(e);
        break;
      }
      case 3: {  // an editing key, maybe held
        static constexpr SDL_Keycode kKeys[] = {SDLK_BACKSPACE, SDLK_DELETE, SDLK_LEFT, SDLK_RIGHT,
                                                SDLK_HOME,      SDLK_END,    SDLK_RETURN};
        const uint8_t k = in.Byte();
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = k >> 7;
        e.key.keysym.sym = kKeys[k % 7];
        e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
        Send(e);
        break;
      }
      case 4: field->Focus(); break;
      case 5: field->Unfocus(); break;
      case 6: field->SetText(in.Bytes(in.Byte())); break;
      default: h.Step(); break;
    }
    Check(*field);
  }
  h.Step();
  Check(*field);
  engine::View::Destroy(view);
  h.Step();
}

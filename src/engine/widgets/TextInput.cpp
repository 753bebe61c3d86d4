/*
 * Edits one line of UTF-8 text with a caret held as a byte offset, and shows it through child
 * labels and bars. Input calls the OnText methods while the field has focus; they change m_text,
 * m_caret or m_composition, and Refresh then rebuilds the visible state from these. Edits to the
 * text go through Changed, which also raises onValueChanged. m_focused is set only in OnTextFocus,
 * so Focus and Unfocus go through Input. The caret must stay on a code point boundary within
 * m_text, since insertions, deletions and Refresh all use it directly.
 */
#include "engine/widgets/TextInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/render/UIScaler.h"
#include "engine/scene/View.h"
#include "engine/time/Time.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/OpacityGroup.h"
#include "engine/widgets/TextLayout.h"

namespace engine {
namespace {

// Committed text made fit for one line: no line breaks or control characters.
std::string Clean(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    char32_t c = DecodeUtf8(s, i);
    // DecodeUtf8 returns 0xFFFD for malformed bytes, so these are dropped as well and the result
    // is valid UTF-8.
    if (c < 0x20 || c == 0x7F || c == 0xFFFD) continue;
    AppendUtf8(out, c);
  }
  return out;
}

// The first `count` code points of s.
std::string_view Prefix(std::string_view s, size_t count) {
  size_t i = 0;
  for (size_t n = 0; n < count && i < s.size(); ++n) DecodeUtf8(s, i);
  return s.substr(0, i);
}

// Steps back over continuation bytes (10xxxxxx) to the lead byte. In "a" followed by a three-byte
// character, offset 4 goes to 1.
size_t PrevCodePoint(std::string_view s, size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
  return at;
}

size_t NextCodePoint(std::string_view s, size_t at) {
  if (at >= s.size()) return s.size();
  DecodeUtf8(s, at);
  return at;
}

Label* MakeLabel(View* parent, const char* name, float padding) {
  View* v = parent->CreateChild(name);
  v->Rect().Stretch();
  // With a padding of 20 the label is 40 units narrower than its parent.
  v->Rect().sizeDelta = {-2 * padding, 0};
  Label* l = v->AddComponent<Label>();
  l->alignment = TextAlign::MiddleLeft;
  l->wrap = false;
  return l;
}

View* MakeBar(View* parent, const char* name) {
  View* v = parent->CreateChild(name);
  // Anchoring at the parent's pivot lets Refresh assign label positions straight to
  // anchoredPosition.
  v->Rect().anchorMin = v->Rect().anchorMax = parent->Rect().pivot;
  v->Rect().pivot = {0, 0};
  v->AddComponent<Image>()->raycastTarget = false;
  v->SetActive(false);
  return v;
}

}  // namespace

// Existing children named "Text" and "Placeholder" are used if they carry a Label; otherwise new
// ones are made. The bars go under the text label because their positions come from it. The final
// Refresh shows text that was set earlier.
void TextInput::Awake() {
  View* v = GetView();
  if (View* t = v->Find("Text")) m_textLabel = t->GetComponent<Label>();
  if (View* p = v->Find("Placeholder")) m_placeholder = p->GetComponent<Label>();
  if (!m_placeholder) {
    m_placeholder = MakeLabel(v, "Placeholder", padding);
    m_placeholder->color = {0.5f, 0.5f, 0.5f, 1};
  }
  if (!m_textLabel) m_textLabel = MakeLabel(v, "Text", padding);
  View* tv = m_textLabel->GetView();
  m_caretView = MakeBar(tv, "Caret");
  m_underline = MakeBar(tv, "Underline");
  Refresh();
}

bool TextInput::CanEdit() const {
  return interactable && IsActiveAndEnabled() && OpacityGroup::InteractableAt(GetView());
}

void TextInput::SetText(std::string_view text) {
  std::string s = Clean(text);
  if (characterLimit > 0) s = std::string(Prefix(s, static_cast<size_t>(characterLimit)));
  // Composition and caret are reset before the comparison, so even an unchanged text needs the
  // Refresh below to show them.
  m_composition.clear();
  m_caret = s.size();
  if (s == m_text) {
    Refresh();
    return;
  }
  m_text = std::move(s);
  Changed();
}

void TextInput::SetPlaceholder(std::string_view text) {
  if (m_placeholder) m_placeholder->SetText(text);
}

void TextInput::Focus() {
  if (!CanEdit() || m_focused) return;
  Input::SetTextFocus(this);  // calls OnTextFocus(true)
}

void TextInput::Unfocus() {
  if (m_focused) Input::ClearTextFocus(this);  // calls OnTextFocus(false)
}

void TextInput::OnTextFocus(bool focused) {
  // A repeated notification must not raise onEndEdit twice or move the caret.
  if (focused == m_focused) return;
  m_focused = focused;
  m_blinkStart = Time::UnscaledNow();
  m_pointerWasDown = true;  // the press that focused us is not a press elsewhere
  if (!focused) {
    // Uncommitted composition is discarded, so onEndEdit receives only committed text. m_focused
    // is already false when its handlers run.
    m_composition.clear();
    onEndEdit.Invoke(m_text);
  } else {
    m_caret = m_text.size();
    // The IME's candidate window opens under the field.
    Vec3 c[4];
    GetView()->WorldCorners(c);
    const UIScaler& sc = UIScaler::Main();
    Vec2 a = sc.DesignToWindow(c[1].XY()), b = sc.DesignToWindow(c[3].XY());
    // Taking the minimum and absolute differences of two corners gives a non-negative size
    // whichever way the axes run.
    SDL_Rect r{int(std::min(a.x, b.x)), int(std::min(a.y, b.y)), int(std::fabs(b.x - a.x)), int(std::fabs(b.y - a.y))};
    SDL_SetTextInputRect(&r);
  }
  Refresh();
}

void TextInput::OnPointerClick(const PointerEvent&) { Focus(); }

void TextInput::OnTextInput(std::string_view utf8) {
  if (!m_focused || !CanEdit()) return;
  m_composition.clear();
  std::string add = Clean(utf8);
  if (characterLimit > 0) {
    size_t have = CountCodePoints(m_text);
    // With a limit of 10 and 8 characters present, room is 2. Text already at or over the limit
    // gives 0, which also keeps the unsigned subtraction from wrapping.
    size_t room = have >= static_cast<size_t>(characterLimit) ? 0 : characterLimit - have;
    add = std::string(Prefix(add, room));
  }
  if (add.empty()) {
    // Nothing was added, but the cleared composition still has to leave the screen.
    Refresh();
    return;
  }
  m_text.insert(m_caret, add);
  // Counted in bytes, like the caret itself.
  m_caret += add.size();
  Changed();
}

void TextInput::OnTextEditing(std::string_view composition, int cursor, int) {
  if (!m_focused || !CanEdit()) return;
  m_composition = Clean(composition);
  // Refresh converts this to size_t, where a negative value would become huge.
  m_compositionCursor = cursor < 0 ? 0 : cursor;
  m_blinkStart = Time::UnscaledNow();
  Refresh();
}

void TextInput::OnTextKey(TextKey key) {
  if (!m_focused || !CanEdit()) return;
  if (!m_composition.empty()) return;  // the IME owns the keys while composing
  // A view of m_text, valid only until the text is changed; the erase calls therefore compute
  // their offsets first.
  std::string_view t = m_text;
  switch (key) {
    case TextKey::Backspace:
      if (m_caret > 0) {
        size_t from = PrevCodePoint(t, m_caret);
        m_text.erase(from, m_caret - from);
        m_caret = from;
        Changed();
      }
      return;
    case TextKey::Delete:
      if (m_caret < m_text.size()) {
        m_text.erase(m_caret, NextCodePoint(t, m_caret) - m_caret);
        Changed();
      }
      return;
    case TextKey::Left: m_caret = PrevCodePoint(t, m_caret); break;
    case TextKey::Right: m_caret = NextCodePoint(t, m_caret); break;
    case TextKey::Home: m_caret = 0; break;
    case TextKey::End: m_caret = m_text.size(); break;
    case TextKey::Enter:
      // Enter raises onSubmit first, then onEndEdit through Unfocus. It leaves the text as it is.
      onSubmit.Invoke(m_text);
      Unfocus();
      return;
  }
  m_blinkStart = Time::UnscaledNow();
  Refresh();
}

// Handlers run last, when the caret and labels already match the new text. One that calls SetText
// with a different value comes back here before the outer call returns.
void TextInput::Changed() {
  m_blinkStart = Time::UnscaledNow();
  Refresh();
  onValueChanged.Invoke(m_text);
}

void TextInput::Update() {
  if (!m_focused) return;
  App::RequestFrame();  // the caret blinks
  // A new press that lands outside the field ends editing.
  bool down = Input::IsPointerDown(0);
  // Only the change from up to down counts, so a press that began inside and is dragged out does
  // not end editing.
  if (down && !m_pointerWasDown) {
    View* hit = Input::Raycast(Input::PointerPosition(0));
    if (!hit || !hit->IsDescendantOf(GetView())) Unfocus();
  }
  m_pointerWasDown = down;
  // Ends editing when the field stops being editable while focused, for example when interactable
  // is turned off. m_focused is tested again because the press check may have ended it.
  if (m_focused && !CanEdit()) Unfocus();
}

void TextInput::LateUpdate() { Refresh(); }

void TextInput::OnDisable() { Unfocus(); }

// Input was given this pointer in Focus, so the focus is given up before the object goes away.
void TextInput::OnDestroy() { Input::ClearTextFocus(this); }

void TextInput::Refresh() {
  Label* label = m_textLabel.Get();
  if (!label) return;
  // The composition shows at the caret, not yet part of the text.
  std::string shown = m_text;
  // Offsets passed to CaretPosition below refer to this combined string, not to m_text.
  shown.insert(m_caret, m_composition);
  label->SetText(shown);
  if (Label* p = m_placeholder.Get()) p->GetView()->SetActive(shown.empty());
  const float lh = label->LineHeight();
  if (View* u = m_underline.Get()) {
    bool on = m_focused && !m_composition.empty();
    u->SetActive(on);
    if (on) {
      Vec2 a = label->CaretPosition(m_caret), b = label->CaretPosition(m_caret + m_composition.size());
      u->Rect().anchoredPosition = a + Vec2{0, lh * 0.08f};
      // The minimum sizes keep the underline visible: a line height of 30 would give a thickness
      // of 1.5, so 2 is used.
      u->Rect().sizeDelta = {std::max(b.x - a.x, 1.0f), std::max(2.0f, lh * 0.05f)};
      u->GetComponent<Image>()->color = label->color;
    }
  }
  if (View* c = m_caretView.Get()) {
    // Blinks at 1 Hz on real time (it keeps blinking while the game is paused),
    // shown from each edit on.
    bool on = m_focused && std::fmod(Time::UnscaledNow() - m_blinkStart, 1.0) < 0.5;
    c->SetActive(on);
    if (on) {
      // The composition cursor counts characters, so Prefix turns it into bytes. With the caret at
      // 2 and the cursor after one three-byte character, the result is 5. A cursor beyond the
      // composition stops at its end.
      size_t at = m_caret + Prefix(m_composition, static_cast<size_t>(m_compositionCursor)).size();
      Vec2 p = label->CaretPosition(at);
      c->Rect().anchoredPosition = p + Vec2{0, lh * 0.15f};
      // At a line height of 40 the bar is 28 tall and raised by 6. Its width grows beyond 3 only
      // when fontSize is above 50.
      c->Rect().sizeDelta = {std::max(3.0f, label->fontSize * 0.06f), lh * 0.7f};
      c->GetComponent<Image>()->color = label->color;
    }
  }
}

}  // namespace engine

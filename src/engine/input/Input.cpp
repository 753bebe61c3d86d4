/*
 * Turns SDL events, and injected ones, into calls on scene components, key callbacks and the
 * focused text target. An event is first offered to the event handlers; if none takes it, its
 * position is mapped to design space and PointerDown, PointerMove or PointerUp raycasts the view
 * tree and finds the handler by climbing from the hit view. One State object holds the root,
 * pointers, callbacks and focus. Callbacks may change the tree or that state while an event is
 * being handled, so the code works on copied lists, keeps handles and raycasts again after calling
 * out.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <typeinfo>
#include <unordered_map>

#include "engine/input/Raycast.h"
#include "engine/input/TouchBlocker.h"
#include "engine/render/UIScaler.h"
#include "engine/scene/Component.h"
#include "engine/scene/View.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// The mouse's entry lives on between presses, holding its position and hover. HandleEvent erases a
// finger's entry once its release has been dispatched.
struct Pointer {
  bool down = false;
  Vec2 position;
  Vec2 pressPosition;
  Handle<Component> pressed;  // handler that got Down
  Handle<View> pressTarget;
  Handle<Component> hover;    // handler under the pointer
};

struct KeyHandler {
  int id;
  SDL_Keycode key;
  std::function<void()> fn;
};
struct BackHandler {
  int id;
  std::function<bool()> fn;
};
struct EventHandler {
  int id;
  int priority;
  std::function<bool(const SDL_Event&)> fn;
};

struct State {
  Handle<View> root;
  bool hasRoot = false;
  const UIScaler* scaler = nullptr;
  std::map<int, Pointer> pointers;
  std::map<SDL_FingerID, int> fingers;  // finger -> pointer id
  // Releasing a key does not remove its entry; the next press overwrites it, and KeyDown judges by
  // the frame number alone.
  std::map<SDL_Keycode, uint64_t> keyFrames;  // frame count when the key went down
  std::vector<KeyHandler> keyHandlers;
  std::vector<BackHandler> backHandlers;
  std::vector<EventHandler> eventHandlers;  // highest priority first, then in the order added
  // The injected event being offered and its exact design point.
  const SDL_Event* injected = nullptr;
  Vec2 injectedAt;
  // One counter serves all three handler lists, so an id names one handler and RemoveHandler needs
  // no kind.
  int nextHandlerId = 1;
  ITextInputTarget* focus = nullptr;
  Handle<Object> focusLife;
  // Tells a target that is not an Object, whose focusLife is null from the start, from an Object
  // that has been destroyed since it got focus.
  bool focusHasLife = false;
};

State& S() {
  static State s;
  return s;
}

const UIScaler& Scaler() { return S().scaler ? *S().scaler : UIScaler::Main(); }

IPointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<IPointerHandler*>(c) : nullptr; }

// Where a component's touch interfaces lie in it: the byte offsets of its
// ITouchBlocker and IRaycastable parts, -1 when it is not one. They depend
// only on its class, so each class is looked up with dynamic_cast once
// instead of twice per component on every raycast.
struct Roles {
  std::ptrdiff_t blocker = -1, raycastable = -1;
};
template <class I>
std::ptrdiff_t OffsetOf(Component* c) {
  I* i = dynamic_cast<I*>(c);
  return i ? reinterpret_cast<char*>(i) - reinterpret_cast<char*>(c) : -1;
}
const Roles& RolesOf(Component* c) {
  static std::unordered_map<const std::type_info*, Roles> cache;
  // Dereferencing gives the object's most derived class, not Component, and it is that class which
  // fixes the offsets.
  const std::type_info* type = &typeid(*c);
  auto it = cache.find(type);
  if (it == cache.end()) it = cache.emplace(type, Roles{OffsetOf<ITouchBlocker>(c), OffsetOf<IRaycastable>(c)}).first;
  return it->second;
}
template <class I>
I* At(Component* c, std::ptrdiff_t offset) {
  // Undoes OffsetOf. The offset must come from an object of the same most derived class as c,
  // which RolesOf ensures; another class may place the interface elsewhere.
  return offset < 0 ? nullptr : reinterpret_cast<I*>(reinterpret_cast<char*>(c) + offset);
}

// Top-most hit in draw order: later hits replace earlier ones.
void Walk(View* v, Vec2 p, View*& hit) {
  if (!v->ActiveSelf() || v->IsDestroyPending()) return;
  for (auto& c : v->Components()) {
    if (!c->Enabled() || c->IsDestroyPending()) continue;
    // Returning here leaves out the children too, and `hit` keeps what was found earlier in the
    // draw order. This loop finishes before any hit test, so the position of the blocker among the
    // components does not matter.
    if (auto* b = At<ITouchBlocker>(c.get(), RolesOf(c.get()).blocker); b && !b->BlocksRaycasts()) return;
  }
  for (auto& c : v->Components()) {
    auto* r = At<IRaycastable>(c.get(), RolesOf(c.get()).raycastable);
    if (r && !c->IsDestroyPending() && r->IsRaycastTarget() && r->HitTest(p)) {
      hit = v;
      // One hit component is enough to make this view the target; the children are still walked
      // below and may replace it.
      break;
    }
  }
  // Children are tried even when this view was not hit, so a child lying outside its parent's area
  // can still be touched.
  for (auto& ch : v->Children()) Walk(ch.get(), p, hit);
}

// Climbs from the target to the root. A view whose handlers are all disabled or inactive is passed
// over, and its parent is asked next. With several usable handlers on one view, the first in
// component order wins.
Component* HandlerOf(View* target) {
  for (View* v = target; v; v = v->Parent())
    for (auto& c : v->Components())
      if (c->IsActiveAndEnabled() && AsHandler(c.get())) return c.get();
  return nullptr;
}

PointerEvent MakeEvent(int id, const Pointer& p, View* target) {
  PointerEvent e;
  e.pointerId = id;
  e.position = p.position;
  e.pressPosition = p.pressPosition;
  e.target = target;
  return e;
}

// Moves the hover to `now` (may be null), sending Exit then Enter.
void SetHover(int id, Pointer& p, Component* now, View* target) {
  Handle<Component> was = p.hover;
  if (was.Get() == now) return;
  Handle<Component> next(now);
  // Stored before the callbacks run, so a pointer move made from inside OnPointerExit starts from
  // the new hover, and the check below can see whether that move changed it again.
  p.hover = next;
  if (auto* h = AsHandler(was.Get())) h->OnPointerExit(MakeEvent(id, p, target));
  // Exit may have destroyed the next handler or moved the hover on.
  if (auto* h = AsHandler(next.Get()); h && p.hover == next) h->OnPointerEnter(MakeEvent(id, p, target));
}

bool IsTouch(int pointerId) { return pointerId != 0; }

// Returns -1 for an unknown finger unless `create` is set. Only a finger-down event sets it, so a
// motion or release whose press was not seen here is dropped.
int FingerPointer(SDL_FingerID finger, bool create) {
  State& s = S();
  auto it = s.fingers.find(finger);
  if (it != s.fingers.end()) return it->second;
  if (!create) return -1;
  // Takes the smallest id from 1 up that no finger holds: with 1 and 3 in use the new finger gets
  // 2. 0 is left to the mouse.
  int id = 1;
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (auto& [f, pid] : s.fingers) taken = taken || pid == id;
    if (!taken) break;
  }
  s.fingers[finger] = id;
  return id;
}

// Window points of a mouse event to renderer pixels (they differ on high-DPI screens).
Vec2 MousePixels(Uint32 windowId, int x, int y) {
  Vec2 p{float(x), float(y)};
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  if (!w) return p;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  Vec2 screen = Scaler().ScreenSize();
  // With a window 800 points wide and a screen of 1600 pixels, x = 100 becomes 100 * 1600 / 800 =
  // 200. A zero-sized window leaves the point unscaled, which avoids dividing by zero.
  if (ww > 0 && wh > 0) p = {p.x * screen.x / ww, p.y * screen.y / wh};
  return p;
}

// Serves both first presses and key repeats. Keys without a case are ignored here; typed
// characters arrive through SDL_TEXTINPUT instead.
void SendTextKey(SDL_Keycode key) {
  ITextInputTarget* f = Input::TextFocus();
  if (!f) return;
  switch (key) {
    case SDLK_BACKSPACE: f->OnTextKey(TextKey::Backspace); break;
    case SDLK_DELETE: f->OnTextKey(TextKey::Delete); break;
    case SDLK_LEFT: f->OnTextKey(TextKey::Left); break;
    case SDLK_RIGHT: f->OnTextKey(TextKey::Right); break;
    case SDLK_HOME: f->OnTextKey(TextKey::Home); break;
    case SDLK_END: f->OnTextKey(TextKey::End); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: f->OnTextKey(TextKey::Enter); break;
    default: break;
  }
}

// Looks in the live list while Offer walks its copy; that is how a handler removed by an earlier
// one is passed over.
bool HandlerRegistered(int id) {
  for (const EventHandler& h : S().eventHandlers)
    if (h.id == id) return true;
  return false;
}

// True when an event handler took the event.
bool Offer(const SDL_Event& e) {
  if (S().eventHandlers.empty()) return false;
  // A copy: handlers may add or remove handlers (themselves included).
  std::vector<EventHandler> list = S().eventHandlers;
  for (const EventHandler& h : list)
    if (h.fn && HandlerRegistered(h.id) && h.fn(e)) return true;
  return false;
}

// The event is this function's own copy, and its address marks it as injected: handlers receive it
// by reference, so EventPosition can recognise it and answer with `design`.
bool OfferInjected(SDL_Event e, Vec2 design) {
  State& s = S();
  // A handler may inject another event while this one is offered. Saving and restoring the outer
  // pair lets the outer event be recognised again afterwards.
  const SDL_Event* outer = s.injected;
  Vec2 outerAt = s.injectedAt;
  s.injected = &e;
  s.injectedAt = design;
  bool taken = Offer(e);
  s.injected = outer;
  s.injectedAt = outerAt;
  return taken;
}

// The SDL event a device would send for a pointer at a design point.
SDL_Event PointerEventFor(Uint32 mouseType, Uint32 fingerType, Vec2 design, int id) {
  SDL_Event e{};
  const Vec2 px = Scaler().DesignToWindow(design);
  if (id == 0) {
    e.type = mouseType;
    if (mouseType == SDL_MOUSEMOTION) {
      // SDL mouse coordinates are whole numbers, so the design point cannot be recovered exactly
      // from the event; injectedAt carries the exact one.
      e.motion.x = int(std::lround(px.x));
      e.motion.y = int(std::lround(px.y));
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = mouseType == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = int(std::lround(px.x));
      e.button.y = int(std::lround(px.y));
    }
  } else {
    e.type = fingerType;
    e.tfinger.fingerId = id;
    const Vec2 screen = Scaler().ScreenSize();
    // SDL gives finger positions as fractions of the window: pixel 400 on a screen 1600 wide is
    // 0.25. A screen without size gives 0 instead of a division by zero.
    e.tfinger.x = screen.x > 0 ? px.x / screen.x : 0;
    e.tfinger.y = screen.y > 0 ? px.y / screen.y : 0;
    e.tfinger.pressure = fingerType == SDL_FINGERUP ? 0 : 1;
  }
  return e;
}

void PointerDown(Vec2 design, int id);
void PointerUp(Vec2 design, int id);
void PointerMove(Vec2 design, int id);
void KeyPressed(SDL_Keycode key);

}  // namespace

// [SECTION] Set-up
void Input::SetRoot(View* root) {
  S().root = root;
  S().hasRoot = root != nullptr;
  // Presses and hovers in the old tree are dropped silently: no Up or Exit is sent to their
  // handlers.
  S().pointers.clear();
}
View* Input::Root() { return S().root.Get(); }
void Input::SetScaler(const UIScaler* scaler) { S().scaler = scaler; }

// Text input is stopped first, because the focus that tells whether it is running is wiped next.
// The focused target gets no OnTextFocus(false). Handler ids start at 1 again, so an id from
// before a reset may later name a different handler.
void Input::Reset() {
  State& s = S();
  if (s.focus) SDL_StopTextInput();
  s = State{};
}

// [SECTION] Queries
View* Input::Raycast(Vec2 design) { return Raycast(Root(), design); }

View* Input::Raycast(View* root, Vec2 design) {
  if (!root) return nullptr;
  View* hit = nullptr;
  Walk(root, design, hit);
  return hit;
}

std::optional<Vec2> Input::EventPosition(const SDL_Event& e) {
  const State& s = S();
  // Compares addresses, not contents: a copy of an injected event is converted from its
  // coordinates like any other.
  if (s.injected == &e) return s.injectedAt;
  const UIScaler& sc = Scaler();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return sc.WindowToDesign(MousePixels(e.button.windowID, e.button.x, e.button.y));
    case SDL_MOUSEMOTION:
      return sc.WindowToDesign(MousePixels(e.motion.windowID, e.motion.x, e.motion.y));
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      Vec2 screen = sc.ScreenSize();
      // Fractions times the screen size already give renderer pixels, so fingers do not go through
      // MousePixels.
      return sc.WindowToDesign({e.tfinger.x * screen.x, e.tfinger.y * screen.y});
    }
    default:
      return std::nullopt;
  }
}

View* Input::HandlerViewFor(View* target) {
  Component* c = HandlerOf(target);
  return c ? c->GetView() : nullptr;
}

bool Input::IsPointerDown(int id) {
  auto it = S().pointers.find(id);
  return it != S().pointers.end() && it->second.down;
}

Vec2 Input::PointerPosition(int id) {
  auto it = S().pointers.find(id);
  return it != S().pointers.end() ? it->second.position : Vec2{};
}

bool Input::KeyDown(SDL_Keycode key) {
  auto it = S().keyFrames.find(key);
  // A key recorded while the count was 10 reads as down only while the count is 11.
  return it != S().keyFrames.end() && it->second + 1 == Time::FrameCount();
}

// [SECTION] Pointers
void Input::InjectPointerDown(Vec2 design, int id) {
  // The SDL event is built only when there is a handler to see it. If none takes it, the dispatch
  // below uses the design point as given, without a trip through window coordinates.
  if (!S().eventHandlers.empty() &&
      OfferInjected(PointerEventFor(SDL_MOUSEBUTTONDOWN, SDL_FINGERDOWN, design, id), design))
    return;
  PointerDown(design, id);
}

void Input::InjectPointerMove(Vec2 design, int id) {
  if (!S().eventHandlers.empty() &&
      OfferInjected(PointerEventFor(SDL_MOUSEMOTION, SDL_FINGERMOTION, design, id), design))
    return;
  PointerMove(design, id);
}

void Input::InjectPointerUp(Vec2 design, int id) {
  if (!S().eventHandlers.empty() &&
      OfferInjected(PointerEventFor(SDL_MOUSEBUTTONUP, SDL_FINGERUP, design, id), design))
    return;
  PointerUp(design, id);
}

namespace {

void PointerDown(Vec2 design, int id) {
  Pointer& p = S().pointers[id];
  if (p.down) PointerUp(p.position, id);  // a lost release: end the old press first
  // Looked up again because a callback run by PointerUp may have cleared the map through SetRoot,
  // which would leave `p` dangling.
  Pointer& q = S().pointers[id];
  q.down = true;
  q.position = q.pressPosition = design;
  View* target = Input::Raycast(design);
  Component* handler = target ? HandlerOf(target) : nullptr;
  // Captured before SetHover sends Exit and Enter. Down is then sent through the handle, so a
  // handler destroyed by one of those calls is not called.
  q.pressed = handler;
  q.pressTarget = target;
  SetHover(id, q, handler, target);
  if (auto* h = AsHandler(q.pressed.Get())) h->OnPointerDown(MakeEvent(id, q, target));
}

void PointerMove(Vec2 design, int id) {
  Pointer& p = S().pointers[id];
  p.position = design;
  // A finger that is not down has nothing to hover, so only its position is kept.
  if (IsTouch(id) && !p.down) return;
  View* target = Input::Raycast(design);
  SetHover(id, p, target ? HandlerOf(target) : nullptr, target);
}

void PointerUp(Vec2 design, int id) {
  auto it = S().pointers.find(id);
  // A release without a press does nothing. Since `down` is cleared before the callbacks, a second
  // release made from one of them also ends here.
  if (it == S().pointers.end() || !it->second.down) return;
  Pointer& p = it->second;
  p.position = design;
  p.down = false;
  // The capture is moved to a local handle, which still tells whether the handler is alive after
  // OnPointerUp.
  Handle<Component> pressed = p.pressed;
  p.pressed.Reset();
  if (auto* h = AsHandler(pressed.Get())) {
    h->OnPointerUp(MakeEvent(id, p, Input::Raycast(design)));
    // Up may have changed or destroyed the tree: look again.
    View* target = Input::Raycast(design);
    // Handlers are compared, not targets: pressing a button's icon and releasing on its label is a
    // click when both views lead to the button's handler.
    if (pressed && target && HandlerOf(target) == pressed.Get())
      AsHandler(pressed.Get())->OnPointerClick(MakeEvent(id, p, target));
  }
  // The click may have changed the tree as well, so the hover is settled with a fresh raycast.
  View* target = Input::Raycast(design);
  if (IsTouch(id))
    SetHover(id, p, nullptr, target);  // the finger left the screen
  else
    SetHover(id, p, target ? HandlerOf(target) : nullptr, target);
}

// Runs in a fixed order: the frame is recorded, then the text focus, the back list and the key
// callbacks are served. A back callback that returns true stops only the back list, so key
// callbacks for Escape still run.
void KeyPressed(SDL_Keycode key) {
  State& s = S();
  s.keyFrames[key] = Time::FrameCount();
  SendTextKey(key);
  if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
    std::vector<BackHandler> list = s.backHandlers;  // a callback may add or remove handlers
    // New callbacks are appended, so walking backwards asks the newest first.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (it->fn && it->fn()) break;
  }
  std::vector<KeyHandler> list = s.keyHandlers;
  for (auto& h : list)
    if (h.key == key && h.fn) h.fn();
}

}  // namespace

// [SECTION] Keys
void Input::InjectKeyDown(SDL_Keycode key) {
  if (!S().eventHandlers.empty()) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    // Filled in from the key so that event handlers reading scancodes find one, as with a real key
    // press.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    if (Offer(e)) return;
  }
  KeyPressed(key);
}

int Input::AddEventHandler(std::function<bool(const SDL_Event&)> handler, int priority) {
  State& s = S();
  int id = s.nextHandlerId++;
  // Finds the first handler of strictly lower priority and inserts before it. With priorities 5,
  // 0, 0, a new 3 goes after the 5 and a new 0 goes last, which keeps equal priorities in the
  // order added.
  auto at = std::find_if(s.eventHandlers.begin(), s.eventHandlers.end(),
                         [priority](const EventHandler& h) { return h.priority < priority; });
  s.eventHandlers.insert(at, {id, priority, std::move(handler)});
  return id;
}

int Input::AddKeyHandler(SDL_Keycode key, std::function<void()> callback) {
  int id = S().nextHandlerId++;
  S().keyHandlers.push_back({id, key, std::move(callback)});
  return id;
}

int Input::AddBackHandler(std::function<bool()> callback) {
  int id = S().nextHandlerId++;
  S().backHandlers.push_back({id, std::move(callback)});
  return id;
}

// An unknown id matches nothing and is ignored.
void Input::RemoveHandler(int id) {
  std::erase_if(S().keyHandlers, [id](const KeyHandler& h) { return h.id == id; });
  std::erase_if(S().backHandlers, [id](const BackHandler& h) { return h.id == id; });
  std::erase_if(S().eventHandlers, [id](const EventHandler& h) { return h.id == id; });
}

// [SECTION] Text
void Input::SetTextFocus(ITextInputTarget* target) {
  State& s = S();
  // Asked through TextFocus, so a target destroyed while focused comes back as null and is not
  // told that it lost focus.
  ITextInputTarget* old = TextFocus();
  if (old == target) return;
  // The new focus is recorded before either target is told, so TextFocus called from inside
  // OnTextFocus already gives the new one.
  s.focus = target;
  auto* obj = dynamic_cast<Object*>(target);
  s.focusLife = obj;
  s.focusHasLife = obj != nullptr;
  if (old) old->OnTextFocus(false);
  if (target) {
    SDL_StartTextInput();
    target->OnTextFocus(true);
  } else {
    SDL_StopTextInput();
  }
}

// Destruction is noticed here, on the next query, not when it happens. Read the focus through this
// method, not through State, or a dead target may be called.
ITextInputTarget* Input::TextFocus() {
  State& s = S();
  if (s.focus && s.focusHasLife && !s.focusLife) {
    s.focus = nullptr;  // destroyed while focused
    s.focusHasLife = false;
    SDL_StopTextInput();
  }
  return s.focus;
}

void Input::ClearTextFocus(const ITextInputTarget* target) {
  if (target && TextFocus() == target) SetTextFocus(nullptr);
}

// [SECTION] SDL events
void Input::HandleEvent(const SDL_Event& e) {
  if (Offer(e)) return;
  const UIScaler& sc = Scaler();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as synthetic mouse events; the finger events serve them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      {
        Vec2 d = sc.WindowToDesign(MousePixels(e.button.windowID, e.button.x, e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN)
          PointerDown(d, 0);
        else
          PointerUp(d, 0);
      }
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      PointerMove(sc.WindowToDesign(MousePixels(e.motion.windowID, e.motion.x, e.motion.y)), 0);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      Vec2 screen = sc.ScreenSize();
      Vec2 d = sc.WindowToDesign({e.tfinger.x * screen.x, e.tfinger.y * screen.y});
      // Only a press may claim a pointer id for a finger.
      int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return;
      if (e.type == SDL_FINGERDOWN) {
        PointerDown(d, id);
      } else if (e.type == SDL_FINGERMOTION) {
        PointerMove(d, id);
      } else {
        PointerUp(d, id);
        // Done after PointerUp, which still needs the pointer's entry. Erasing both frees the id
        // for the next finger.
        S().fingers.erase(e.tfinger.fingerId);
        S().pointers.erase(id);
      }
      return;
    }
    case SDL_KEYDOWN:
      // Repeats reach only the text focus: they do not renew KeyDown, and a held Escape does not
      // run the back callbacks again.
      if (e.key.repeat) {
        SendTextKey(e.key.keysym.sym);  // held backspace keeps deleting
        return;
      }
      KeyPressed(e.key.keysym.sym);
      return;
    case SDL_TEXTINPUT:
      if (ITextInputTarget* f = TextFocus()) f->OnTextInput(e.text.text);
      return;
    case SDL_TEXTEDITING:
      if (ITextInputTarget* f = TextFocus()) f->OnTextEditing(e.edit.text, e.edit.start, e.edit.length);
      return;
    default:
      return;
  }
}

}  // namespace engine

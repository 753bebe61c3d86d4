#pragma once
// Input: SDL mouse, touch and keyboard events turned into pointer events on
// the scene and into key callbacks.
//
// Pointers (see PointerEvents.h for the events):
// - a position in window pixels is mapped to design space through the UI
//   scaler (UIScaler::Main unless another is set);
// - the touch target under a point is found from the top of the draw order
//   down (children after their parent, later siblings on top) among enabled
//   IRaycastable components on active views; a view whose own or an
//   ancestor's enabled ITouchBlocker does not block raycasts is skipped;
// - the event goes to the first enabled IPointerHandler on the target's view
//   or its nearest ancestor that has one. A target with no handler above it
//   still swallows the touch (a full-screen cover is a transparent target);
// - Down captures the pointer: Up goes to the handler that got Down, and
//   Click follows when the pointer is released over that same handler;
// - Enter/Exit follow the handler under the pointer (the mouse hovers
//   without a press; a finger only while it touches).
// Mouse is pointer 0; touches get 1, 2, ... while their finger is down.
//
// Event handlers come first: every event that reaches Input (SDL events
// through HandleEvent, and the Inject* calls of tests) is offered to them,
// higher priority first, equal priorities in the order added, until one
// returns true (taken). A taken event goes no further: no hit-testing, no
// pointer or key state, no key, back or text callbacks. A handler removed
// while an event is offered is not asked again; one added is asked from the
// next event on. An overlay hit-tests its own tree from a handler with
// EventPosition and Raycast(root, point).
//
// Keyboard: key callbacks per key, and a back list (Escape, Android back):
// back callbacks are asked newest first until one returns true.
// KeyDown(key) is true during the frame after the key went down (events are
// read before the frame advances the clock).
#include <SDL.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/input/TextInputTarget.h"
#include "engine/math/Math.h"

namespace engine {

class View;
class UIScaler;

class Input {
 public:
  // [SECTION] Set-up
  // The tree to hit-test (the scene's root). Null disables pointer input.
  static void SetRoot(View* root);
  static View* Root();
  static void SetScaler(const UIScaler* scaler);  // null: UIScaler::Main()
  // Forgets pointers, keys, callbacks and focus (tests, re-boots).
  static void Reset();

  // [SECTION] Events
  // Offers the event to the event handlers, then, unless one took it,
  // dispatches it to the scene, the key callbacks and the text focus.
  static void HandleEvent(const SDL_Event& event);
  // Tests' pointer and key events. They are offered to the event handlers
  // as the SDL event a real device would send (mouse for pointer 0, finger
  // for the others, a key press), then dispatched the same way.
  static void InjectPointerDown(Vec2 design, int pointerId = 0);
  static void InjectPointerUp(Vec2 design, int pointerId = 0);
  static void InjectPointerMove(Vec2 design, int pointerId = 0);
  static void InjectKeyDown(SDL_Keycode key);

  // [SECTION] Queries
  // The view of the top touch target at a design point, or null.
  static View* Raycast(Vec2 design);
  // The same in another tree (an overlay's), under the same rules.
  static View* Raycast(View* root, Vec2 design);
  // The design-space point of a mouse button, mouse motion or finger event
  // (exactly the injected point for an injected one); none for other events.
  static std::optional<Vec2> EventPosition(const SDL_Event& event);
  // The view that handles pointer events for a touch target (itself or an
  // ancestor), or null.
  static View* HandlerViewFor(View* target);
  static bool IsPointerDown(int pointerId = 0);
  static Vec2 PointerPosition(int pointerId = 0);
  static bool KeyDown(SDL_Keycode key);

  // [SECTION] Callbacks (ids are never 0; RemoveHandler takes any of them)
  // Sees every event first; returns true to take it. See the header notes.
  static int AddEventHandler(std::function<bool(const SDL_Event&)> handler, int priority = 0);
  static int AddKeyHandler(SDL_Keycode key, std::function<void()> callback);
  static int AddBackHandler(std::function<bool()> callback);
  static void RemoveHandler(int id);

  // [SECTION] Text input
  static void SetTextFocus(ITextInputTarget* target);
  static ITextInputTarget* TextFocus();
  static void ClearTextFocus(const ITextInputTarget* target);  // only if it has focus
};

}  // namespace engine

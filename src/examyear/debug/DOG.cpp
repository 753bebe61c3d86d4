/*
 * Forwards each call to the current DebugConsole, fetched anew every time, so a console that goes
 * away is noticed at the next call. Pages registered here are run by the console's drawing pass,
 * and they call back into Label and Button.
 */
#include "examyear/debug/DOG.h"

#include "examyear/debug/DebugConsole.h"

void DOG::AddMenu(std::string key, std::function<void()> page) {
  if (DebugConsole* c = DebugConsole::s()) c->menus[std::move(key)] = std::move(page);
}

std::string DOG::Selected() {
  DebugConsole* c = DebugConsole::s();
  return c ? c->selected : std::string();
}

void DOG::Selected(std::string key) {
  if (DebugConsole* c = DebugConsole::s()) c->selected = std::move(key);
}

bool DOG::IsDebug() {
  DebugConsole* c = DebugConsole::s();
  return c && c->IsDebugging;
}

void DOG::IsDebug(bool state) {
  if (DebugConsole* c = DebugConsole::s()) c->SetDebugging(state);
}

void DOG::Label(std::string_view name, std::string_view value) {
  if (DebugConsole* c = DebugConsole::s()) c->Label(name, value);
}

void DOG::Button(std::string_view name, const std::function<void()>& callback) {
  if (DebugConsole* c = DebugConsole::s()) c->Button(name, callback);
}

void DOG::Enumerable(std::string name, std::function<void()> page) {
  // Passes a copy of name, which the button and its callback still need below.
  AddMenu(name, std::move(page));
  // The callback holds its own copy of the name; pressing selects the page for the next pass,
  // while the current page finishes drawing.
  Button(name, [name] { Selected(name); });
}

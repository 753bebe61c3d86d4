#pragma once
// DOG: the static front of the debug console (DebugConsole::s()). Without a
// console every call does nothing (IsDebug reads false, Selected "").
#include <functional>
#include <string>
#include <string_view>

class DOG {
 public:
  // menus[key] = page (replacing an earlier one).
  static void AddMenu(std::string key, std::function<void()> page);
  static std::string Selected();
  static void Selected(std::string key);
  static bool IsDebug();
  // Opens or closes the console; only with the console switch set.
  static void IsDebug(bool state);
  // One item of the page being drawn: a box "name (value)", value in red.
  static void Label(std::string_view name, std::string_view value);
  static void Label(std::string_view name, int value) { Label(name, std::to_string(value)); }
  static void Label(std::string_view name, bool value) { Label(name, Text(value)); }
  // A button; callback runs when it is pressed.
  static void Button(std::string_view name, const std::function<void()>& callback);
  // Registers page under name and draws a button name that selects it.
  static void Enumerable(std::string name, std::function<void()> page);
  // Booleans as the console writes them: "True", "False".
  static std::string Text(bool value) { return value ? "True" : "False"; }
  // Keeps a string literal from choosing the bool overload.
  static void Label(std::string_view name, const char* value) { Label(name, std::string_view(value)); }
};

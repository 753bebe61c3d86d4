#pragma once
// ConsoleRecorder: a ConsoleSink that keeps what a drawing pass laid out
// (column by column, item by item) and presses buttons by their label, so
// the console's pages run without an ImGui frame.
#include <string>
#include <vector>

#include "examyear/debug/ConsoleSink.h"

class ConsoleRecorder : public ConsoleSink {
 public:
  struct Item {
    bool button = false;
    std::string name;
    std::string value;  // labels only
    int column = 0;
    float width = 0, height = 0, gap = 0;
  };
  bool areaOpen = false;
  float areaWidth = 0, areaHeight = 0, padding = 0;
  std::vector<float> columns;  // the width of each column opened
  std::vector<Item> items;

  // The next pass reports the button `name` pressed (once).
  void Press(std::string name) { m_press = std::move(name); }
  // What a label showed ("name (value)"), or "" when no item has that name.
  std::string Shown(const std::string& name) const;
  // The item named `name` in the last pass, or null.
  const Item* Find(const std::string& name) const;
  // Forgets the last pass (a pass also starts afresh at BeginArea).
  void Reset();

  void BeginArea(float width, float height, float padding) override;
  void EndArea() override { areaOpen = false; }
  void BeginColumn(float width) override { columns.push_back(width); }
  void EndColumn() override {}
  void Label(std::string_view name, std::string_view value, float width, float height, float gap) override;
  bool Button(std::string_view name, float width, float height, float gap) override;

 private:
  std::string m_press;
};

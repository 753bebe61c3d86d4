/*
 * Records the labels and buttons of a drawing pass in a list that can be searched afterwards.
 * BeginArea clears the previous pass, and each item notes the column open at that moment. A
 * pending press outlives the reset, so it can be set before the pass that draws its button.
 */
#include "examyear/debug/ConsoleRecorder.h"

std::string ConsoleRecorder::Shown(const std::string& name) const {
  const Item* item = Find(name);
  if (!item) return "";
  return item->button ? item->name : item->name + " (" + item->value + ")";
}

const ConsoleRecorder::Item* ConsoleRecorder::Find(const std::string& name) const {
  // With duplicate names the first one drawn is found.
  for (const Item& item : items)
    if (item.name == name) return &item;
  return nullptr;
}

void ConsoleRecorder::Reset() {
  areaOpen = false;
  columns.clear();
  items.clear();
}

void ConsoleRecorder::BeginArea(float width, float height, float pad) {
  Reset();
  areaOpen = true;
  areaWidth = width;
  areaHeight = height;
  padding = pad;
}

void ConsoleRecorder::Label(std::string_view name, std::string_view value, float width, float height, float gap) {
  // The index of the column opened last: 0 after one BeginColumn, -1 when none was opened.
  items.push_back({false, std::string(name), std::string(value), static_cast<int>(columns.size()) - 1, width, height, gap});
}

bool ConsoleRecorder::Button(std::string_view name, float width, float height, float gap) {
  items.push_back({true, std::string(name), "", static_cast<int>(columns.size()) - 1, width, height, gap});
  if (m_press.empty() || m_press != name) return false;
  // Cleared on the first match, so a second button of the same name, or the next pass, does not
  // report it again.
  m_press.clear();
  return true;
}

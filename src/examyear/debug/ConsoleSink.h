#pragma once
// ConsoleSink: where a drawing pass of the debug console goes. The console
// lays its pages out as an area holding columns of items; a sink turns that
// into pixels (ImGuiOverlay) or into a list a test reads (ConsoleRecorder).
#include <string>
#include <string_view>

class ConsoleSink {
 public:
  virtual ~ConsoleSink() = default;
  // The area from (padding, padding) to padding short of the right and
  // bottom edges of a canvas of `width` x `height`, with a box background.
  virtual void BeginArea(float width, float height, float padding) = 0;
  virtual void EndArea() = 0;
  // A column `width` wide; a new one opens to the right of the last.
  virtual void BeginColumn(float width) = 0;
  virtual void EndColumn() = 0;
  // A box `width` x `height` showing "name (value)", the value in red,
  // centred; then a gap.
  virtual void Label(std::string_view name, std::string_view value, float width, float height, float gap) = 0;
  // A button labelled `name`; true when it was pressed in this pass.
  virtual bool Button(std::string_view name, float width, float height, float gap) = 0;
};

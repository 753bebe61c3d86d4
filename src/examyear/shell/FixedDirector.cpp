/*
 * Opens and closes bars by registry name; opening may create the bar, closing only looks it up.
 */
#include "examyear/shell/FixedDirector.h"

FixedBase* FixedDirector::Open(std::string_view typeName) {
  FixedBase* bar = FindOrCreate(typeName);
  if (bar) ShowAndOpen(bar);
  return bar;
}

FixedBase* FixedDirector::Close(std::string_view typeName) {
  FixedBase* bar = GetCurrent(typeName);
  if (bar) bar->Close();
  return bar;
}

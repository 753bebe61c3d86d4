#include "examyear/shell/FixedDirector.h"

#include <vector>

using engine::Handle;
using engine::View;

namespace {

std::vector<FixedBase*> Live(const std::map<std::string, Handle<FixedBase>>& children) {
  std::vector<FixedBase*> out;
  for (auto& [name, h] : children)
    if (FixedBase* f = h.Get(); f && !f->IsDestroyPending()) out.push_back(f);
  return out;
}

}  // namespace

void FixedDirector::DisposeByName(const std::string& name) {
  auto it = Children.find(name);
  if (it == Children.end()) return;
  if (FixedBase* bar = it->second.Get(); bar && !bar->IsDestroyPending()) {
    bar->Kill();
    View::Destroy(bar->GetView());
  }
  Children.erase(it);
}

void FixedDirector::CloseAll() {
  for (FixedBase* f : Live(Children))
    if (f->GetView()->ActiveSelf()) f->Close();
}

void FixedDirector::CloseAllActive() {
  for (FixedBase* f : Live(Children))
    if (f->GetView()->ActiveSelf()) f->CloseWithNoTransition();
}

void FixedDirector::Clear() {
  for (FixedBase* f : Live(Children)) {
    f->Kill();
    View::Destroy(f->GetView());
  }
  Children.clear();
}

/*
 * Works out the opacity and touch state that a view gets from the groups on it and its ancestors.
 * ForEachGroupUp skips groups disabled or awaiting destruction; the queries multiply or AND the
 * rest, so a null view gives 1 or true.
 */
#include "engine/widgets/OpacityGroup.h"

#include "engine/scene/View.h"

namespace engine {
namespace {
template <class F>
void ForEachGroupUp(const View* view, F&& f) {
  for (const View* v = view; v; v = v->Parent())
    for (auto& c : v->Components())
      if (auto* g = dynamic_cast<const OpacityGroup*>(c.get()); g && g->Enabled() && !g->IsDestroyPending()) f(*g);
}
}  // namespace

float OpacityGroup::AlphaAt(const View* view) {
  float a = 1;
  ForEachGroupUp(view, [&](const OpacityGroup& g) { a *= g.alpha; });
  return a;
}

bool OpacityGroup::InteractableAt(const View* view) {
  bool ok = true;
  ForEachGroupUp(view, [&](const OpacityGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool OpacityGroup::BlocksRaycastsAt(const View* view) {
  bool ok = true;
  ForEachGroupUp(view, [&](const OpacityGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

}  // namespace engine

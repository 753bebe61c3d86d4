/*
 * Both events hide the element; EndAnim also raises a flag that nothing in this class lowers
 * again.
 */
#include "examyear/shell/AnimEvents.h"

#include "engine/scene/View.h"
#include "examyear/shell/Project.h"

void AnimEvents::EndAnim() {
  isEndAnim = true;
  if (engine::View* v = GetView()) v->SetActive(false);
}

void AnimEvents::StopAnim() {
  if (engine::View* v = GetView()) v->SetActive(false);
  if (Project* p = Project::s()) p->SetTransitionOver(true);
}

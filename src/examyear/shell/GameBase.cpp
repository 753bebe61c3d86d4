/*
 * Supplies what the element kinds share: showing and hiding, one replaceable animation sequence,
 * access to the content and its opacity, and creation from a layout. A kind's Open or Close
 * normally calls RestartSequence and adds its tweens to the result, so a new animation stops the
 * old one. Creation goes through InstantiateIn and, when the component is missing,
 * DiscardWithoutComponent.
 */
#include "examyear/shell/GameBase.h"

#include "engine/assets/Assets.h"

using engine::View;

void GameBase::Open() {
  if (View* v = GetView()) v->SetActive(true);
}

void GameBase::Kill() {
  // Passing false leaves the animated values where they stand instead of jumping to their ends.
  if (m_sequence) m_sequence->Kill(false);
}

void GameBase::CloseWithNoTransition() {
  if (View* v = GetView()) v->SetActive(false);
}

// Call it after Open or Close: each restart makes a new sequence, and an action attached to the
// old one does not carry over.
engine::SequencePtr GameBase::OnComplete(std::function<void()> action) {
  if (!m_sequence) return nullptr;
  m_sequence->OnComplete(std::move(action));
  return m_sequence;
}

View* GameBase::Content() const {
  if (View* c = m_content.Get()) return c;
  return GetView();
}

// The first call may add a component to the view, even when the caller only wants to read the
// alpha.
engine::OpacityGroup* GameBase::ContentGroup() const { return Content()->GetOrAddComponent<engine::OpacityGroup>(); }

engine::OpacityGroup* GameBase::OwnGroup() const { return GetView()->GetOrAddComponent<engine::OpacityGroup>(); }

engine::SequencePtr GameBase::RestartSequence() {
  Kill();
  m_sequence = engine::Tweens::NewSequence();
  m_sequence->SetTarget(static_cast<const engine::Object*>(this));
  return m_sequence;
}

engine::TweenerPtr<float> GameBase::Fade(engine::OpacityGroup* group, float alpha, float duration) {
  // Both lambdas hold the bare group pointer, so the group is also passed as the tween's target to
  // tie the two together.
  return engine::Tweens::To<float>([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha,
                                   duration, group);
}

// GCC 12 at -O3 reports a false overlap (-Wrestrict) inside libstdc++'s "x" + std::string&& in these two.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
View* GameBase::InstantiateIn(std::string_view folder, std::string_view name, View* layer, std::string_view who) {
  std::string path = std::string(folder) + std::string(name);
  // Checked before anything is built, so a failure here leaves nothing to remove.
  if (!layer) {
    engine::Log::Error("[" + std::string(who) + "] there is no layer to create " + path + " in.");
    return nullptr;
  }
  View* view = engine::Assets::Instantiate(path, layer);
  if (!view) engine::Log::Error("[" + std::string(who) + "] no layout " + path + ".");
  return view;
}

void GameBase::DiscardWithoutComponent(View* view, std::string_view folder, std::string_view name,
                                       std::string_view who) {
  engine::Log::Error("[" + std::string(who) + "] the layout " + std::string(folder) + std::string(name) +
                     " has no " + std::string(name) + " component on its top view.");
  // Deactivated first, so the rejected view is already hidden whenever its destruction takes
  // effect.
  view->SetActive(false);
  View::Destroy(view);
}
#pragma GCC diagnostic pop

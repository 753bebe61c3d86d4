/*
 * Fills the window behind the design with one sprite, but only on frames where the scaler leaves a
 * margin. It takes the current screen's art or the fallback and tints it by the two layer dimmers.
 * All of this is read again on each call, so a change of screen needs no notice.
 */
#include "examyear/shell/Backdrop.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/View.h"
#include "engine/widgets/Image.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/Project.h"

void Backdrop::Draw(engine::Renderer& renderer) {
  const engine::Vec2 off = renderer.Scaler().Offset();
  if (off.x < 0.5f && off.y < 0.5f) return;
  engine::SpritePtr art;
  if (MissionBase* screen = MissionDirector::CurrentScreen())
    if (engine::View* bg = screen->GetView()->Find("Background"))
      if (auto* image = bg->GetComponent<engine::Image>()) art = image->sprite;
  if (!art) art = engine::Assets::Sprite(FALLBACK);
  // The layers' dimmers darken the margins as they darken the design.
  float light = 1;
  // Each active dimmer multiplies the light by 1 - a * (1 - r): black at alpha 0.5 leaves 0.5, two
  // such leave 0.25, and white leaves 1. Only red is read for the shade.
  if (Project* project = Project::s())
    for (engine::Image* dimmer : {project->WindowDimmer(), project->OverlayDimmer()})
      if (dimmer && dimmer->Enabled() && dimmer->GetView()->ActiveInHierarchy())
        light *= 1 - std::clamp(dimmer->color.a, 0.0f, 1.0f) * (1 - dimmer->color.r);
  renderer.DrawScreenCover(art.get(), {light, light, light, 1});
}

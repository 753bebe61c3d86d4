#include "examyear/shell/Backdrop.h"

#include "engine/assets/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/View.h"
#include "engine/widgets/Image.h"
#include "examyear/shell/MissionDirector.h"

void Backdrop::Draw(engine::Renderer& renderer) {
  const engine::Vec2 off = renderer.Scaler().Offset();
  if (off.x < 0.5f && off.y < 0.5f) return;
  engine::SpritePtr art;
  if (MissionBase* screen = MissionDirector::CurrentScreen())
    if (engine::View* bg = screen->GetView()->Find("Background"))
      if (auto* image = bg->GetComponent<engine::Image>()) art = image->sprite;
  if (!art) art = engine::Assets::Sprite(FALLBACK);
  renderer.DrawScreenCover(art.get(), {1, 1, 1, 1});
}

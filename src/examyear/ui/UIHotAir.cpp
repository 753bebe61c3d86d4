#include "examyear/ui/UIHotAir.h"

#include <string>

#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/scene/View.h"
#include "engine/widgets/Image.h"
#include "examyear/data/ResourceManager.h"

using namespace engine;

void UIHotAir::Start() {
  if (!m_material) m_material = ref_mat ? ref_mat : ResourceManager::LoadMaterial(kMaterialPath);
  Image* image = GetView()->GetComponent<Image>();
  if (!image) {
    std::string line = "[UIHotAir.Start] no Image on \"";
    line += GetView()->Path();
    line += "\"";
    Log::Warning(line);
    return;
  }
  if (!m_material) return;
  image->SetMaterial(m_material);
}

void UIHotAir::Update() {
  // The haze moves on its own: keep the frames coming while it is shown.
  if (m_material) App::RequestFrame();
}

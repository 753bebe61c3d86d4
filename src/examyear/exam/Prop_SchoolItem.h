#pragma once
// Prop_SchoolItem: one line of the school list: the school's name and
// province, its labels (inline pictures of "SchoolLabelSpriteAsset", in the
// order C9, 211, 985, DFC, OPOS, Priv, Coll), its grade's stars and name.
// A tap opens the certificate for the school.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class Label;
class RichLabel;
struct Sprite;
class View;
}  // namespace engine

class GameStatus;
struct UnivCfg_Univ;

class Prop_SchoolItem : public engine::Component {
 public:
  static constexpr engine::Vec2 SIZE{980, 236};
  static constexpr const char* LABEL_SPRITE_SET = "SchoolLabelSpriteAsset";

  std::vector<std::shared_ptr<engine::Sprite>> tex_schoolBgSprites;
  engine::Handle<engine::Label> ref_rankName;
  engine::Handle<engine::Image> ref_rankStartImage;
  engine::Handle<engine::Image> ref_bg;
  engine::Handle<engine::Label> ref_schoolName;
  engine::Handle<engine::Label> ref_schoolRegion;
  engine::Handle<engine::RichLabel> ref_vocabs;

  // The star picture of a grade: "Textures/ui_school_rankStar/ui_school_rankStar_<star>".
  static std::shared_ptr<engine::Sprite> LoadRankStar(int star);
  // The inline picture tag of one label.
  static std::string AddVocab(const std::string& vocab);
  // Every label of a school, in the list's order.
  static std::string Vocabs(const UnivCfg_Univ& univ);

  // The run state a chosen school's certificate is filled from.
  GameStatus* m_status = nullptr;

  void SetData(const UnivCfg_Univ& univ);
  void OnClick();

  static Prop_SchoolItem* Create(engine::View* parent);
};

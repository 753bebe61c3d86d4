#pragma once
// Prop_Profile: one avatar in the avatar list: the picture and its name.
// A tap chooses it for the run the list was opened for (profilePath of its
// window's m_status), closes the list and refreshes the current screen, so
// the start screen shows it.
//
// Create builds the item (210 x 260: Picture 178 x 178 in a Sky ring, Name
// under it); the whole item is the button.
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class Label;
class View;
}  // namespace engine
struct Data_Profile;

class Prop_Profile : public engine::Component {
 public:
  static constexpr engine::Vec2 SIZE{210, 260};

  engine::Handle<engine::Image> ref_profile;
  engine::Handle<engine::Label> ref_name;
  std::string m_profileFile;

  void SetData(const Data_Profile& profile_data);
  void OnClick();

  static Prop_Profile* Create(engine::View* parent);
};

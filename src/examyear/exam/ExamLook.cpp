/*
 * Checks an avatar's file name against the profile table before loading its picture, and builds a
 * framed image to show one; the two are separate, so the caller puts the sprite into the returned
 * image.
 */
#include "examyear/exam/ExamLook.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/View.h"
#include "engine/widgets/Image.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/run/GameData.h"
#include "examyear/shell/ShellKit.h"

namespace ExamLook {

std::shared_ptr<engine::Sprite> LoadAvatar(std::string_view file, std::string_view who) {
  // An empty name skips both the table scan and the warning and goes straight to the default.
  if (!file.empty()) {
    for (auto& [id, p] : GameData::GetData<Data_Profile>().Dict)
      if (p.file == file) return ResourceManager::LoadProfile(file);
    std::string line = "[";
    line.append(who).append("] \"").append(file);
    line.append("\" is not an avatar of the profile table; the default picture is shown.");
    engine::Log::Warning(line);
  }
  return ResourceManager::LoadProfile("ui_profile_default");
}

engine::Image* AddAvatarFrame(engine::View* parent, engine::Vec2 anchor, float size, engine::Vec2 position) {
  // The frame is 40 larger than the picture: a size of 200 gives a 240 plate.
  engine::View* frame = ShellKit::Place(parent, "ProfileFrame", anchor, {size + 40, size + 40}, position);
  ShellKit::AddSliced(frame, "Textures/Exam/avatar_frame", 60, 60, 60, 60);
  engine::View* pic = ShellKit::Place(frame, "Profile", {0.5f, 0.5f}, {size, size}, {0, 4});
  engine::Image* image = pic->AddComponent<engine::Image>();
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

}  // namespace ExamLook

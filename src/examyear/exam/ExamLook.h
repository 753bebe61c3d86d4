#pragma once
// The pieces the exam's screens and windows share: the avatar loader that
// accepts only the avatars of the profile table, and a frame around an
// avatar.
#include <memory>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {
class Image;
struct Sprite;
class View;
}  // namespace engine

namespace ExamLook {
// The picture of avatar `file` when it is a Data_Profile file name; the
// default avatar "ui_profile_default" otherwise (a warning names it, unless
// it is empty: no avatar chosen).
std::shared_ptr<engine::Sprite> LoadAvatar(std::string_view file, std::string_view who);
// A round-cornered white frame with the avatar image inside; returns the image.
engine::Image* AddAvatarFrame(engine::View* parent, engine::Vec2 anchor, float size, engine::Vec2 position);
}  // namespace ExamLook

// Builders shared by the scenes: the avatars with their animators, volumes and cameras,
// the run's interface objects, the sounds.
#pragma once

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Contacts.h"
#include "engine/Engine.h"
#include "engine/Ui.h"

namespace scene {

constexpr int kAvatarCount = 18;

// Every state the runner's animator plays.
const std::vector<std::string>& avatarStates();

// An avatar that can run: tagged "Avatar", with an animator, a solid moving volume and
// its own game camera (hidden) behind and above it, turning with it.
engine::Object& buildAvatar(engine::Engine& e, engine::Object* parent, int index, engine::Vec3 at, float yaw);

engine::Object& uiObject(engine::Engine& e, engine::Object* parent, const std::string& name, bool shown = true);
engine::Text& uiText(engine::Engine& e, engine::Object* parent, const std::string& name, const std::string& text);

}  // namespace scene

// The street's characters as scene content: the eight pedestrian templates of the crowd
// spawners (0 to 3 girls, 4 to 7 boys) and the fixed characters of the pavements.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ArtPack.h"
#include "engine/Engine.h"

namespace scene {

// The contact layer of the street's characters: they meet everything but one another
// (nothing of theirs answers a contact with another character).
constexpr std::uint32_t kCrowdLayer = 2;
// The contact layer of the crowd's removers: they meet the street's characters only, so
// that nothing of the run (the runner, off the road or not) ever walks into one.
constexpr std::uint32_t kRemoverLayer = 4;

// A crowd remover's volume at `at`: a trigger on the remover layer, with its `DESTROYER`.
engine::Object& crowdRemover(engine::Engine& e, engine::Object* parent, const std::string& name, engine::Vec3 at,
                             engine::Vec3 size);

// Every state a street character's animator plays.
const std::vector<std::string>& streetStates();

engine::Template pedestrian(int index);
engine::PoolList<engine::Template> pedestrians();

// A character standing in the street with a fixed look, for the props of the pavements.
engine::Object& streetCharacter(engine::Engine& e, engine::Object* parent, const std::string& name, engine::Vec3 at,
                                float yaw, engine::CharacterKind kind, int look);

}  // namespace scene

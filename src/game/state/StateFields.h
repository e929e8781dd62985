// The class-wide fields by their written names ("Gameplay.avatarMovmantSpeed"), for the
// simulator and the tests.
#pragma once

#include <vector>

#include "engine/Fields.h"

namespace state {

const std::vector<engine::FieldAccess>& fieldTable();

}  // namespace state

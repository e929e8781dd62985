// A street N times as crowded: the same scene with N - 1 more crowd spawners, each with its
// remover, in rows of their own on the pavement beside the lobby street. The benchmarks and
// `numberstreet-sim`'s `crowd N` build it the same way, so their figures can be compared.
#pragma once

#include "engine/Engine.h"

namespace scene {

// `times` is at least 1 (1 is the scene as it is). Hidden, the street life and the extra rows
// stand hidden from the start: they cost what hidden objects cost.
engine::SceneDef crowded(const engine::SceneDef& base, int times, bool hidden = false);

}  // namespace scene

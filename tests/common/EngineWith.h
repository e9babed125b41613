#pragma once
#include "engine/core/Engine.h"

namespace test_support {

// An engine with the given systems added, in that order: what a test of those systems needs.
template <class... Systems>
struct EngineWith : eng::Engine {
  EngineWith() { (AddSystem<Systems>(), ...); }
};

}  // namespace test_support

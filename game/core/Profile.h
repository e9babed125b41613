#pragma once
#include <string>
#include <utility>

#include "engine/data/Fields.h"

namespace game {

// Who an opponent is on screen.
struct Profile {
  Profile() = default;
  Profile(eng::Picture portrait, std::string name) : Portrait(std::move(portrait)), Name(std::move(name)) {}
  bool empty() const { return Portrait.empty() && Name.empty(); }

  eng::Picture Portrait;
  std::string Name;
};

}  // namespace game

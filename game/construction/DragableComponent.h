#pragma once
#include "engine/core/Component.h"

namespace game {

// Marks a part as one a player may drag; level data sets it, the board does not ask.
class DragableComponent final : public eng::Component {};

}  // namespace game

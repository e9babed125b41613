#pragma once
// What a running game reaches through its engine besides scenes and systems.
#include "engine/core/Engine.h"
#include "engine/data/DataPaths.h"

namespace game {

// Provides the engine with `paths` and what lives under them: the progress and settings stores
// (read from the data folder now; in memory, with one warning, when there is none) and the
// analytics and social clients (started by the boot scene's Analytics). Once, at set-up, before
// the first scene loads and before the renderer and UI, which read their pictures from the
// assets folder given here.
void ProvideServices(eng::Engine& engine, eng::DataPaths paths);

}  // namespace game

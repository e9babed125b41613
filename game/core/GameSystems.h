#pragma once

namespace eng {
class Engine;
}

namespace game {

// Whether the engine draws pictures: a headless one has no 3D renderer at all.
enum class Drawing { Headless, Drawn };

// Adds the game's engine systems, in the order each frame stage runs them: input (read
// first), the 3D renderer when drawn, the UI (it reads this frame's input and draws over the
// 3D pass), audio, the pause keys (after the UI's taps, as a press on the menu and Escape in
// one frame always played), then tweens. The app calls it once, before the first scene loads;
// a test whose engine plays the game calls it the same way.
void AddGameSystems(eng::Engine& engine, Drawing drawing);

}  // namespace game

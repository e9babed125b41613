#pragma once
// What a level's pause menu and sound switch need, as scene rules: each refuses a scene that
// breaks it, with file and JSON path, when it loads and in --validate.
namespace eng {
class CheckedScene;
class ComponentRegistry;
class SceneReport;
}  // namespace eng

namespace game::pause_rules {

// Every level of the build list (all but the boot scene) has exactly one PauseMenu; a scene
// outside the list (a test's or a designer's scratch level) may go without one.
void EveryLevelCanBePaused(const eng::CheckedScene& scene, eng::SceneReport& report);
// Wherever a PauseMenu is, it is live from load on a canvas that works while paused, its
// overlay holds a shown Resume, sound and Quit button bound to it, the HUD shows a sound
// button bound to it, and its sound icon lists name objects.
void PauseMenuIsWired(const eng::CheckedScene& scene, eng::SceneReport& report);
// Only the pause canvas works while paused: any other would let taps change the game
// under the menu while it stands still.
void OnlyThePauseCanvasWorksWhilePaused(const eng::CheckedScene& scene, eng::SceneReport& report);

void AddTo(eng::ComponentRegistry& registry);

}  // namespace game::pause_rules

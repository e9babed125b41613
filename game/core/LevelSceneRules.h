#pragma once
// What makes a level whole across its phases, as scene rules: each refuses a scene that
// breaks it, with file and JSON path, when it loads and in --validate.
namespace eng {
class CheckedScene;
class ComponentRegistry;
class SceneReport;
}  // namespace eng

namespace game::whole_level_rules {

// A level of the build list holds every manager its phases call on: without one, the phase
// that needs it never ends. A scene outside the list (a test's level) may stage fewer.
void EveryManagerIsThere(const eng::CheckedScene& scene, eng::SceneReport& report);
// Nothing outside the battle object stands where the robots fight: the run's walls, props,
// bases and board stay in place through the battle, and a robot boxed in by them never lands
// a punch.
void TheRingStandsApartFromTheRun(const eng::CheckedScene& scene, eng::SceneReport& report);

void AddTo(eng::ComponentRegistry& registry);

}  // namespace game::whole_level_rules

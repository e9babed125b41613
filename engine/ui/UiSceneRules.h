#pragma once
// Scene rules the UI library adds to every scene's checks (RegisterUiComponents registers them).
namespace eng {

class CheckedScene;
class SceneReport;

// A scale of 0 is for a UI panel that grows in (an object with a UiRect): anything else at 0
// is flattened to nothing, cannot be struck or reached, and leaves what follows it (a camera,
// a pick ray) without a direction. Templates the scene's fields spawn are held to it too.
void OnlyPanelsStartFlat(const CheckedScene& scene, SceneReport& report);

}  // namespace eng

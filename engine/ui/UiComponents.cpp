#include "engine/ui/UiComponents.h"

#include <cstdio>
#include <optional>

#include "engine/data/Registry.h"
#include "engine/data/SceneRules.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RunOnCreate.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSceneRules.h"

namespace eng {

namespace {

// A press lands on the stick only inside its object's rect, and the stick is drawn round the
// finger: a rect under a canvas, at least the stick's radius each way, or the level cannot be
// steered.
void JoysticksCanBePressed(const BuiltScene& scene, SceneReport& report) {
  for (const Joystick* j : scene.All<Joystick>()) {
    const std::optional<UiLayout> l = UiRect::LayoutOf(j->transform());
    if (!l) {
      report.Error(scene.PointerOf(*j),
                   "the Joystick is not below a Canvas: no press reaches it; place it in the HUD's canvas");
      continue;
    }
    const Vec2 size = l->size();
    if (size.x >= j->radius() && size.y >= j->radius()) continue;
    char numbers[120];
    std::snprintf(numbers, sizeof numbers, "%g x %g reference units, less than its _radius %g",
                  static_cast<double>(size.x), static_cast<double>(size.y), static_cast<double>(j->radius()));
    report.Error(scene.PointerOf(*j), std::string("the Joystick's area is ") + numbers +
                                          " each way: a press has no room; give its UiRect a size (or anchors) that "
                                          "covers where the thumb goes");
  }
}

// Rows are laid out inside the container's own rect: without one they pile up where they were
// made.
void ScrollContainersHaveARect(const CheckedScene& scene, SceneReport& report) {
  for (const CheckedScene& s : scene.WithTemplates())
    for (const CheckedComponent* c : s.ComponentsOf<ScrollContainer>()) {
      bool rect = false;
      for (const CheckedComponent& other : s.components())
        rect = rect || (other.object == c->object && dynamic_cast<const UiRect*>(s.Prototype(other)));
      if (!rect)
        report.ErrorAt(s, *c, "", "the ScrollContainer has no UiRect on its object to lay its rows out in: add one");
    }
}

}  // namespace

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<Canvas>("Canvas");
  registry.Register<UiRect>("UiRect");
  registry.Register<Image>("Image");
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
  registry.Register<ScrollContainer>("ScrollContainer");
  registry.Register<Joystick>("Joystick");
  registry.Register<RunOnCreate>("RunOnCreate");
  registry.RegisterAction<Button>("Press", &Button::Press);
  registry.AddBuiltSceneRule<Joystick>("JoysticksCanBePressed", JoysticksCanBePressed);
  registry.AddSceneRule("OnlyPanelsStartFlat", OnlyPanelsStartFlat);
  registry.AddSceneRule("ScrollContainersHaveARect", ScrollContainersHaveARect);
}

}  // namespace eng

#include "engine/ui/UiComponents.h"

#include "engine/data/Registry.h"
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
  registry.AddSceneRule(OnlyPanelsStartFlat);
}

}  // namespace eng

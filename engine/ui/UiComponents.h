#pragma once

namespace eng {

class ComponentRegistry;

// Registers Canvas, UiRect, Image, Text, Button, ScrollContainer and Joystick by those names.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace eng

#pragma once
// Tells which field a missing reference was read from, so that the engine's error log says
// "PlayerController.OnFrame on 'Player': field _joy (Joystick) was destroyed", or for an empty
// one "...: missing reference to Joystick; field _joy is empty", instead of naming only the type. Core cannot see
// fields; whoever sets an engine up gives it this one.
#include <string>

namespace eng {

class Component;
class Engine;
class MissingReference;

// The field of `owner` that holds the missing handle ("field _target (SceneObject) was
// destroyed"), or for an empty reference the empty fields of its type; empty when none does.
std::string NameMissingField(const Component& owner, const MissingReference& missing);
// Makes `engine` use it; the game's set-up does so for every engine it makes.
void InstallMissingFieldNamer(Engine& engine);

}  // namespace eng

#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Registry.h"
#include "engine/ui/UiRect.h"

namespace eng {

void Button::Fields(FieldVisitor& v) {
  v.Field("_onClick", onClick_);
  v.Field("_interactable", interactable_);
  v.Field("_pressScale", pressScale_);
}

void Button::SetPressed(bool pressed) {
  pressed_ = pressed;
  if (auto* rect = GetComponent<UiRect>()) rect->SetFeedbackScale(pressed ? pressScale_ : 1.0f);
}

void Button::Press() {
  Ref<Button> self(this);
  const ComponentRegistry& registry = ComponentRegistry::Global();
  // Copies: an action may rebind or destroy this button.
  const std::vector<ActionBinding> actions = onClick_;
  for (const ActionBinding& a : actions) {
    Component* target = a.target.Get();
    if (!target) {
      Log::Error("Button '" + name() + "': action '" + a.action + "' has no target (empty or destroyed)");
      continue;
    }
    Engine::Guard(*this, "press", [&] {
      if (!registry.Invoke(*target, a.action))
        Log::Error("Button '" + name() + "': " + target->TypeName() + " on '" + target->name() + "' has no action '" +
                   a.action + "'");
    });
    if (!self) return;
  }
  const auto listeners = listeners_;
  for (const auto& f : listeners) {
    Engine::Guard(*this, "press", f);
    if (!self) return;
  }
}

}  // namespace eng

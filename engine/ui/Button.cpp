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
    // An error inside the action is the target's: it is reported under the type (by its data
    // name) and action a designer looks for, naming the button that ran it. Named before the
    // call, since outside the frame loop the action may destroy its own object on the spot.
    std::string type = registry.NameOf(*target);
    if (type.empty()) type = target->TypeName();
    const std::string object = target->name();
    const std::string where = type + "." + a.action + " (bound on button '" + name() + "') on '" + object + "': ";
    try {
      if (!registry.Invoke(*target, a.action))
        Log::Error("Button '" + name() + "': " + type + " on '" + object + "' has no action '" + a.action + "'");
    } catch (const std::exception& e) {
      Log::Error(where + e.what());
    } catch (...) {
      Log::Error(where + "unknown error");
    }
    if (!self) return;
  }
  const auto listeners = listeners_;
  for (const auto& f : listeners) {
    Engine::Guard(*this, "press", f);
    if (!self) return;
  }
}

}  // namespace eng

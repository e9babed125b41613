/*
 * Runs a button's press, data-bound actions first and then code listeners, and scales its rect
 * while it is held.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/data/BoundActions.h"
#include "engine/ui/UiRect.h"

namespace eng {

void Button::Fields(FieldVisitor& v) {
  v.Field("_onClick", onClick_);
  v.Field("_interactable", interactable_);
  v.Field("_pressScale", pressScale_, {0.1, 10.0});
}

void Button::SetPressed(bool pressed) {
  pressed_ = pressed;
  if (auto* rect = GetComponent<UiRect>()) rect->SetFeedbackScale(pressed ? pressScale_ : 1.0f);
}

void Button::Press() {
  Ref<Button> self(this);
  if (!RunBoundActions(onClick_, *this, "Button '" + name() + "'", "button '" + name() + "'")) return;
  // Iterates over a copy, so a listener that calls AddListener cannot invalidate the loop; the new
  // one first runs on the next press.
  const auto listeners = listeners_;
  for (const auto& f : listeners) {
    Engine::Guard(*this, "press", f);
    if (!self) return;
  }
}

}  // namespace eng

#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Fields.h"

namespace eng {

// A press target. A press that goes down and comes up on its rect runs its actions (bound
// in data to registered actions of components) and then its code listeners; while it is
// held over the rect the button is drawn at its press scale. The topmost button under the
// pointer takes the press. Press routing is done by the UI system at the input stage.
class Button final : public Component {
 public:
  std::string TypeName() const override { return "Button"; }
  void Fields(FieldVisitor& v) override;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  float pressScale() const { return pressScale_; }
  // The data-bound actions of a press ("_onClick": a list of {"target", "action"}).
  std::vector<ActionBinding>& onClick() { return onClick_; }
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  // Room for `count` more listeners, for code that adds them in play and must not allocate then.
  void ReserveListeners(std::size_t count) { listeners_.reserve(listeners_.size() + count); }

  // What a completed press does: every bound action in order, then the listeners. A
  // missing target or action is logged with the button's name, an error inside an action
  // with its target's ("Type.Action (bound on button 'B') on 'Object': what"); the others
  // still run.
  void Press();
  // Held down on it right now.
  bool pressed() const { return pressed_; }

 protected:
  void OnDisable() override { SetPressed(false); }

 private:
  friend class UiSystem;
  void SetPressed(bool pressed);

  std::vector<ActionBinding> onClick_;
  bool interactable_ = true;
  float pressScale_ = 0.95f;
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
};

}  // namespace eng

/*
 * Forwards a component's lookups to the object it is attached to: transform(), name() and log()
 * need one, while SetEnabled and enginePtr() also work without.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already changed here, so the refresh sees the new value.
  if (object_) object_->RefreshComponent(*this);
}

Engine* Component::enginePtr() const { return object_ ? object_->scene().engine() : nullptr; }
Engine& Component::engine() const {
  if (Engine* e = enginePtr()) return *e;
  throw MissingReference("Engine");
}

Logger& Component::log() const { return object_->scene().log(); }

// typeid on *this yields the object's actual class, so subclasses need no override.
std::string Component::TypeName() const { return Demangle(typeid(*this)); }

}  // namespace eng

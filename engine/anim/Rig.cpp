/*
 * Finds bones by name below the rig's object, remembers how they stood, and writes poses relative
 * to that. The first Drive binds, and later ones go straight to Animate until Rebind asks for a
 * new search. A derived rig poses bones by the indices AddBone returned.
 */
#include "engine/anim/Rig.h"

#include "engine/anim/Animator.h"
#include "engine/core/Logger.h"
#include "engine/core/SceneObject.h"

namespace eng {

void Rig::Drive(Animator& animator, float dt) {
  if (!bound_) Bind(animator);
  Animate(animator, dt);
}

void Rig::Bind(Animator& animator) {
  bones_.clear();
  bound_ = true;
  DeclareBones();
  DeclareParameters(animator);
  std::string missing;
  // An absent optional bone has an empty name, so only required ones are listed.
  for (const Bone& b : bones_)
    if (!b.name.empty() && !b.transform) missing += (missing.empty() ? "\"" : ", \"") + b.name + "\"";
  if (!missing.empty())
    log().Warning(TypeName() + " on '" + name() + "': no bone named " + missing +
                  " below it; those parts stay still (rename the child or set the bone's name field)");
}

void Rig::Rebind() {
  // The next Bind takes the current transforms as rest, so a pose left in place would become the
  // new rest.
  RestorePose();
  bound_ = false;
}

int Rig::AddBone(const std::string& name, bool required) {
  Bone b;
  Transform* t = name.empty() ? nullptr : FindBone(name);
  // Optional bones that are absent are not worth a message; required ones are.
  b.name = required ? name : std::string();
  if (t) {
    b.name = name;
    b.transform = t;
    b.restPosition = t->localPosition();
    b.restRotation = t->localRotation();
  }
  // A missing bone still takes a slot, so indices keep to the declaration order.
  bones_.push_back(std::move(b));
  return static_cast<int>(bones_.size()) - 1;
}

Transform* Rig::FindBone(const std::string& name) const {
  // Depth first, hidden children included: a bone is a bone whether its part shows or not.
  auto search = [&](auto& self, const Transform& t) -> Transform* {
    for (Transform* c : t.children()) {
      if (c->object().name() == name) return c;
      if (Transform* found = self(self, *c)) return found;
    }
    return nullptr;
  };
  return search(search, transform());
}

Transform* Rig::bone(int index) const {
  if (index < 0 || index >= static_cast<int>(bones_.size())) return nullptr;
  return bones_[index].transform.Get();
}

void Rig::Pose(int index, const BonePose& pose) {
  if (index < 0 || index >= static_cast<int>(bones_.size())) return;
  Bone& b = bones_[index];
  Transform* t = b.transform.Get();
  if (!t) return;
  // Starting from rest keeps offsets from adding up: rest 1 and offset 0.1 give 1.1 on every
  // frame.
  t->SetLocalPosition(b.restPosition + pose.offset);
  t->SetLocalRotation(b.restRotation * Euler(pose.euler));
}

void Rig::RestorePose() {
  for (Bone& b : bones_)
    if (Transform* t = b.transform.Get()) {
      t->SetLocalPosition(b.restPosition);
      t->SetLocalRotation(b.restRotation);
    }
  ResetMotion();
}

}  // namespace eng

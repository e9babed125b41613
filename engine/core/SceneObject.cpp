#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace eng {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  transform_.object_ = this;
}

SceneObject::~SceneObject() {
  // Components go before the transform they may still read.
  for (auto& c : components_) scene_->registry().Unbook(*c);
  components_.clear();
}

void SceneObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  scene_->registry().Book(c);
  RefreshComponent(c);
  return c;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void SceneObject::RefreshActive() {
  // First settle the flags of the whole subtree, then run hooks, so that a hook sees
  // its children already shown or hidden.
  // One list of the scene's for every call, kept between them: showing and hiding things is
  // steady play, not a reason to allocate. A hook that shows or hides more appends past this
  // call's part and takes its own part off again before this one goes on.
  std::vector<Ref<SceneObject>>& changed = scene_->refreshScratch_;
  const std::size_t first = changed.size();
  auto settle = [&](auto& self, SceneObject& o) -> void {
    const Transform* p = o.transform_.parent();
    const bool now = o.activeSelf_ && (p ? p->object().activeInHierarchy_ : true);
    if (now == o.activeInHierarchy_) return;  // subtree below keeps its state
    o.activeInHierarchy_ = now;
    changed.emplace_back(o);
    for (Transform* c : o.transform_.children()) self(self, c->object());
  };
  settle(settle, *this);
  const std::size_t end = changed.size();
  for (std::size_t k = first; k < end; ++k) {
    SceneObject* o = changed[k].Get();
    if (!o || o->dormant_) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) o->RefreshComponent(*o->components_[i]);
  }
  changed.resize(first);
}

void SceneObject::RefreshComponent(Component& c) {
  // An object being freed never comes back to life: a hook of its teardown that enables
  // a component would leave it in the live lists after it is gone.
  if (dormant_ || c.destroyPending_ || (freeing_ && !c.live_)) return;
  Ref<Component> alive(c);
  if (activeInHierarchy_ && !c.created_) {
    c.created_ = true;
    Engine::Guard(c, "OnCreate", [&] { c.OnCreate(); });
    if (!alive) return;
  }
  const bool want = activeInHierarchy_ && c.enabled_ && !c.destroyPending_ && !dormant_;
  if (want && !c.live_) {
    scene_->SetLive(c, true);
    c.BecameLive();
    Engine::Guard(c, "OnEnable", [&] { c.OnEnable(); });
  } else if (!want && c.live_) {
    scene_->SetLive(c, false);
    Engine::Guard(c, "OnDisable", [&] { c.OnDisable(); });
    if (alive) c.StoppedLive();
  }
}

void SceneObject::RemoveComponent(Component& c) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == &c; });
  if (it == components_.end()) return;
  scene_->registry().Unbook(c);
  components_.erase(it);
}

}  // namespace eng

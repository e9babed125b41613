#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"

namespace eng {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { Teardown(); }

Logger& Scene::log() {
  if (engine_) return engine_->log();
  if (!ownLog_) ownLog_ = std::make_unique<Logger>();
  return *ownLog_;
}

SceneObject& Scene::CreateDormant(std::string name, Transform* parent) {
  if (parent && parent->object().freeing_) {
    // Made by a teardown hook under what is being freed (an effect, say): it outlives it.
    log().Warning("'" + name + "' is made at the top of the scene: its parent '" + parent->object().name() +
                  "' is being destroyed");
    parent = nullptr;
  }
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject& o = *owned;
  Own(std::move(owned));
  if (parent) {
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
  } else {
    AddRoot(o);
  }
  o.activeInHierarchy_ = o.activeSelf_ && (parent ? parent->object().activeInHierarchy() : true);
  return o;
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  SceneObject& o = CreateDormant(std::move(name), parent);
  if (started_) Wake(o);
  return o;
}

void Scene::Wake(SceneObject& root) {
  std::vector<Ref<SceneObject>> order;
  auto collect = [&](auto& self, SceneObject& o) -> void {
    o.dormant_ = false;
    order.emplace_back(o);
    for (Transform* c : o.transform_.children()) self(self, c->object());
  };
  collect(collect, root);
  // Flags may have been set while dormant: settle them before any hook runs.
  for (auto& ref : order) {
    SceneObject& o = *ref;
    const Transform* p = o.transform_.parent();
    o.activeInHierarchy_ = o.activeSelf_ && (p ? p->object().activeInHierarchy() : true);
  }
  for (auto& ref : order) {
    SceneObject* o = ref.Get();
    if (!o) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) o->RefreshComponent(*o->components_[i]);
  }
}

void Scene::Start() {
  if (started_) return;
  started_ = true;
  std::vector<Ref<SceneObject>> roots(roots_.begin(), roots_.end());
  for (auto& r : roots)
    if (SceneObject* o = r.Get()) Wake(*o);
  for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->OnSceneStarted();
}

SceneObject* Scene::FindObject(std::string_view name, bool includeInactive) const {
  SceneObject* found = nullptr;
  Walk(
      [&](SceneObject& o) {
        if (!includeInactive && !o.activeInHierarchy()) return false;
        if (o.name() == name) found = &o;
        return true;
      },
      [&] { return found != nullptr; });
  return found;
}

void Scene::Own(std::unique_ptr<SceneObject> o) {
  o->ownedAt_ = objects_.size();
  objects_.push_back(std::move(o));
  // There are never more roots than objects: with this room, whatever is unparented during
  // play (a dropped part) becomes a root without growing the list.
  if (roots_.capacity() < objects_.capacity()) roots_.reserve(objects_.capacity());
  // Likewise a teardown lists each object of the scene at most once.
  if (destroyOrder_.capacity() < objects_.capacity()) destroyOrder_.reserve(objects_.capacity());
}

std::unique_ptr<SceneObject> Scene::Disown(SceneObject& o) {
  // Swap with the last: taking one object out costs the same however many there are.
  const std::size_t at = o.ownedAt_;
  std::unique_ptr<SceneObject> owned = std::move(objects_[at]);
  if (at + 1 != objects_.size()) {
    objects_[at] = std::move(objects_.back());
    objects_[at]->ownedAt_ = at;
  }
  objects_.pop_back();
  return owned;
}

void Scene::AddRoot(SceneObject& o, int index) {
  if (index < 0 || index > static_cast<int>(roots_.size()))
    roots_.push_back(&o);
  else
    roots_.insert(roots_.begin() + index, &o);
}

void Scene::RemoveRoot(SceneObject& o) { roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end()); }

void Scene::SetLive(Component& c, bool live) {
  c.live_ = live;
  if (live)
    registry_.Add(c);
  else
    registry_.Remove(c);
}

void Scene::DestroyNow(Component& c) {
  if (auto* t = dynamic_cast<Transform*>(&c)) {
    DestroyNow(t->object());
    return;
  }
  SceneObject& o = c.object();
  Ref<Component> alive(c);
  c.destroyPending_ = true;
  if (c.live_) {
    SetLive(c, false);
    Engine::Guard(c, "OnDisable", [&] { c.OnDisable(); });
    if (alive) c.StoppedLive();
  }
  if (alive && c.created_) Engine::Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
  if (alive) o.RemoveComponent(c);
}

void Scene::DestroyNow(SceneObject& root) {
  if (root.freeing_) return;  // an outer call is already taking this subtree down
  // One list for every call, kept between them; a hook that destroys more appends past this
  // call's part and takes its part off before this one goes on.
  std::vector<SceneObject*>& orders = destroyOrder_;
  const std::size_t first = orders.size();
  auto collect = [&](auto& self, SceneObject& o) -> void {
    o.destroyPending_ = true;
    o.freeing_ = true;
    orders.push_back(&o);
    for (Transform* c : o.transform_.children()) self(self, c->object());
  };
  collect(collect, root);
  const std::size_t end = orders.size();
  for (std::size_t k = first; k < end; ++k) {
    SceneObject* o = orders[k];
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (!c.live_) continue;
      SetLive(c, false);
      Engine::Guard(c, "OnDisable", [&] { c.OnDisable(); });
      c.StoppedLive();
    }
  }
  for (std::size_t k = first; k < end; ++k) {
    SceneObject* o = orders[k];
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.created_ && !c.destroyPending_) {
        c.destroyPending_ = true;
        Engine::Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
      }
    }
  }
  // Unlink the subtree, then free it children first.
  if (Transform* p = root.transform_.parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &root.transform_), sib.end());
  } else {
    RemoveRoot(root);
  }
  for (std::size_t k = end; k-- > first;) Disown(*orders[k]).reset();
  orders.resize(first);
}

void Scene::MoveRootTo(SceneObject& root, Scene& other) {
  if (&other == this || root.transform_.parent_) return;
  if (root.freeing_) {
    // Its teardown is under way (a hook asked to keep it): it goes with its scene's objects.
    log().Warning("'" + root.name() + "' cannot move to scene '" + other.name() + "': it is being destroyed");
    return;
  }
  ++other.transformWrites_;  // what arrives has poses the other scene's modules have not seen
  std::vector<SceneObject*> order;
  auto collect = [&](auto& self, SceneObject& o) -> void {
    order.push_back(&o);
    for (Transform* c : o.transform_.children()) self(self, c->object());
  };
  collect(collect, root);
  RemoveRoot(root);
  for (SceneObject* o : order) {
    other.Own(Disown(*o));
    o->scene_ = &other;
    for (auto& c : o->components_) {
      const bool live = c->IsLive();
      if (live) registry_.Remove(*c);
      registry_.Unbook(*c);
      other.registry_.Book(*c);
      if (live) other.registry_.Add(*c);
    }
  }
  other.AddRoot(root);
  // Tell the systems that follow their components; a hook may change the tree, so hold refs.
  std::vector<Ref<Component>> moved;
  for (SceneObject* o : order)
    for (auto& c : o->components_) moved.emplace_back(*c);
  for (auto& ref : moved)
    if (Component* c = ref.Get()) Engine::Guard(*c, "OnMovedScene", [&] { c->OnMovedScene(*this); });
}

void Scene::Teardown() {
  if (tearingDown_) return;
  tearingDown_ = true;
  // Front to back, in batches, so each root's going costs the same however many there are.
  // Hooks may make roots (taken in the next batch), destroy others or send one elsewhere.
  std::vector<Ref<SceneObject>> batch;
  while (!roots_.empty()) {
    batch.assign(roots_.begin(), roots_.end());
    roots_.clear();
    for (auto& ref : batch)
      if (SceneObject* o = ref.Get(); o && &o->scene() == this) DestroyNow(*o);
  }
  objects_.clear();
  // Modules last: components unregistered from them in their disable hooks.
  while (!modules_.empty()) modules_.pop_back();
}

}  // namespace eng

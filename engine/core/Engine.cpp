#include "engine/core/Engine.h"

#include "engine/core/BlockPool.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Behaviour.h"

namespace eng {

Engine::Engine() : Engine(std::make_unique<Logger>(), nullptr) {}
Engine::Engine(Logger& log) : Engine(nullptr, &log) {}

Engine::Engine(std::unique_ptr<Logger> own, Logger* log)
    : ownLog_(std::move(own)),
      log_(log ? *log : *ownLog_),
      persistent_(NewScene("kept across loads", -1)),
      scene_(NewScene("empty", -1)) {
  BlockPool::Prepare();  // routine frames and tweens of the first level find their blocks
  // The two destroy lists trade storage each flush, so both keep room for a busy frame's
  // destroys (a part delivered, a car gone, a burst of lettering) from the start.
  destroyQueue_.reserve(kDestroysPerFrame);
  destroyBatch_.reserve(kDestroysPerFrame);
  persistent_->Start();
  scene_->Start();
}

Engine::~Engine() {
  inFrame_ = true;  // destroys requested by teardown hooks need no flush
  Unload(scene_);
  Unload(persistent_);
  systems_.clear();
  while (!services_.empty()) services_.pop_back();  // newest first: a later one may use an earlier
  log_.FlushRepeats();
}

Ref<Object>& Engine::CacheSlot(std::type_index key) {
  for (CacheEntry& c : caches_)
    if (c.type == key) return c.object;
  caches_.push_back({key, {}});
  return caches_.back().object;
}

std::unique_ptr<Scene> Engine::NewScene(std::string name, int buildIndex) {
  auto scene = std::make_unique<Scene>(std::move(name), buildIndex);
  scene->engine_ = this;
  return scene;
}

std::array<Scene*, 2> Engine::loadedScenes() { return {scene_.get(), persistent_.get()}; }

void Engine::Unload(std::unique_ptr<Scene>& slot) {
  for (auto& s : systems_) s.system->SceneUnloading(*slot);
  // The going scene's hooks may search or spawn: they meet an empty scene in its place, never a
  // missing one, and no longer find the objects being taken down.
  std::unique_ptr<Scene> old = std::exchange(slot, NewScene("empty", -1));
  old.reset();
}

void Engine::ReportError(const Component& c, const char* hook, const char* what) {
  std::string message = what;
  // Every caller reports from inside its catch, so the error itself is still at hand: a
  // missing reference is told by the field that held it, when that can be found.
  const Engine* engine = c.enginePtr();
  if (const MissingReference::FieldNamer namer = engine ? engine->fieldNamer_ : nullptr;
      namer && std::current_exception()) {
    try {
      std::rethrow_exception(std::current_exception());
    } catch (const MissingReference& missing) {
      if (std::string field = namer(c, missing); !field.empty()) message = field;
    } catch (...) {
    }
  }
  c.log().Error(c.TypeName() + "." + hook + " on '" + c.name() + "': " + message);
}

void Engine::QueueStart(Behaviour& b) { startQueue_.emplace_back(b); }

template <class F>
void Engine::ForEachLiveBehaviour(F&& f) {
  for (Scene* s : {persistent_.get(), scene_.get()})
    for (Behaviour* b : s->Live<Behaviour>())
      if (b->IsLive()) f(*b);
}

void Engine::Frame(float dt) {
  ++framesRun_;
  log_.FrameStarted();
  if (paused_) return PausedFrame(dt);
  inFrame_ = true;
  UpdateClocks(dt);
  // 1. input
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->InputStage();
  // 2. physics, once per due fixed step
  RunPhysicsSteps();
  // 3. first activations
  RunStarts();
  // 4. per-frame logic
  ForEachLiveBehaviour([](Behaviour& b) {
    if (b.IsStarted()) Guard(b, "OnFrame", [&] { b.OnFrame(); });
  });
  // 5. agents move, routines resume
  for (Scene* s : {persistent_.get(), scene_.get()})
    s->ForEachModule([&](SceneModule& m) { m.AgentStage(time_.deltaTime); });
  ResumeRoutines(WaitKind::Frame);
  // 6. tweens, then animation controllers
  for (std::size_t i = 0; i < systems_.size(); ++i)
    systems_[i].system->TweenStage(time_.deltaTime, time_.unscaledDeltaTime);
  for (Scene* s : {persistent_.get(), scene_.get()})
    s->ForEachModule([&](SceneModule& m) { m.AnimateStage(time_.deltaTime); });
  // 7. after all per-frame work
  ForEachLiveBehaviour([](Behaviour& b) {
    if (b.IsStarted()) Guard(b, "OnLateFrame", [&] { b.OnLateFrame(); });
  });
  // 8. render (scene modules first: they settle what is drawn, e.g. interpolated bodies)
  for (Scene* s : {persistent_.get(), scene_.get()}) s->ForEachModule([](SceneModule& m) { m.RenderStage(); });
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->RenderStage(*scene_);
  // 9. deferred destroys, then a pending scene load
  FinishFrame();
}

void Engine::PausedFrame(float dt) {
  inFrame_ = true;
  // The clocks are left alone: a game that reads them must find them where it paused.
  const float step = std::clamp(dt, 0.0f, std::max(time_.maximumDeltaTime, 0.0f));
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->InputStage();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->PausedStage(step);
  // Scene modules' render stage is skipped: what they settle (interpolated bodies) was
  // settled by the last running frame and nothing moved since.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->RenderStage(*scene_);
  FinishFrame();
}

void Engine::FinishFrame() {
  FlushDestroys();
  if (pendingLoad_ >= 0) {
    const int index = pendingLoad_;
    pendingLoad_ = -1;
    ReplaceScene(index);
    FlushDestroys();
  }
  inFrame_ = false;
  log_.FrameEnded();
}

void Engine::UpdateClocks(float dt) {
  dt = std::clamp(dt, 0.0f, std::max(time_.maximumDeltaTime, 0.0f));
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * std::max(time_.timeScale, 0.0f);
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  ++time_.frameCount;
}

void Engine::RunPhysicsSteps() {
  const double step = time_.fixedDeltaTime;
  if (step <= 0.0) return;
  physicsAccumulator_ += time_.deltaTime;
  int steps = 0;
  while (physicsAccumulator_ >= step - 1e-9 && steps < time_.maxStepsPerFrame) {
    physicsAccumulator_ -= step;
    ++steps;
    time_.fixedTime += step;
    ++time_.physicsStepCount;
    ForEachLiveBehaviour([](Behaviour& b) {
      if (b.IsStarted()) Guard(b, "OnPhysicsStep", [&] { b.OnPhysicsStep(); });
    });
    for (Scene* s : {persistent_.get(), scene_.get()})
      s->ForEachModule([&](SceneModule& m) { m.PhysicsStage(time_.fixedDeltaTime); });
    ResumeRoutines(WaitKind::PhysicsStep);
  }
  // A long stall does not snowball into ever more steps.
  if (steps == time_.maxStepsPerFrame) physicsAccumulator_ = std::min(physicsAccumulator_, step);
  time_.physicsAlpha = static_cast<float>(std::clamp(physicsAccumulator_ / step, 0.0, 1.0));
}

void Engine::RunStarts() {
  // Starts may queue more starts: those wait for the next frame. The two lists swap so
  // their storage is reused.
  std::vector<Ref<Behaviour>>& due = startBatch_;
  due.swap(startQueue_);
  for (auto& ref : due) {
    Behaviour* b = ref.Get();
    if (!b || b->started_) continue;
    b->startQueued_ = false;
    if (!b->IsLive()) continue;  // queued again when it is shown
    b->started_ = true;
    ++startsRun_;
    Guard(*b, "OnStart", [&] { b->OnStart(); });
  }
  due.clear();
}

void Engine::ResumeRoutines(WaitKind stage) {
  ForEachLiveBehaviour([stage](Behaviour& b) { b.ResumeRoutines(stage); });
}

void Engine::Destroy(SceneObject& object) {
  if (!inFrame_) {
    object.scene().DestroyNow(object);
    return;
  }
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyQueue_.emplace_back(static_cast<Object*>(&object));
}

void Engine::Destroy(Component& component) {
  if (auto* t = dynamic_cast<Transform*>(&component)) {
    Destroy(t->object());
    return;
  }
  if (!inFrame_) {
    component.object().scene().DestroyNow(component);
    return;
  }
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  destroyQueue_.emplace_back(static_cast<Object*>(&component));
}

void Engine::FlushDestroys() {
  // Destroy hooks may destroy more: keep going until the queue stays empty.
  while (!destroyQueue_.empty()) {
    // The two lists trade storage back and forth: a delivered part allocates nothing.
    destroyBatch_.swap(destroyQueue_);
    for (auto& ref : destroyBatch_) {
      Object* o = ref.Get();
      if (!o) continue;
      if (auto* so = dynamic_cast<SceneObject*>(o))
        so->scene().DestroyNow(*so);
      else if (auto* c = dynamic_cast<Component*>(o))
        c->object().scene().DestroyNow(*c);
    }
    destroyBatch_.clear();
  }
}

void Engine::SetScene(std::unique_ptr<Scene> scene) {
  const bool outer = !inFrame_;
  inFrame_ = true;
  Unload(scene_);  // the old scene is gone completely before the new one wakes
  if (scene) {
    scene->engine_ = this;
    scene_ = std::move(scene);
  }
  ++scenesSet_;
  scene_->Start();
  if (outer) {
    FlushDestroys();
    inFrame_ = false;
  }
}

bool Engine::LoadScene(int buildIndex) {
  if (inFrame_) {
    pendingLoad_ = buildIndex;
    return true;
  }
  return ReplaceScene(buildIndex);
}

bool Engine::ReplaceScene(int buildIndex) {
  if (!provider_) {
    lastLoadError_ = "no scene list is set up";
    log_.Error("cannot load scene " + std::to_string(buildIndex) + ": " + lastLoadError_);
    return false;
  }
  std::string error;
  std::optional<SceneRecipe> recipe = provider_(buildIndex, error);
  if (!recipe) {
    lastLoadError_ = error;
    log_.Error("cannot load scene " + std::to_string(buildIndex) + ": " + error);
    return false;
  }
  lastLoadError_.clear();
  const bool outer = !inFrame_;
  inFrame_ = true;
  Unload(scene_);
  scene_ = NewScene(recipe->name, buildIndex);
  BlockPool::Prepare();  // what the last level took is topped up before this one plays
  try {
    recipe->build(*scene_);
  } catch (const std::exception& e) {
    // Checked data should never get here; start nothing rather than half a level.
    lastLoadError_ = e.what();
    log_.Error("cannot build scene " + std::to_string(buildIndex) + ": " + e.what());
    scene_ = NewScene("empty", -1);
  }
  ++scenesSet_;
  scene_->Start();
  if (outer) {
    FlushDestroys();
    inFrame_ = false;
  }
  return lastLoadError_.empty();
}

void Engine::KeepAcrossLoads(SceneObject& object) {
  Transform& root = object.transform().root();
  if (&root.object() != &object) log_.Warning("'" + object.name() + "' is not a root object: its whole tree is kept");
  if (&root.object().scene() != persistent_.get()) root.object().scene().MoveRootTo(root.object(), *persistent_);
}

void Destroy(SceneObject& o) {
  if (Engine* e = o.scene().engine())
    e->Destroy(o);
  else
    o.scene().DestroyNow(o);
}
void Destroy(Component& c) {
  if (Engine* e = c.enginePtr())
    e->Destroy(c);
  else if (auto* t = dynamic_cast<Transform*>(&c))
    t->object().scene().DestroyNow(t->object());
  else
    c.object().scene().DestroyNow(c);
}

SceneObject& Instantiate(Engine& engine, const ObjectTemplate& tmpl, Transform* parent) {
  Scene& scene = parent ? parent->object().scene() : engine.scene();
  SceneObject& root = tmpl.Build(scene, parent);
  scene.Wake(root);
  return root;
}

SceneObject& Instantiate(Engine& engine, const ObjectTemplate& tmpl, const Vec3& position, const Quat& rotation,
                         Transform* parent) {
  Scene& scene = parent ? parent->object().scene() : engine.scene();
  SceneObject& root = tmpl.Build(scene, parent);
  root.transform().SetPositionAndRotation(position, rotation);
  scene.Wake(root);
  return root;
}

}  // namespace eng

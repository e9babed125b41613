#pragma once
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace eng {

class Behaviour;

// An engine-wide system (input, tweens, renderer): lives as long as the engine.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void InputStage() {}
  virtual void TweenStage(float /*dt*/, float /*unscaledDt*/) {}
  virtual void RenderStage(Scene& /*scene*/) {}
  // Stands in for the tween stage while the engine is paused, with the real frame time: only
  // what belongs to the paused screen (its pop-in) may move here.
  virtual void PausedStage(float /*unscaledDt*/) {}
  // A scene is about to be torn down (before its objects go).
  virtual void SceneUnloading(Scene& /*scene*/) {}
};

// How to build a scene: checked in full before the old scene goes, built after.
struct SceneRecipe {
  std::string name;
  std::function<void(Scene&)> build;  // creates the (dormant) objects
};
// Returns the recipe for a build index, or nullopt with `error` set (nothing is touched).
using SceneProvider = std::function<std::optional<SceneRecipe>(int buildIndex, std::string& error)>;

// The frame loop, and the owner of the running game's state. Nothing reaches an engine through a
// global: a component through its engine(), a scene through its engine(), other code through the
// Engine& it is handed. Two engines in one process run side by side without seeing each other.
//
// Systems run in the order they were added, within each stage; a game adds them all in one
// set-up function before the first frame (this game's is game::AddGameSystems: input, renderer,
// UI, audio, pause keys, tweens, the order the frame below relies on: the UI reads the input
// of its own frame and draws over the 3D pass).
class Engine {
 public:
  // An engine logs to a logger of its own, or to one its maker keeps for a whole run (the
  // app's, a check's), which must outlive it. Give two engines that run interleaved a logger
  // each: an engine marks its frames on its logger to count repeated lines.
  Engine();
  explicit Engine(Logger& log);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // One frame of dt seconds (unscaled): the numbered stages of Engine::Frame, which
  // docs/ARCHITECTURE.md explains and LifecycleTest runs.
  void Frame(float dt);
  // Paused, a frame reads input, runs the systems' paused stage and draws, and nothing else:
  // no behaviour, physics step, routine, agent or scene tween runs and the clocks stand
  // still, so the game resumes exactly where it stopped. The UI then takes taps only on
  // canvases that work while paused.
  void SetPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  // Every frame run, paused ones too. Time::frameCount stands still while paused, yet a
  // paused frame still takes input (the menu's taps): a recording counts frames by this.
  std::int64_t framesRun() const { return framesRun_; }
  bool InFrame() const { return inFrame_; }

  Logger& log() const { return log_; }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // The level being played, and the scene that holds objects kept across loads.
  Scene& scene() { return *scene_; }
  Scene& persistentScene() { return *persistent_; }
  // Both loaded scenes, active one first (a fixed pair: asking allocates nothing).
  std::array<Scene*, 2> loadedScenes();

  // Replaces the active scene now (outside a frame), starting the new one.
  void SetScene(std::unique_ptr<Scene> scene);
  void SetSceneProvider(SceneProvider provider) { provider_ = std::move(provider); }
  // Loads a scene by build index at the end of this frame (or now, outside a frame).
  // Returns false (and logs) when the provider fails; the current scene then stays.
  bool LoadScene(int buildIndex);
  int pendingSceneLoad() const { return pendingLoad_; }
  // The error of the last failed load, empty after a good one.
  const std::string& lastLoadError() const { return lastLoadError_; }

  // Keeps a root object alive across scene loads.
  void KeepAcrossLoads(SceneObject& object);

  // Deferred while a frame runs, immediate otherwise. Destroying an object destroys its children.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);

  // Adds a system at set-up, after those added before it (see the order above). Refused while a
  // frame runs and for a second system of the same type.
  template <class S, class... Args>
  S& AddSystem(Args&&... args) {
    if (inFrame_)
      throw std::logic_error("the system " + Demangle(typeid(S)) +
                             " is added while a frame runs: add every system at set-up");
    if (FindSystem<S>()) throw std::logic_error("the system " + Demangle(typeid(S)) + " is added twice");
    auto owned = std::make_unique<S>(*this, std::forward<Args>(args)...);
    S& ref = *owned;
    systems_.push_back({std::type_index(typeid(S)), std::move(owned)});
    return ref;
  }
  // The added S; throws MissingReference naming S when none was added.
  template <class S>
  S& System() const {
    if (S* s = FindSystem<S>()) return *s;
    const std::string name = Demangle(typeid(S));
    throw MissingReference(name, "no " + name + " system in this engine: add it at set-up (AddSystem<" + name + ">())");
  }
  template <class S>
  S* FindSystem() const {
    for (auto& s : systems_)
      if (s.type == std::type_index(typeid(S))) return static_cast<S*>(s.system.get());
    return nullptr;
  }

  // What the engine owns for the running game besides its scenes and systems: the stores, the
  // registry, the clients, a game's own state. One object of each type, provided by whoever sets
  // the engine up (the app, a test) before its first frame, and destroyed after the scenes and
  // systems, newest first. Code reaches it through the engine it runs in:
  // `engine().Service<ProgressStore>()`.
  template <class T, class... Args>
  T& Provide(Args&&... args) {
    if (inFrame_)
      throw std::logic_error("a " + Demangle(typeid(T)) + " is provided while a frame runs: provide it at set-up");
    if (FindService<T>()) throw std::logic_error("a " + Demangle(typeid(T)) + " is provided twice");
    T* made = new T(std::forward<Args>(args)...);
    services_.push_back({std::type_index(typeid(T)), ServicePtr(made, [](void* p) { delete static_cast<T*>(p); })});
    return *made;
  }
  // The engine's T; throws MissingReference naming T when none was provided.
  template <class T>
  T& Service() const {
    if (T* t = FindService<T>()) return *t;
    const std::string name = Demangle(typeid(T));
    throw MissingReference(name, "no " + name + " in this engine: provide it at set-up (Provide<" + name + ">(...))");
  }
  template <class T>
  T* FindService() const {
    for (const auto& s : services_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.object.get());
    return nullptr;
  }

  // The gameplay stream: every draw that changes what happens (spawns, cars, rivals). A replay
  // seeds it and plays the same game.
  Random& random() { return random_; }
  // The cosmetic stream: draws that only change how things look (particles, portraits, a rank
  // shown), so juice never moves the gameplay stream.
  Random& cosmeticRandom() { return cosmeticRandom_; }
  // Seeds both streams (--seed, a replay's seed).
  void SeedRandom(std::uint64_t seed) {
    random_.Seed(seed);
    cosmeticRandom_.Seed(seed);
  }

  // What a type-keyed cache of this engine holds (Singleton<T>'s found instance): one slot per
  // key, made on first use. Scenes come and go; the slots stay with the engine.
  Ref<Object>& CacheSlot(std::type_index key);

  // How a missing reference an error reports is traced to the field that held it (the data
  // library's, which can see fields); without one only the type is named.
  void SetFieldNamer(MissingReference::FieldNamer namer) { fieldNamer_ = namer; }

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Runs f, logging (not propagating) any error with the component's and hook's names.
  template <class F>
  static bool Guard(const Component& c, const char* hook, F&& f) {
    try {
      f();
      return true;
    } catch (const std::exception& e) {
      ReportError(c, hook, e.what());
    } catch (...) {
      ReportError(c, hook, "unknown error");
    }
    return false;
  }
  // Logs "Type.hook on 'object': what". Called inside a catch block: when the error being
  // handled is a MissingReference, the field that held it is named instead where known.
  static void ReportError(const Component& c, const char* hook, const char* what);

  // Queues a live behaviour for its first OnStart.
  void QueueStart(Behaviour& b);
  // OnStart hooks run so far: a frame that ran some set things up (like one that made
  // objects), for allocation counts.
  std::uint64_t startsRun() const { return startsRun_; }
  // Scenes set so far: tells a level's next load from the same level played again, whose
  // scene may well be built where the last one stood in memory.
  std::uint64_t scenesSet() const { return scenesSet_; }

 private:
  Engine(std::unique_ptr<Logger> own, Logger* log);
  void UpdateClocks(float dt);
  void PausedFrame(float dt);
  // End of any frame: deferred destroys, then a pending scene load.
  void FinishFrame();
  void RunPhysicsSteps();
  void RunStarts();
  template <class F>
  void ForEachLiveBehaviour(F&& f);
  void ResumeRoutines(WaitKind stage);
  void FlushDestroys();
  bool ReplaceScene(int buildIndex);
  // Tears down the scene in `slot`, leaving an empty one there.
  void Unload(std::unique_ptr<Scene>& slot);
  // A scene that knows it is loaded in this engine.
  std::unique_ptr<Scene> NewScene(std::string name, int buildIndex);

  std::unique_ptr<Logger> ownLog_;
  Logger& log_;  // first: outlives the scenes, systems and services, which log as they go
  Time time_;
  Screen screen_;
  double physicsAccumulator_ = 0.0;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> scene_;
  SceneProvider provider_;
  int pendingLoad_ = -1;
  std::string lastLoadError_;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool paused_ = false;
  std::int64_t framesRun_ = 0;
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<Ref<Behaviour>> startBatch_;
  std::uint64_t startsRun_ = 0;
  std::uint64_t scenesSet_ = 0;
  static constexpr std::size_t kDestroysPerFrame = 128;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<Ref<Object>> destroyBatch_;  // the one being destroyed, see FlushDestroys
  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
  };
  std::vector<SystemEntry> systems_;
  using ServicePtr = std::unique_ptr<void, void (*)(void*)>;
  struct ServiceEntry {
    std::type_index type;
    ServicePtr object;
  };
  std::vector<ServiceEntry> services_;
  MissingReference::FieldNamer fieldNamer_ = nullptr;
  Random random_;
  Random cosmeticRandom_;
  struct CacheEntry {
    std::type_index type;
    Ref<Object> object;
  };
  std::deque<CacheEntry> caches_;  // a slot stays where it is as others are made
};

// Shorthands for game code: through the engine the object's scene is loaded in (at once for a
// scene on its own).
void Destroy(SceneObject& o);
void Destroy(Component& c);

// Builds a live copy of a template in the engine's active scene (or under `parent`, in its scene).
SceneObject& Instantiate(Engine& engine, const ObjectTemplate& tmpl, Transform* parent = nullptr);
SceneObject& Instantiate(Engine& engine, const ObjectTemplate& tmpl, const Vec3& position, const Quat& rotation,
                         Transform* parent = nullptr);

// The live components that are a T in every loaded scene (the active one first), through
// each scene's LiveRegistry: f(T&) for each, in the order they went live.
template <class T, class F>
void ForEachLive(Engine& engine, F&& f) {
  // Both views open before the first call, so one kept across loads by f is not met twice.
  LiveRegistry::View<T> active = engine.scene().Live<T>();
  LiveRegistry::View<T> kept = engine.persistentScene().Live<T>();
  for (T* t : active) f(*t);
  for (T* t : kept) f(*t);
}
// The first live T of the loaded scenes, or null.
template <class T>
T* FirstLive(Engine& e) {
  for (Scene* s : {&e.scene(), &e.persistentScene()})
    if (T* t = s->registry().First<T>()) return t;
  return nullptr;
}

// Hierarchy searches of every loaded scene, the active one first. They also find components
// that are disabled or not yet woken; for what is live, ForEachLive and FirstLive are direct.
template <class T>
T* FindFirst(Engine& e, bool includeInactive = false) {
  for (Scene* s : e.loadedScenes())
    if (T* t = s->FindFirst<T>(includeInactive)) return t;
  return nullptr;
}
template <class T>
std::vector<T*> FindAll(Engine& e, bool includeInactive = false) {
  std::vector<T*> out;
  for (Scene* s : e.loadedScenes()) s->FindAll(out, includeInactive);
  return out;
}

}  // namespace eng

#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {

class Collider;
struct Contact;

// A component with game logic: frame hooks, physics callbacks and routines.
class Behaviour : public Component {
 public:
  Behaviour();
  ~Behaviour() override;

  // Runs the routine at once up to its first wait. A behaviour that is not live
  // cannot start routines: the call logs and returns an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();
  std::size_t RunningRoutineCount() const { return routines_.size(); }

  // Called by the engine; not for game code.
  void ResumeRoutines(WaitKind stage);
  bool IsStarted() const { return started_; }

  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnContact(const Contact& /*contact*/) {}

 private:
  friend class Engine;
  friend class Scene;
  void BecameLive() override;
  void StoppedLive() override;

  struct Running {
    std::uint64_t id;
    Routine::Handle handle;
    std::shared_ptr<RoutineStatus> status;
    bool inStep;         // its step is on the stack now
    bool stopAfterStep;  // stopped from inside its own step
  };
  Running* FindRoutine(std::uint64_t id);
  void StepById(std::uint64_t id);

  bool started_ = false;
  bool startQueued_ = false;
  std::uint64_t nextRoutineId_ = 1;
  // Last member: routines are destroyed before the rest of the behaviour's state.
  std::vector<Running> routines_;
};

}  // namespace eng

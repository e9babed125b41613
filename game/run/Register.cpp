/*
 * Fills a component registry for the run: first the component types, each under the name given
 * here, then the one named action, then the scene rules, which four rule namespaces add themselves
 * through their AddTo functions. A new rule in one of those namespaces therefore needs no change
 * here.
 */
#include "game/run/Register.h"

#include "game/run/BaseLabel.h"
#include "game/run/CarComponent.h"
#include "game/run/CarSpawner.h"
#include "game/run/EnemyComponent.h"
#include "game/run/LevelLayoutRules.h"
#include "game/run/PartComponent.h"
#include "game/run/PartContainerComponent.h"
#include "game/run/PartsCollector.h"
#include "game/run/PartsSpawner.h"
#include "game/run/PlayerController.h"
#include "game/run/RunContactRules.h"
#include "game/run/RunSceneRules.h"
#include "game/run/RunnerRig.h"
#include "game/run/RunningCamera.h"
#include "game/run/TutorialController.h"
#include "game/run/TutorialSceneRules.h"

namespace game::run {

void Register(eng::ComponentRegistry& r) {
  r.Register<RunnerRig>("RunnerRig");
  r.Register<PlayerController>("PlayerController");
  r.Register<EnemyComponent>("EnemyComponent");
  r.Register<PartContainerComponent>("PartContainerComponent");
  r.Register<PartComponent>("PartComponent");
  r.Register<PartsSpawner>("PartsSpawner");
  r.Register<PartsCollector>("PartsCollector");
  r.Register<BaseLabel>("BaseLabel");
  r.Register<CarSpawner>("CarSpawner");
  r.Register<CarComponent>("CarComponent");
  r.Register<RunningCamera>("RunningCamera");
  r.Register<TutorialController>("TutorialController");

  // Binds the member function to a name on PartsSpawner; OnStart does not place boxes, so they
  // come only from a call to it.
  r.RegisterAction<PartsSpawner>("SpawnBoxes", &PartsSpawner::SpawnBoxes);

  run_rules::AddTo(r);
  contact_rules::AddTo(r);
  level_rules::AddTo(r);
  tutorial_rules::AddTo(r);
}

}  // namespace game::run

/*
 * Fills a component registry with this folder's share of what scenes can be built from. Component
 * classes go in under the names that stand for them, then the methods a scene binding can call,
 * then the scene rules from four rule groups. A class left out of the registry cannot be held by a
 * level scene, so a new component needs its entry here.
 */
#include "game/core/Register.h"

#include "game/core/Analytics.h"
#include "game/core/BuildListRules.h"
#include "game/core/DressSceneRules.h"
#include "game/core/GameController.h"
#include "game/core/LevelLabel.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelSceneRules.h"
#include "game/core/Loader.h"
#include "game/core/ParticleSpawnerController.h"
#include "game/core/PartsLibrary.h"
#include "game/core/PauseMenu.h"
#include "game/core/PauseSceneRules.h"
#include "game/core/ProfileController.h"
#include "game/core/RingDoorController.h"
#include "game/core/RobotPartKind.h"
#include "game/core/RobotPartSO.h"
#include "game/core/StageDress.h"

namespace game::core {

void Register(eng::ComponentRegistry& r) {
  r.Register<GameController>("GameController");
  r.Register<LevelManager>("LevelManager");
  r.Register<Loader>("Loader");
  r.Register<Analytics>("Analytics");
  r.Register<RingDoorController>("RingDoorController");
  r.Register<LevelLabel>("LevelLabel");
  r.Register<PauseMenu>("PauseMenu");
  r.Register<StageDress>("StageDress");
  r.Register<ParticleSpawnerController>("ParticleSpawnerController");
  r.Register<ProfileController>("ProfileController");
  // Head, arm and leg are registered one by one because their class is all that tells them apart;
  // their shared base RobotPartKind gets no name here.
  r.Register<HeadComponent>("HeadComponent");
  r.Register<ArmComponent>("ArmComponent");
  r.Register<LegComponent>("LegComponent");
  r.Register<PartsLibrary>("PartsLibrary");
  r.Register<RobotPartSO>("RobotPartSO");

  // An action ties a name to a method of one component type, so renaming the method leaves the
  // name intact.
  r.RegisterAction<LevelManager>("LoadLevel", &LevelManager::LoadLevel);
  r.RegisterAction<RingDoorController>("Open", &RingDoorController::Open);
  r.RegisterAction<GameController>("NextGameState", &GameController::NextGameState);
  r.RegisterAction<GameController>("DisableOnBattle", &GameController::DisableOnBattle);
  r.RegisterAction<PauseMenu>("Resume", &PauseMenu::Resume);
  r.RegisterAction<PauseMenu>("ToggleSound", &PauseMenu::ToggleSound);
  r.RegisterAction<PauseMenu>("Quit", &PauseMenu::Quit);

  build_rules::AddTo(r);
  pause_rules::AddTo(r);
  dress_rules::AddTo(r);
  whole_level_rules::AddTo(r);
}

}  // namespace game::core

/*
 * Registers the run's component types together with the part kinds, the parts library and the
 * opponent profiles, then one action and the rules that check a level. Unlike a registration that
 * delegates to each rule namespace's AddTo, it lists every rule by function, so a rule added to a
 * namespace must also be added here to run through this path. Rules on the checked data and rules
 * on the built level go through different calls.
 */
#include "game/run/RunComponents.h"

#include "game/core/ParticleSpawnerController.h"
#include "game/core/PartsLibrary.h"
#include "game/core/ProfileController.h"
#include "game/core/RobotPartKind.h"
#include "game/core/RobotPartSO.h"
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
#include "game/run/RunningCamera.h"
#include "game/run/TutorialController.h"
#include "game/run/TutorialSceneRules.h"

namespace game {

void RegisterRunComponents(eng::ComponentRegistry& r) {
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
  r.Register<ParticleSpawnerController>("ParticleSpawnerController");
  r.Register<HeadComponent>("HeadComponent");
  r.Register<ArmComponent>("ArmComponent");
  r.Register<LegComponent>("LegComponent");
  r.Register<PartsLibrary>("PartsLibrary");
  r.Register<RobotPartSO>("RobotPartSO");
  r.Register<ProfileController>("ProfileController");
  r.Register<TutorialController>("TutorialController");

  // The member pointer ties the action to PartsSpawner, so the name is looked up together with
  // that type, and the function must keep a signature the registry accepts.
  r.RegisterAction<PartsSpawner>("SpawnBoxes", &PartsSpawner::SpawnBoxes);

  // These rules read the checked data alone: each takes a CheckedScene and adds its findings to a
  // SceneReport, without building the level.
  r.AddSceneRule(run_rules::RunnersArePlayerThenRivals);
  r.AddSceneRule(run_rules::EachTeamHasASpawnPointAndOneBase);
  r.AddSceneRule(run_rules::FieldGridKeepsClearOfSpawnPoints);
  r.AddSceneRule(run_rules::CarLanesRunAlongX);
  r.AddSceneRule(run_rules::PartTemplatesFitTheRunAndTheBattle);
  r.AddSceneRule(run_rules::RunnerTemplatesTakeKnocks);
  r.AddSceneRule(run_rules::CarTemplateIsATriggerOverModels);
  r.AddSceneRule(run_rules::ProfilePoolsCoverTheRivals);
  r.AddSceneRule(run_rules::BuildingKeepsThePartsSpawner);
  r.AddSceneRule(contact_rules::BasesTakeDeliveries);
  r.AddSceneRule(contact_rules::RunnersTouchPartsAndBases);
  r.AddSceneRule(level_rules::CarWavesWaitARange);
  r.AddSceneRule(level_rules::ObstaclesLeaveTheRunClear);
  r.AddSceneRule(level_rules::RunCameraFramesTheRunner);
  r.AddSceneRule(tutorial_rules::TutorialRunCanEnd);
  r.AddSceneRule(tutorial_rules::TutorialPointersGoWithTheirController);
  r.AddSceneRule(tutorial_rules::TutorialOnlyInTheTutorialLevel);
  r.AddSceneRule(tutorial_rules::TutorialHoldsThePlayersRunnerAndNoRival);
  // The last two need the level built, since reachability is asked of a baked navmesh. Each is
  // tied to the component named first: the field and bases to GameController, the tutorial's parts
  // to TutorialController.
  r.AddBuiltSceneRule("GameController", run_rules::FieldAndBasesAreReachable);
  r.AddBuiltSceneRule("TutorialController", tutorial_rules::TutorialPartsCanBeFetched);
}

}  // namespace game

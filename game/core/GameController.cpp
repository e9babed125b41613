#include "game/core/GameController.h"

#include <iterator>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/tween/Tween.h"
#include "game/battle/BattleUIController.h"
#include "game/construction/ConstructorCamera.h"
#include "game/construction/ConstructorManager.h"
#include "game/core/IInitializable.h"
#include "game/core/LevelManager.h"
#include "game/core/PauseMenu.h"
#include "game/results/LeaderboardController.h"
#include "game/run/CarSpawner.h"
#include "game/run/EnemyComponent.h"
#include "game/run/PlayerController.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundNames.h"

namespace game {
namespace {
constexpr float kBattleUIDelay = 4.0f;

void SetAll(const std::vector<eng::Ref<eng::SceneObject>>& objects, bool active) {
  for (const auto& o : objects) o->SetActive(active);
}

// Index 0 never runs through NextGameState.
void EmptyMethod() { eng::Log::Info("empty method"); }
}  // namespace

void GameController::Fields(eng::FieldVisitor& v) {
  v.Field("EnemySpawnPoints", EnemySpawnPoints);
  v.Field("_objectsToSpawn", _objectsToSpawn);
  v.Field("_cameraComponents", _cameraComponents);
  v.Field("_joy", _joy);
  v.Field("_disableOnRun", _disableOnRun);
  v.Field("_objectsToShowOnBuilding", _objectsToShowOnBuilding);
  v.Field("_battleObjects", _battleObjects);
  v.Field("_battleObjectsDelayed", _battleObjectsDelayed);
  v.Field("_disableObjectsOnBuild", _disableObjectsOnBuild);
  v.Field("_disableObjectsOnBattle", _disableObjectsOnBattle);
  v.Field("_showOnResultScreen", _showOnResultScreen);
  v.Field("IsTutorial", IsTutorial);
}

void GameController::OnCreate() {
  engine().time().timeScale = 1.0f;
  _gameLoopMethods.reserve(static_cast<std::size_t>(GameState::Endgame) + 2);  // a method per phase, Results last
}

void GameController::OnStart() { StartRoutine(LevelOpening()); }

eng::Routine GameController::LevelOpening() {
  co_await eng::WaitFrame{};
  _gameLoopMethods = {
      EmptyMethod,           [this] { StartGame(); },   [this] { StartConstructor(); }, [this] { StartBattle(); },
      [this] { EndGame(); }, [this] { ResultScreen(); }};
  if (IsTutorial) {
    eng::Ref<PlayerController>(eng::FirstLive<PlayerController>(engine()))->Init();
    co_return;
  }
  for (std::size_t i = 0; i < _objectsToSpawn.size(); ++i) {
    eng::TemplateRef tmpl = _objectsToSpawn[i];
    if (!tmpl) throw std::runtime_error("_objectsToSpawn entry " + std::to_string(i) + " is empty");
    eng::SceneObject& runner = eng::Instantiate(engine(), *tmpl);
    IInitializable* init = nullptr;
    for (const auto& c : runner.components())
      if ((init = dynamic_cast<IInitializable*>(c.get()))) break;
    if (!init) throw std::runtime_error("template " + tmpl->path() + " has no IInitializable on its root");
    init->Init();
    co_await eng::WaitFrame{};
  }
}

std::string GameController::PhaseName(int counter) {
  static constexpr const char* names[] = {"Start",         "RunningState", "BuildingState",
                                          "FightingState", "Endgame",      "Results"};
  return counter >= 0 && counter < static_cast<int>(std::size(names)) ? names[counter]
                                                                      : "phase" + std::to_string(counter);
}

void GameController::NextGameState() {
  const int next = static_cast<int>(_gameState) + 1;
  // Past the results screen there is no action: running off the end of the list would be
  // a crash, so it is reported instead.
  if (next < 0 || static_cast<std::size_t>(next) >= _gameLoopMethods.size()) {
    eng::Log::Warning("NextGameState: no phase after " + std::to_string(static_cast<int>(_gameState)) + "; ignored");
    return;
  }
  _gameState = static_cast<GameState>(next);
  _gameLoopMethods[static_cast<std::size_t>(next)]();
}

void GameController::StartGame() {
  SetAll(_disableOnRun, false);
  _gameState = GameState::RunningState;
  PlayMusic(*this, sounds::kMusicRun);  // on through the board, until the fight
  if (CarSpawner* cars = CarSpawner::Instance(engine())) cars->InitSpawner();
  if (LevelManager* levels = LevelManager::Instance(engine())) levels->OnGameStart();
}

void GameController::StartConstructor() {
  SetAll(_objectsToShowOnBuilding, true);
  SetAll(_disableObjectsOnBuild, false);
  _joy->SetActive(false);
  eng::Ref<PlayerController> player(eng::FirstLive<PlayerController>(engine()));
  player->StopAllRoutines();
  player->object().SetActive(false);
  eng::ForEachLive<EnemyComponent>(engine(), [](EnemyComponent& enemy) {
    enemy.StopAllRoutines();
    enemy.object().SetActive(false);
  });
  if (CarSpawner* cars = CarSpawner::Instance(engine())) cars->StopAllRoutines();
  DisableCamera();
  eng::Behaviour& building = PhaseCamera(1, "the construction camera");
  building.SetEnabled(true);
  eng::Ref<ConstructorCamera> camera(building.GetComponent<ConstructorCamera>());
  eng::Ref<ConstructorManager> board(ConstructorManager::Instance(engine()));
  camera->MoveCameraToConstructor(board->transform().position());
}

void GameController::StartBattle() {
  StartRoutine(ShowBattleUI());
  _battleObjects->SetActive(true);
  _joy->SetActive(true);
  DisableCamera();
  PhaseCamera(2, "the battle camera").SetEnabled(true);
  PlayMusic(*this, sounds::kMusicBattle);
}

eng::Routine GameController::ShowBattleUI() {
  co_await eng::WaitSeconds{kBattleUIDelay};
  SetAll(_battleObjectsDelayed, true);
}

void GameController::EndGame() {
  StopMusic(*this);  // the knock-out and the sting are heard alone
  if (_joy) _joy->SetActive(false);
  eng::Ref<BattleUIController>(BattleUIController::Instance(engine()))->OnGameEnd();
}

void GameController::ResultScreen() {
  eng::Ref<LeaderboardController>(LeaderboardController::Instance(engine()))->ShowLeaderboard();
  if (PauseMenu* menu = PauseMenu::InScene(engine())) menu->MoveSoundButtonForResults();
}

eng::Behaviour& GameController::PhaseCamera(std::size_t index, const char* what) const {
  if (index >= _cameraComponents.size())
    throw std::runtime_error("_cameraComponents has no entry " + std::to_string(index) + " (" + what + ")");
  return *_cameraComponents[index];
}

void GameController::DisableCamera() {
  for (const auto& c : _cameraComponents) c->SetEnabled(false);
}

void GameController::DisableOnBattle() { SetAll(_disableObjectsOnBattle, false); }

}  // namespace game

#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FixedList.h"
#include "engine/core/Template.h"
#include "game/core/Singleton.h"

namespace game {

// The spine of a level: the phase counter, the six phase actions and the level opening.
class GameController : public Singleton<GameController> {
 public:
  enum class GameState : int { Start = 0, RunningState = 1, BuildingState = 2, FightingState = 3, Endgame = 4 };

  void Fields(eng::FieldVisitor& v) override;

  GameState CurrentGameState() const { return _gameState; }
  // The phase counter's name as the code writes it, for logs and pictures; the counter
  // past the battle has no phase of its own and reads "Results".
  static std::string PhaseName(int counter);
  void SetGameState(GameState state) { _gameState = state; }
  // Adds one to the counter and runs the action that enters the new phase.
  void NextGameState();

  void StartGame();
  void StartConstructor();
  void StartBattle();
  void EndGame();
  void ResultScreen();

  void DisableCamera();
  void DisableOnBattle();

  // A method per phase, the results screen last.
  static constexpr std::size_t kPhaseActions = static_cast<std::size_t>(GameState::Endgame) + 2;
  using PhaseActions = eng::FixedList<std::function<void()>, kPhaseActions>;
  const PhaseActions& GameLoopMethods() const { return _gameLoopMethods; }

  std::vector<eng::Ref<eng::Transform>> EnemySpawnPoints;
  bool IsTutorial = false;

 protected:
  // Its own on-creation step: normal speed; registers nothing.
  void OnCreate() override;
  void OnStart() override;

 private:
  eng::Routine LevelOpening();
  eng::Routine ShowBattleUI();
  // Entry `index` of the camera behaviours, or an error that names it.
  eng::Behaviour& PhaseCamera(std::size_t index, const char* what) const;

  std::vector<eng::TemplateRef> _objectsToSpawn;
  std::vector<eng::Ref<eng::Behaviour>> _cameraComponents;
  eng::Ref<eng::SceneObject> _joy;
  std::vector<eng::Ref<eng::SceneObject>> _disableOnRun;
  std::vector<eng::Ref<eng::SceneObject>> _objectsToShowOnBuilding;
  eng::Ref<eng::SceneObject> _battleObjects;
  std::vector<eng::Ref<eng::SceneObject>> _battleObjectsDelayed;
  std::vector<eng::Ref<eng::SceneObject>> _disableObjectsOnBuild;
  std::vector<eng::Ref<eng::SceneObject>> _disableObjectsOnBattle;
  std::vector<eng::Ref<eng::SceneObject>> _showOnResultScreen;
  PhaseActions _gameLoopMethods;
  GameState _gameState = GameState::Start;
};

}  // namespace game

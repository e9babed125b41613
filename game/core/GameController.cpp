/*
 * Drives a level through its phases. A routine started in OnStart fills a table of phase actions,
 * then sets up the runners; after that NextGameState raises the counter and calls the entry at the
 * new index. The actions switch lists of scene objects and cameras on or off and reach the
 * runners, traffic, board camera, fight and results through interfaces looked up in the live
 * scenes. The table's order, the GameState values and the camera indices must therefore stay in
 * step.
 */
#include "game/core/GameController.h"

#include <iterator>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "game/core/IBattleOutcome.h"
#include "game/core/IBoardCamera.h"
#include "game/core/IInitializable.h"
#include "game/core/IResultsScreen.h"
#include "game/core/IRunner.h"
#include "game/core/ITraffic.h"
#include "game/core/LevelManager.h"
#include "game/core/PauseMenu.h"
#include "game/core/SceneLookup.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundNames.h"

namespace game {
namespace {
// Seconds between StartBattle and the showing of _battleObjectsDelayed.
constexpr float kBattleUIDelay = 4.0f;

void SetAll(const std::vector<eng::Ref<eng::SceneObject>>& objects, bool active) {
  for (const auto& o : objects) o->SetActive(active);
}

// What a phase implements for the spine; missing, it is reported as an empty reference to
// the class that does.
template <class I>
I& Found(eng::Engine& engine, const char* what) {
  if (I* found = FindInScenes<I>(engine)) return *found;
  throw eng::MissingReference(what);
}

// The player's runner: the first live one that says so.
IRunner& PlayersRunner(eng::Engine& engine) {
  IRunner* player = nullptr;
  eng::ForEachLive<IRunner>(engine, [&](IRunner& r) {
    // The visit does not stop at a match, so the null test is what keeps the first one.
    if (!player && r.IsPlayersRunner()) player = &r;
  });
  if (!player) throw eng::MissingReference("PlayerController");
  return *player;
}
}  // namespace

// These strings are the keys the fields are read by. DressSceneRules.cpp also asks for
// "_battleObjects" by name, so a rename has to reach it too.
void GameController::Fields(eng::FieldVisitor& v) {
  v.Field("EnemySpawnPoints", EnemySpawnPoints);
  v.Field("_objectsToSpawn", _objectsToSpawn);
  v.Field("_cameraComponents", _cameraComponents);
  v.Field("_joy", _joy, eng::Required);
  v.Field("_disableOnRun", _disableOnRun);
  v.Field("_objectsToShowOnBuilding", _objectsToShowOnBuilding);
  v.Field("_battleObjects", _battleObjects, eng::Required);
  v.Field("_battleObjectsDelayed", _battleObjectsDelayed);
  v.Field("_disableObjectsOnBuild", _disableObjectsOnBuild);
  v.Field("_disableObjectsOnBattle", _disableObjectsOnBattle);
  v.Field("_showOnResultScreen", _showOnResultScreen);
  v.Field("IsTutorial", IsTutorial);
}

// The time scale belongs to the engine, not the scene, so a value set during an earlier level
// would otherwise carry over into this one.
void GameController::OnCreate() { engine().time().timeScale = 1.0f; }

void GameController::OnStart() { StartRoutine(LevelOpening()); }

eng::Routine GameController::LevelOpening() {
  co_await eng::WaitFrame{};
  // The position is the phase number: entry 1 is StartGame for RunningState, entry 4 is EndGame,
  // and entry 5, one past the last GameState, is the results screen. NextGameState called from
  // Start begins at entry 1.
  _gameLoopMethods = {[this] { log().Info("empty method"); },
                      [this] { StartGame(); },
                      [this] { StartConstructor(); },
                      [this] { StartBattle(); },
                      [this] { EndGame(); },
                      [this] { ResultScreen(); }};
  // A tutorial spawns nothing: its player's runner must already be live in the scene, or the
  // lookup throws.
  if (IsTutorial) {
    PlayersRunner(engine()).Init();
    co_return;
  }
  for (std::size_t i = 0; i < _objectsToSpawn.size(); ++i) {
    eng::TemplateRef tmpl = _objectsToSpawn[i];
    if (!tmpl) throw std::runtime_error("_objectsToSpawn entry " + std::to_string(i) + " is empty");
    eng::SceneObject& runner = eng::Instantiate(engine(), *tmpl);
    IInitializable* init = nullptr;
    // The assignment inside the test leaves `init` null when no component on the root matches,
    // which the check below turns into an error.
    for (const auto& c : runner.components())
      if ((init = dynamic_cast<IInitializable*>(c.get()))) break;
    if (!init) throw std::runtime_error("template " + tmpl->path() + " has no IInitializable on its root");
    init->Init();
    // Spreads the spawning out, one runner a frame; Init has already run by the time the frame
    // ends.
    co_await eng::WaitFrame{};
  }
}

// Takes a plain int because the counter can pass the enum: 5 gives "Results", 6 gives "phase6" and
// -1 gives "phase-1".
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
    log().Warning("NextGameState: no phase after " + std::to_string(static_cast<int>(_gameState)) + "; ignored");
    return;
  }
  // Stored before the action runs, so code called from it already sees the new phase. After the
  // results the counter is 5; the next call works out 6, which is the table's size, and is
  // ignored.
  _gameState = static_cast<GameState>(next);
  _gameLoopMethods[static_cast<std::size_t>(next)]();
}

void GameController::StartGame() {
  SetAll(_disableOnRun, false);
  // Set here as well as in NextGameState, so a direct call also leaves the counter at the run. The
  // later phase actions do not touch the counter.
  _gameState = GameState::RunningState;
  PlayMusic(*this, sounds::kMusicRun);  // on through the board, until the fight
  if (ITraffic* cars = FindInScenes<ITraffic>(engine())) cars->StartTraffic();
  if (LevelManager* levels = LevelManager::Instance(engine())) levels->OnGameStart();
}

void GameController::StartConstructor() {
  SetAll(_objectsToShowOnBuilding, true);
  SetAll(_disableObjectsOnBuild, false);
  _joy->SetActive(false);
  // The player's runner is required and leaves first; the loop then passes over it, so it is not
  // told twice.
  PlayersRunner(engine()).LeaveField();
  eng::ForEachLive<IRunner>(engine(), [](IRunner& rival) {
    if (!rival.IsPlayersRunner()) rival.LeaveField();
  });
  if (ITraffic* cars = FindInScenes<ITraffic>(engine())) cars->StopTraffic();
  // Every phase camera goes off before one comes on, so no two stay enabled together.
  DisableCamera();
  eng::Behaviour& building = PhaseCamera(1, "the construction camera");
  building.SetEnabled(true);
  // Looked up through the camera behaviour, so the IBoardCamera must sit on the same object as
  // entry 1 of _cameraComponents.
  IBoardCamera* camera = building.GetComponent<IBoardCamera>();
  if (!camera) throw eng::MissingReference("ConstructorCamera");
  camera->FlyToBoard();
}

void GameController::StartBattle() {
  StartRoutine(ShowBattleUI());
  _battleObjects->SetActive(true);
  // Undoes the hiding done in StartConstructor; EndGame hides it again.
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
  Found<IBattleOutcome>(engine(), "BattleUIController").OnGameEnd();
}

void GameController::ResultScreen() {
  Found<IResultsScreen>(engine(), "LeaderboardController").ShowLeaderboard();
  // The menu is optional, while a missing results screen throws on the line before.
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

// StartBattle does not call this, so these objects stay as they are until a caller asks.
void GameController::DisableOnBattle() { SetAll(_disableObjectsOnBattle, false); }

}  // namespace game

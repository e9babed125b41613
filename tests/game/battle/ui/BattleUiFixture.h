/*
 * Builds a small battle level in code and gives tests direct pointers to its parts. BuildLevel
 * creates the objects dormant, fills their private fields through SetField, wakes the roots and
 * runs three frames so that the controllers can set themselves up. From there a test enters the
 * battle with EnterBattle or sets a later phase itself, moves time with Frames or Seconds, and
 * reads the outcome through the pointers and the row helpers. After a scene change BuildLevel has
 * to run again before the pointers are used.
 */
#pragma once
// A level cut down to the end of the battle: the phase controller, the level manager, the
// health display with its panel, bars and banner, two robot roots with their five joints,
// the main camera with the battle camera, the profile panel and the results screen with
// its rows and button, all made in code and filled the way a scene file fills them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/data/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleUIController.h"
#include "game/battle/RobotController.h"
#include "game/core/GameController.h"
#include "game/core/LevelManager.h"
#include "game/core/ParticleSpawnerController.h"
#include "game/core/ProfileController.h"
#include "game/results/LeaderboardController.h"
#include "game/results/LeaderbordItem.h"
#include "tests/common/GameFixture.h"
#include "tests/common/SetField.h"

namespace battleui_test {

using namespace eng;
using game::GameController;
using game::RobotController;
using test_support::SetField;
namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
// Row paints each background kRowBack and hands kPlayerRow to the item as its player colour. The
// two must stay different, or a test could not tell a recoloured row from an untouched one.
inline const Color kPlayerRow{0.18f, 0.5f, 0.93f, 1.0f};
inline const Color kRowBack{0.12f, 0.16f, 0.27f, 0.85f};

// The rival has only a maximum here, because BuildLevel starts its current health at 0. Fifty rows
// are enough for the player's row after a loss, index 42; a smaller count such as 20 makes the
// list too short.
struct LevelSetup {
  int playerHP = 5;
  int playerMaxHP = 5;
  int rivalMaxHP = 3;
  bool tutorial = false;
  int rows = 50;
};

class BattleUiTest : public ::testing::Test {
 protected:
  void StoreLevel(int global, int current) { fixture.StoreLevel(global, current); }
  int Global() const { return fixture.StoredGlobal(); }
  int Current() const { return fixture.StoredCurrent(); }

  // The object comes back dormant under its parent, so components can still be added and filled
  // before the root is woken. The default anchor is the parent's centre.
  SceneObject& Rect(const char* name, SceneObject& parent, Vec2 size, Vec2 anchor = Vec2(0.5f)) {
    SceneObject& o = engine.scene().CreateDormant(name, &parent.transform());
    UiRect& r = o.AddComponent<UiRect>();
    r.SetSize(size);
    r.SetAnchor(anchor);
    return o;
  }

  // A robot root with its five joints (arm0, arm1, leg0, leg1, head), standing at `at`.
  RobotController& Robot(const char* name, bool isPlayer, Vec3 at) {
    // The root hangs under battle, so battle must already be created when this is called.
    SceneObject& root = engine.scene().CreateDormant(name, &battle->transform());
    root.transform().SetPositionAndRotation(at, Euler(-90.0f, 180.0f, 0.0f));
    auto& robot = root.AddComponent<RobotController>();
    std::vector<Ref<Transform>> joints;
    // Spots pair with the joint names below by position: the third name, leg0, gets {0.4, 0, -1}.
    // A joint added to one list needs its partner in the other, or i runs past the end of the
    // array.
    const Vec3 spots[] = {{0.8f, 0, 0}, {-0.8f, 0, 0}, {0.4f, 0, -1}, {-0.4f, 0, -1}, {0, 0, 1}};
    int i = 0;
    for (const char* joint : {"arm0", "arm1", "leg0", "leg1", "head"}) {
      SceneObject& j = engine.scene().CreateDormant(joint, &root.transform());
      j.transform().SetLocalPosition(spots[i++]);
      joints.push_back(j.transform());
    }
    SetField(robot, "_joints", joints);
    SetField(robot, "IsPlayer", isPlayer);
    return robot;
  }

  void BuildLevel(const LevelSetup& setup = {}) {
    Scene& s = engine.scene();
    // A test may build several levels in one body. Without clearing, indexes 0 and 1 of both
    // vectors would still point at components of the previous scene.
    phaseCameras.clear();
    bars.clear();
    joy = &s.CreateDormant("Joystick");
    battle = &s.CreateDormant("Battle");
    player = &Robot("PlayerRobot", true, {-3, 2.2f, 200});
    rival = &Robot("RivalRobot", false, {3, 2.2f, 200});
    hiddenOnBattle = &s.CreateDormant("StartLights");

    SceneObject& cam = s.CreateDormant("MainCamera");
    cam.transform().SetPosition({0, 17, -17});
    camera = &cam.AddComponent<Camera>();
    camera->SetFieldOfView(60.0f);
    // Two plain Behaviours take the first two places in _cameraComponents, and the battle camera
    // takes the third.
    for (int i = 0; i < 2; ++i) phaseCameras.push_back(&cam.AddComponent<Behaviour>());
    battleCamera = &cam.AddComponent<game::BattleCamera>();
    battleCamera->SetEnabled(false);
    SetField(*battleCamera, "_robots", std::vector<Ref<Transform>>{player->transform(), rival->transform()});
    SetField(*battleCamera, "_additionalOffset", Vec3(3, 2, -7));
    SetField(*battleCamera, "_targetCamRotation", Vec3(10, 0, 0));

    SceneObject& canvas = s.CreateDormant("UI");
    canvas.AddComponent<Canvas>();
    hpPanel = &Rect("HpPanel", canvas, {1000, 200});
    // The bar order sets the side numbers used throughout: 0 is the player and 1 the rival, as in
    // _maxHP, _hp and the attacker passed to OnDamage.
    for (const char* bar : {"PlayerBar", "RivalBar"})
      bars.push_back(&Rect(bar, *hpPanel, {400, 40}).AddComponent<Image>());
    SceneObject& ko = Rect("KO", canvas, {800, 400});
    // The banner starts at three times its size and hidden; HealthTest expects it to have shrunk
    // to scale 1 when it lands.
    ko.transform().SetLocalScale(Vec3(3.0f));
    koImage = &ko.AddComponent<Image>();
    ko.SetActive(false);

    SceneObject& profile = Rect("ProfilePanel", canvas, {640, 150});
    profile.transform().SetLocalPosition({-1000, 0, 0});
    profile.AddComponent<Image>();
    SceneObject& portrait = Rect("Portrait", profile, {100, 100});
    profilePortrait = &portrait.AddComponent<Image>();
    profileName = &Rect("Name", profile, {400, 100}).AddComponent<Text>();
    profilePanel = &profile;

    results = &Rect("Results", canvas, {1080, 1920});
    // Scale 0 is the state the results screen grows from, and the leaderboard test checks that it
    // is still 0 in the call that opens it.
    results->transform().SetLocalScale(Vec3(0.0f));
    // Anchor and pivot both sit at the top centre, so the list is placed by its top edge whatever
    // its height.
    SceneObject& list = Rect("Rows", *results, {900, 0}, {0.5f, 1.0f});
    list.GetComponent<UiRect>()->SetPivot({0.5f, 1.0f});
    list.AddComponent<ScrollContainer>().SetSpacing(10.0f);
    rows = &list;
    // The rows are the list's only children and are added in order, so child index i is row i.
    // Item, RowText and RowImage rely on this.
    for (int i = 0; i < setup.rows; ++i) Row(list, i);
    header = &Rect("Header", *results, {900, 150}).AddComponent<Text>();
    SceneObject& button = Rect("Button", *results, {600, 180}, {0.5f, 0.0f});
    button.transform().SetLocalPosition({0, 200, 0});
    button.AddComponent<Image>();
    continueButton = &button.AddComponent<Button>();
    caption = &Rect("Caption", button, {600, 180}).AddComponent<Text>();
    // Hidden before the wake, so that a test can see the results screen bring the button up.
    button.SetActive(false);

    SceneObject& services = s.CreateDormant("Services");
    gc = &services.AddComponent<GameController>();
    SetField(*gc, "_joy", Ref<SceneObject>(joy));
    SetField(*gc, "_battleObjects", Ref<SceneObject>(battle));
    SetField(*gc, "_disableObjectsOnBattle", std::vector<Ref<SceneObject>>{hiddenOnBattle});
    // The list keeps the order of the phase cameras, with the battle camera last; the explicit Ref
    // makes its element type match the others.
    SetField(*gc, "_cameraComponents",
             std::vector<Ref<Behaviour>>{phaseCameras[0], phaseCameras[1], Ref<Behaviour>(battleCamera)});
    SetField(*gc, "IsTutorial", setup.tutorial);
    levels = &services.AddComponent<game::LevelManager>();
    health = &services.AddComponent<game::BattleUIController>();
    SetField(*health, "_hpPanel", Ref<SceneObject>(hpPanel));
    SetField(*health, "_hpSliders", std::vector<Ref<Image>>{bars[0], bars[1]});
    SetField(*health, "_maxHP", std::vector<int>{setup.playerMaxHP, setup.rivalMaxHP});
    // The rival's 0 is not a defeat: one frame into the battle its health equals its raised
    // maximum, for example 3 + 2 = 5 at level 1. Tests that skip the battle must write both values
    // through GetHPs.
    SetField(*health, "_hp", std::vector<int>{setup.playerHP, 0});
    SetField(*health, "_koImage", Ref<Image>(koImage));
    profiles = &services.AddComponent<game::ProfileController>();
    std::vector<Picture> pool;
    // The pool holds portrait01 to portrait03 and leaves out unknown.png, the picture the rows
    // begin with, so a row that was given a portrait can be recognised.
    for (int i = 1; i <= 3; ++i) pool.push_back({"pictures/portraits/portrait0" + std::to_string(i) + ".png"});
    SetField(*profiles, "_portraits", pool);
    SetField(*profiles, "_battleProfilePortrait", Ref<Image>(profilePortrait));
    SetField(*profiles, "_battleProfileText", Ref<Text>(profileName));
    SetField(*profiles, "_battleProfilePanel", Ref<SceneObject>(profilePanel));
    // The board sits on the results object rather than on the services, so it wakes with the
    // canvas.
    board = &results->AddComponent<game::LeaderboardController>();
    SetField(*board, "_scrollContainer", Ref<Transform>(rows->transform()));
    SetField(*board, "_headerText", Ref<Text>(header));
    SetField(*board, "_continueButton", Ref<SceneObject>(&button));
    // The click names its method as a string together with the registry, so renaming LoadLevel
    // would not be caught by the compiler here.
    continueButton->onClick().push_back({Ref<Component>(levels), "LoadLevel", &fixture.registry()});
    // Every level has the effect spawner: the knocked-out robot bursts through it.
    auto& effects = services.AddComponent<game::ParticleSpawnerController>();
    deathBlast = &s.CreateDormant("DeathBlast", &services.transform()).AddComponent<ParticleEffect>();
    SetField(effects, "_deathParticle", Ref<ParticleEffect>(deathBlast));
    SetField(effects, "_battleParticleSystems", std::vector<Ref<ParticleEffect>>{deathBlast});

    // Made inactive before the wake, so the robots beneath it are not active when the level opens.
    battle->SetActive(false);
    // Only roots are listed, since panels, rows and robots hang below them. A new root must be
    // added here or it stays dormant.
    for (SceneObject* root : {joy, battle, hiddenOnBattle, &cam, &canvas, &services}) s.Wake(*root);
    Frames(3);  // the controller's opening builds the phase actions a frame after it starts
  }

  void Row(SceneObject& list, int i) {
    SceneObject& row = Rect(("Row" + std::to_string(i)).c_str(), list, {880, 120});
    Image& back = row.AddComponent<Image>();
    back.SetColor(kRowBack);
    Text& place = Rect("Place", row, {160, 100}).AddComponent<Text>();
    Image& portrait = Rect("Portrait", row, {100, 100}).AddComponent<Image>();
    // This picture marks a row that received no portrait; the player's rows are expected to keep
    // it.
    portrait.SetPicture({"pictures/portraits/unknown.png"});
    Text& name = Rect("Name", row, {400, 100}).AddComponent<Text>();
    auto& item = row.AddComponent<game::LeaderbordItem>();
    SetField(item, "_name", Ref<Text>(&name));
    SetField(item, "_place", Ref<Text>(&place));
    SetField(item, "_portrait", Ref<Image>(&portrait));
    SetField(item, "_itemBack", Ref<Image>(&back));
    SetField(item, "_playerItemColor", kPlayerRow);
  }

  // Into the battle the way the board ends construction: one step of the phase counter.
  void EnterBattle() {
    // Setting the building state directly skips the phases before it, and the single step that
    // follows lands in the battle, which Phase reports as 3.
    gc->SetGameState(GameController::GameState::BuildingState);
    gc->NextGameState();
  }
  // The tests compare plain numbers: 3 is the battle, 4 the endgame and 5 the results. Inserting a
  // phase earlier in the enum would shift them.
  int Phase() const { return static_cast<int>(gc->CurrentGameState()); }
  // This is a reference to the live values, so copy the vector to compare health before and after
  // a hit.
  const std::vector<int>& HP() const { return health->GetHPs(); }

  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  // Frames of dt until `seconds` of unscaled time have passed.
  void Seconds(float seconds, float dt = kFrame) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

  const game::LeaderbordItem& Item(int i) const {
    return *rows->transform().GetChild(static_cast<std::size_t>(i)).object().GetComponent<game::LeaderbordItem>();
  }
  // The child must be a name Row gives to a text, "Place" or "Name", because the result of Find is
  // used without a check.
  std::string RowText(int i, const char* child) const {
    return rows->transform().GetChild(static_cast<std::size_t>(i)).Find(child)->object().GetComponent<Text>()->text();
  }
  // A null child selects the row's own background image instead of a child's.
  const Image& RowImage(int i, const char* child) const {
    const Transform& row = rows->transform().GetChild(static_cast<std::size_t>(i));
    return *(child ? row.Find(child)->object().GetComponent<Image>() : row.object().GetComponent<Image>());
  }

  // The fixture must be declared before engine, because members are initialised in declaration
  // order and the reference is taken from it.
  testcommon::GameFixture fixture;
  Engine& engine = fixture.engine();
  // These pointers own nothing. They are null until BuildLevel sets them and refer to the scene it
  // last filled.
  SceneObject* joy = nullptr;
  SceneObject* battle = nullptr;
  SceneObject* hiddenOnBattle = nullptr;
  ParticleEffect* deathBlast = nullptr;
  RobotController* player = nullptr;
  RobotController* rival = nullptr;
  Camera* camera = nullptr;
  std::vector<Behaviour*> phaseCameras;
  game::BattleCamera* battleCamera = nullptr;
  SceneObject* hpPanel = nullptr;
  std::vector<Image*> bars;
  Image* koImage = nullptr;
  SceneObject* profilePanel = nullptr;
  Image* profilePortrait = nullptr;
  Text* profileName = nullptr;
  SceneObject* results = nullptr;
  SceneObject* rows = nullptr;
  Text* header = nullptr;
  Button* continueButton = nullptr;
  Text* caption = nullptr;
  GameController* gc = nullptr;
  game::LevelManager* levels = nullptr;
  game::BattleUIController* health = nullptr;
  game::ProfileController* profiles = nullptr;
  game::LeaderboardController* board = nullptr;
};

}  // namespace battleui_test

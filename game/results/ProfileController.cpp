/*
 * Binds the profile component's scene data to its members by field name.
 */
#include "game/results/ProfileController.h"

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void ProfileController::Fields(eng::FieldVisitor& v) {
  v.Field("_portraits", _portraits);
  // Required, as is the HUD prefab below; the portraits and the battle profile's parts may be left
  // out of a scene. HudPanelsKeepApart also measures this area against the HUD's panels.
  v.Field("_canvasTransform", _canvasTransform, eng::Required);
  v.Field("_hudPrefab", _hudPrefab, eng::Required);
  v.Field("_battleProfilePortrait", _battleProfilePortrait);
  v.Field("_battleProfileText", _battleProfileText);
  v.Field("_battleProfilePanel", _battleProfilePanel);
  v.Field("_enemyColor", eng::ColorField{_enemyColor});
}
void ProfileController::OnCreate() {}
void ProfileController::OnLateFrame() {}
// The co_return is what makes this a coroutine, one that ends without waiting; with an empty body
// it would be a plain function returning no Routine.
eng::Routine ProfileController::INIT() { co_return; }
void ProfileController::LoadNicknames() {}
void ProfileController::EnsureNicknames() {}
void ProfileController::InitHUD(eng::Transform&) {}
void ProfileController::ShowBattleProfile(bool) {}
eng::Picture ProfileController::GetRandomPortrait() const { return {}; }
std::string ProfileController::Nicks() const { return {}; }
std::string ProfileController::GetRandomName() const { return {}; }
std::vector<std::string> ProfileController::ParseNicknames(std::string_view) { return {}; }
int ProfileController::DrawUnique(int, const std::vector<int>&) { return 0; }

}  // namespace game

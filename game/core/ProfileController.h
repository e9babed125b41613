#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/math/Math.h"
#include "game/core/Profile.h"
#include "game/core/Singleton.h"

namespace eng {
class Camera;
class Image;
class Text;
}  // namespace eng

namespace game {

// The rivals' identities: nicknames and portraits, their name tags over the run, and the
// battle's profile panel.
class ProfileController : public Singleton<ProfileController> {
 public:
  static constexpr const char* kNicknameResource = "NickNames";
  static constexpr float kTagLift = 2.0f;

  void Fields(eng::FieldVisitor& v) override;

  void LoadNicknames();
  void InitHUD(eng::Transform& enemy);
  void ShowBattleProfile(bool isPlayer);
  // Whom the battle panel announces now: its name and portrait.
  const std::string& BattleProfileName() const;
  const eng::Picture& BattleProfilePortrait() const;
  // Entries of the loaded lists themselves: a caller copies what it keeps.
  const eng::Picture& GetRandomPortrait() const;
  std::string Nicks() const;
  const std::string& GetRandomName() const;

  // The resource split at line feeds, one trailing '\r' taken off each line, blanks dropped.
  static std::vector<std::string> ParseNicknames(std::string_view text);
  // A uniform index in [0, count) not in `taken` while one is left; a repeat once all are;
  // -1 for an empty pool.
  static int DrawUnique(eng::Random& random, int count, const std::vector<int>& taken);

  const std::vector<std::string>& NicknamesList() const { return _nicknamesList; }
  const std::vector<eng::Ref<eng::Transform>>& EnemiesHUD() const { return _enemiesHUD; }
  // Where tags are kept on screen (their parent), and the battle's sliding panel.
  const eng::Transform* TagArea() const { return _canvasTransform.Get(); }
  const eng::SceneObject* BattleProfilePanel() const { return _battleProfilePanel.Get(); }

  Profile EnemyProfile;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnLateFrame() override;

 private:
  eng::Routine INIT();
  void EnsureNicknames();
  // How far off centre the battle panel waits: past the screen's edge at any width.
  float PanelOffset() const;
  // Keeps a waiting panel past the edge as the screen changes (a window made wider).
  void ParkPanel();

  std::vector<eng::Picture> _portraits;
  eng::Ref<eng::Transform> _canvasTransform;
  eng::TemplateRef _hudPrefab;
  eng::Ref<eng::Image> _battleProfilePortrait;
  eng::Ref<eng::Text> _battleProfileText;
  eng::Ref<eng::SceneObject> _battleProfilePanel;
  eng::Color _enemyColor{0.92f, 0.34f, 0.34f, 1.0f};
  eng::Ref<eng::Camera> _camera;
  std::vector<eng::Ref<eng::Transform>> _enemies;
  std::vector<eng::Ref<eng::Transform>> _enemiesHUD;
  std::vector<int> _takenPortraits;
  std::vector<int> _takenNicknames;
  std::optional<std::string> _nicknames;
  std::vector<std::string> _nicknamesList;
  bool _nicknamesLoaded = false;
  bool _initStarted = false;
  bool _panelShowing = false;  // sliding in, holding or sliding out
  // What an empty pool gives: nothing drawn, nothing to show.
  const eng::Picture noPortrait_{};
  const std::string noName_;
};

}  // namespace game

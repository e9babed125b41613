#include "game/core/ProfileController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/data/DataPaths.h"
#include "engine/data/TextResource.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/GameController.h"

namespace game {
namespace {
constexpr int kPortraitWidget = 2;  // the third image of a tag: background, frame, portrait
constexpr float kPanelSlide = 0.25f;
constexpr float kPanelHold = 1.5f;
constexpr float kPanelOffset = 1000.0f;

// A tag's widgets of one kind in hierarchy order, its own object first. A piece the
// template keeps hidden does not count; whether the canvas shows right now does not matter.
template <class T>
void CollectTagWidgets(const eng::Transform& t, std::vector<T*>& out, bool isTagRoot = true) {
  if (!isTagRoot && !t.object().activeSelf()) return;
  t.object().GetComponents(out);
  for (const eng::Transform* child : t.children()) CollectTagWidgets(*child, out, false);
}

// The nickname resource as read now, parsed; empty (and logged) when it cannot be read.
std::vector<std::string> ReadNicknames(const eng::Engine& engine, std::optional<std::string>& text, eng::Logger& log) {
  std::string error;
  text = eng::LoadTextResource(engine.Service<eng::DataPaths>().assetsRoot(), ProfileController::kNicknameResource,
                               &error);
  if (!text) log.Error(error);
  return text ? ProfileController::ParseNicknames(*text) : std::vector<std::string>{};
}

// A uniform draw from a pool, the entry itself rather than a copy; an empty pool logs
// `empty` and gives `none`.
template <class T>
const T& RandomEntry(eng::Random& random, const std::vector<T>& pool, eng::Logger& log, const char* empty,
                     const T& none) {
  if (pool.empty()) {
    log.Error(empty);
    return none;
  }
  return pool[static_cast<std::size_t>(random.Range(0, static_cast<int>(pool.size())))];
}
}  // namespace

void ProfileController::Fields(eng::FieldVisitor& v) {
  v.Field("_portraits", _portraits);
  v.Field("_canvasTransform", _canvasTransform, eng::Required);
  v.Field("_hudPrefab", _hudPrefab, eng::Required);
  v.Field("_battleProfilePortrait", _battleProfilePortrait, eng::Required);
  v.Field("_battleProfileText", _battleProfileText, eng::Required);
  v.Field("_battleProfilePanel", _battleProfilePanel, eng::Required);
  v.Field("_enemyColor", eng::ColorField{_enemyColor});
}

void ProfileController::OnCreate() {
  _camera = eng::Camera::Main(engine());
  _enemies.clear();
  _enemiesHUD.clear();
  _takenPortraits.clear();
  _takenNicknames.clear();
  // The battle panel shows one of these portraits mid-fight: its picture has room for the
  // longest from the start.
  std::size_t longest = 0;
  for (const eng::Picture& p : _portraits) longest = std::max(longest, p.path.size());
  if (eng::Image* portrait = _battleProfilePortrait.Get()) portrait->ReservePicture(longest);
}

// Routines start once a behaviour is live, which is right after its creation step.
void ProfileController::OnEnable() {
  if (_initStarted) return;
  _initStarted = true;
  StartRoutine(INIT());
}

eng::Routine ProfileController::INIT() {
  co_await eng::WaitFrame{};
  EnsureNicknames();
}

void ProfileController::LoadNicknames() {
  _nicknamesList = ReadNicknames(engine(), _nicknames, log());
  _nicknamesLoaded = true;
  if (_nicknamesList.empty())
    log().Error(std::string("text resource '") + kNicknameResource +
                "' holds no nicknames: rivals go unnamed; write one nickname per line");
}

// A rival set up in the same frame as the delayed load, or before it, still gets a name.
void ProfileController::EnsureNicknames() {
  if (!_nicknamesLoaded) LoadNicknames();
}

void ProfileController::InitHUD(eng::Transform& enemy) {
  EnsureNicknames();
  if (!_hudPrefab) throw std::runtime_error("ProfileController._hudPrefab is empty: set it to the name tag template");
  eng::SceneObject& tag = eng::Instantiate(engine(), *_hudPrefab, &_canvasTransform.Checked());
  // Pushed together, so entry i of both lists stays one rival and its tag.
  _enemies.push_back(enemy);
  _enemiesHUD.push_back(tag.transform());
  const std::string& tagName = _hudPrefab->path();
  if (!tag.GetComponent<eng::UiRect>())
    log().Error("name tag template " + tagName + " has no UiRect on its root: the tag cannot follow its rival");

  eng::Picture portrait;
  if (const int i = DrawUnique(engine().cosmeticRandom(), static_cast<int>(_portraits.size()), _takenPortraits);
      i >= 0) {
    _takenPortraits.push_back(i);
    portrait = _portraits[static_cast<std::size_t>(i)];
    std::vector<eng::Image*> images;
    CollectTagWidgets(tag.transform(), images);
    if (images.size() > kPortraitWidget)
      images[kPortraitWidget]->SetPicture(portrait);
    else
      log().Error("name tag template " + tagName + " has " + std::to_string(images.size()) +
                  " images: the third one shows the portrait, add the missing ones");
  } else {
    log().Error("ProfileController has no _portraits: '" + enemy.name() + "' gets none; list the portrait pictures");
  }

  std::string nickname;
  if (const int i = DrawUnique(engine().cosmeticRandom(), static_cast<int>(_nicknamesList.size()), _takenNicknames);
      i >= 0) {
    _takenNicknames.push_back(i);
    nickname = _nicknamesList[static_cast<std::size_t>(i)];
    std::vector<eng::Text*> texts;
    CollectTagWidgets(tag.transform(), texts);
    if (!texts.empty())
      texts.front()->SetText(nickname);
    else
      log().Error("name tag template " + tagName + " has no Text: add one to show the nickname");
  }

  if (EnemyProfile.empty()) EnemyProfile = Profile(portrait, nickname);
}

void ProfileController::OnLateFrame() {
  ParkPanel();
  if (!_camera) _camera = eng::Camera::Main(engine());  // a camera later in the scene than this service
  const eng::Camera* camera = _camera.Get();
  if (!camera) return;
  for (std::size_t i = 0; i < _enemiesHUD.size(); ++i) {
    eng::Transform* tag = _enemiesHUD[i].Get();
    const eng::Transform* enemy = _enemies[i].Get();
    // A destroyed rival leaves its tag where it was; a hidden tag (the run is over) waits.
    if (!tag || !enemy || !tag->object().activeInHierarchy()) continue;
    eng::UiRect* rect = tag->GetComponent<eng::UiRect>();
    if (!rect) continue;
    // A rival on the camera's plane or behind it hides its tag (the rect sees to that).
    rect->SetScreenPosition(camera->WorldToScreenPoint(enemy->position() + eng::kUp * kTagLift));
    // The tags' parent is the part of the screen the HUD leaves them: a rival near an
    // edge or under the top bars keeps its tag whole and readable there.
    rect->KeepWithinParent();
  }
}

float ProfileController::PanelOffset() const {
  const eng::SceneObject* panel = _battleProfilePanel.Get();
  const eng::UiRect* rect = panel ? panel->GetComponent<eng::UiRect>() : nullptr;
  const eng::Transform* parent = panel ? panel->transform().parent() : nullptr;
  const auto room = parent ? eng::UiRect::LayoutOf(*parent) : std::nullopt;
  if (!rect || !room) return kPanelOffset;
  // A screen wider than the portrait one the offset was chosen for would still show the
  // waiting panel: it waits past the screen's edge instead.
  return std::max(kPanelOffset, (room->size().x + rect->size().x) * 0.5f);
}

void ProfileController::ParkPanel() {
  eng::SceneObject* panel = _battleProfilePanel.Get();
  if (!panel || _panelShowing) return;
  eng::Transform& t = panel->transform();
  eng::Vec3 p = t.localPosition();
  if (std::abs(p.x) < kPanelOffset) return;  // placed on screen by the scene: not waiting
  const float parked = std::copysign(PanelOffset(), p.x);
  if (p.x == parked) return;
  p.x = parked;
  t.SetLocalPosition(p);
}

void ProfileController::ShowBattleProfile(bool isPlayer) {
  eng::SceneObject& panel = _battleProfilePanel.Checked();
  if (!isPlayer) {
    // A level with no rival (or one whose draw found nothing) has no opponent identity to
    // show: it gets a drawn one, as the tutorial does, rather than a blank panel.
    if (GameController::Require(engine()).IsTutorial || EnemyProfile.empty()) {
      EnsureNicknames();
      // Portrait first, then name: the draws' order is part of a replay.
      _battleProfilePortrait->SetPicture(GetRandomPortrait());
      _battleProfileText->SetText(GetRandomName());
    } else {
      _battleProfilePortrait->SetPicture(EnemyProfile.Portrait);
      _battleProfileText->SetText(EnemyProfile.Name);
    }
    eng::Ref<eng::Image>(panel.GetComponent<eng::Image>())->SetColor(_enemyColor);
  }
  eng::Transform& slide = panel.transform();
  // A second announcement restarts the panel: the first one's pending slide-out must not
  // pull it away halfway through.
  eng::KillTweensOf(slide);
  eng::Ref<eng::Transform> panelRef(slide);
  eng::Ref<ProfileController> self(this);
  const float offset = PanelOffset();
  _panelShowing = true;
  eng::TweenLocalAxis(slide, 0, 0.0f, kPanelSlide)
      .From(-offset)
      .SetEase(eng::Ease::OutCubic)
      .OnComplete([panelRef, self, offset] {
        if (eng::Transform* t = panelRef.Get())
          eng::TweenLocalAxis(*t, 0, offset, kPanelSlide)
              .Delay(kPanelHold)
              .SetEase(eng::Ease::OutCubic)
              .OnComplete([self] {
                if (ProfileController* c = self.Get()) c->_panelShowing = false;
              });
      });
}

const std::string& ProfileController::BattleProfileName() const { return _battleProfileText->text(); }

const eng::Picture& ProfileController::BattleProfilePortrait() const { return _battleProfilePortrait->picture(); }

const eng::Picture& ProfileController::GetRandomPortrait() const {
  return RandomEntry(engine().cosmeticRandom(), _portraits, log(),
                     "ProfileController has no _portraits to draw from: list the portrait pictures", noPortrait_);
}

// Read afresh each time, as the leaderboard's rows ask: nothing is kept.
std::string ProfileController::Nicks() const {
  std::optional<std::string> text;
  return RandomEntry(engine().cosmeticRandom(), ReadNicknames(engine(), text, log()), log(),
                     (std::string("text resource '") + kNicknameResource + "' holds no nicknames to draw from").c_str(),
                     noName_);
}

const std::string& ProfileController::GetRandomName() const {
  return RandomEntry(engine().cosmeticRandom(), _nicknamesList, log(),
                     "ProfileController has no nicknames to draw from", noName_);
}

std::vector<std::string> ProfileController::ParseNicknames(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    // A file saved with CRLF endings: one '\r' belongs to the line ending, not the name.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) names.emplace_back(line);
  }
  return names;
}

int ProfileController::DrawUnique(eng::Random& random, int count, const std::vector<int>& taken) {
  if (count <= 0) return -1;
  auto isTaken = [&taken](int i) { return std::find(taken.begin(), taken.end(), i) != taken.end(); };
  bool anyFree = false;
  for (int i = 0; i < count && !anyFree; ++i) anyFree = !isTaken(i);
  // With every index given out, more rivals than entries share one instead of drawing forever.
  if (!anyFree) return random.Range(0, count);
  int i = random.Range(0, count);
  while (isTaken(i)) i = random.Range(0, count);
  return i;
}

}  // namespace game

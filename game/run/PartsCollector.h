#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace eng {
class Image;
class ParticleEffect;
class Text;
}  // namespace eng

namespace game {

// A team's base: takes delivered parts for good, lays them out in a row, fills its bar, and
// for the player's team ends the run at the fifth part.
class PartsCollector : public eng::Behaviour {
 public:
  static constexpr int kPartsToWin = 5;
  static constexpr float kFillPerPart = 0.2f;
  static constexpr float kLayoutTime = 0.5f;
  static constexpr float kFillTime = 0.25f;

  void Fields(eng::FieldVisitor& v) override;

  void CollectPart(eng::Transform& partToCollect);
  int GetCollectedPartsCount() const { return static_cast<int>(_partsCollected.size()); }
  int GetTeamIndex() const { return _teamIndex; }
  const std::vector<eng::Ref<eng::Transform>>& PartsCollected() const { return _partsCollected; }

  // Where part i of n sits in the row, in the base's local space.
  static eng::Vec3 SlotPosition(int i, int n, float spaceBetweenParts);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void PlacePartsAtStart();
  void PlaceParts();
  void PopBar();
  void ShowCount();

  float _spaceBetweenParts = 0.66f;
  int _teamIndex = 0;
  std::vector<eng::Ref<eng::ParticleEffect>> _blastParticles;
  eng::Ref<eng::Image> _progressImage;
  eng::Ref<eng::Text> _countText;  // optional: the bar's "2/5"
  std::vector<eng::Ref<eng::Transform>> _partsCollected;
  eng::Vec3 _barScale{1.0f};
  eng::TweenHandle _barPop;
};

}  // namespace game

#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/core/Singleton.h"

namespace eng {
class ParticleEffect;
}

namespace game {

// One-shot effects at a point, reusing a fixed set of effect objects in the scene.
class ParticleSpawnerController : public Singleton<ParticleSpawnerController> {
 public:
  void Fields(eng::FieldVisitor& v) override;

  void PlayBattleParticle(const eng::Vec3& point);
  void PlayBoxParticle(const eng::Vec3& point, int teamIndex);
  void PlayPartConnectionParticle(const eng::Vec3& point);
  void PlayDeathParticle(const eng::Vec3& point);

 private:
  std::vector<eng::Ref<eng::ParticleEffect>> _battleParticleSystems;
  std::vector<eng::Ref<eng::ParticleEffect>> _boxParticleSystems;
  eng::Ref<eng::ParticleEffect> _partConnectionParticle;
  eng::Ref<eng::ParticleEffect> _deathParticle;
};

}  // namespace game

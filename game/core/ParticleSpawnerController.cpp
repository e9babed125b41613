#include "game/core/ParticleSpawnerController.h"

#include <stdexcept>
#include <string>

#include "engine/core/Random.h"
#include "engine/data/Fields.h"
#include "engine/render/ParticleEffect.h"

namespace game {
namespace {
// Moved first, played second: the burst starts from the new point.
void PlayAt(const eng::Ref<eng::ParticleEffect>& effect, const eng::Vec3& point) {
  eng::ParticleEffect& e = effect.Checked();
  e.transform().SetPosition(point);
  e.Play();
}

// An index past a list set in the scene would read foreign memory; name the list instead.
const eng::Ref<eng::ParticleEffect>& Entry(const std::vector<eng::Ref<eng::ParticleEffect>>& list, int index,
                                           const char* field) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size())
    throw std::out_of_range(std::string("ParticleSpawnerController.") + field + " has " + std::to_string(list.size()) +
                            " effects, asked for entry " + std::to_string(index) +
                            ": add the missing effects in the scene");
  return list[static_cast<std::size_t>(index)];
}
}  // namespace

void ParticleSpawnerController::Fields(eng::FieldVisitor& v) {
  v.Field("_battleParticleSystems", _battleParticleSystems);
  v.Field("_boxParticleSystems", _boxParticleSystems);
  v.Field("_partConnectionParticle", _partConnectionParticle, eng::Required);
  v.Field("_deathParticle", _deathParticle, eng::Required);
}

void ParticleSpawnerController::PlayBattleParticle(const eng::Vec3& point) {
  const int k = engine().cosmeticRandom().Range(0, static_cast<int>(_battleParticleSystems.size()));
  PlayAt(Entry(_battleParticleSystems, k, "_battleParticleSystems"), point);
}

void ParticleSpawnerController::PlayBoxParticle(const eng::Vec3& point, int teamIndex) {
  PlayAt(Entry(_boxParticleSystems, teamIndex, "_boxParticleSystems"), point);
}

void ParticleSpawnerController::PlayPartConnectionParticle(const eng::Vec3& point) {
  PlayAt(_partConnectionParticle, point);
}

void ParticleSpawnerController::PlayDeathParticle(const eng::Vec3& point) { PlayAt(_deathParticle, point); }

}  // namespace game

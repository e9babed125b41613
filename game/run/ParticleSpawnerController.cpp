/*
 * Ties four particle effect fields to their names in scene data. None is marked as required, and
 * the play methods have empty bodies, so calling them changes nothing whatever the fields hold.
 */
#include "game/run/ParticleSpawnerController.h"

#include "engine/data/Fields.h"
#include "engine/render/ParticleEffect.h"

namespace game {

void ParticleSpawnerController::Fields(eng::FieldVisitor& v) {
  v.Field("_battleParticleSystems", _battleParticleSystems);
  v.Field("_boxParticleSystems", _boxParticleSystems);
  v.Field("_partConnectionParticle", _partConnectionParticle);
  v.Field("_deathParticle", _deathParticle);
}
void ParticleSpawnerController::PlayBattleParticle(const eng::Vec3&) {}
void ParticleSpawnerController::PlayBoxParticle(const eng::Vec3&, int) {}
void ParticleSpawnerController::PlayPartConnectionParticle(const eng::Vec3&) {}
void ParticleSpawnerController::PlayDeathParticle(const eng::Vec3&) {}

}  // namespace game

#include "game/run/PartsCollector.h"

#include "engine/data/Fields.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Image.h"

namespace game {

void PartsCollector::Fields(eng::FieldVisitor& v) {
  v.Field("_spaceBetweenParts", _spaceBetweenParts);
  v.Field("_teamIndex", _teamIndex, eng::FieldRange{0, 31});
  v.Field("_blastParticles", _blastParticles);
  v.Field("_progressImage", _progressImage, eng::Required);
}
void PartsCollector::OnStart() {}
void PartsCollector::CollectPart(eng::Transform&) {}
eng::Vec3 PartsCollector::SlotPosition(int, int, float) { return {}; }
void PartsCollector::PlacePartsAtStart() {}
void PartsCollector::PlaceParts() {}

}  // namespace game

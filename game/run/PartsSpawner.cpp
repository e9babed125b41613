#include "game/run/PartsSpawner.h"

#include "engine/data/Fields.h"

namespace game {

void PartsSpawner::Fields(eng::FieldVisitor& v) {
  v.Field("_head", _head, eng::Required);
  v.Field("_arm", _arm, eng::Required);
  v.Field("_leg", _leg, eng::Required);
  v.Field("_box", _box);
  v.Field("_positionScale", _positionScale, eng::FieldRange{-100.0, 100.0});
}
void PartsSpawner::OnStart() {}
void PartsSpawner::SpawnRandomPart(const eng::Vec3&, eng::Transform*& part) { part = nullptr; }
void PartsSpawner::SpawnBoxes() {}
std::array<eng::Vec3, PartsSpawner::kFieldParts> PartsSpawner::FieldPositions(eng::Vec2) { return {}; }
PartsSpawner::Kind PartsSpawner::KindForDraw(int) { return Kind::Leg; }

}  // namespace game

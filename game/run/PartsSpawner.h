#pragma once
#include <array>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/core/IPartTemplates.h"
#include "game/core/Singleton.h"

namespace game {

// Fills the field with fourteen random parts when the level starts (the tutorial gives its
// hand-placed parts their looks instead), and hands the part templates to the board.
class PartsSpawner : public Singleton<PartsSpawner>, public IPartTemplates {
 public:
  static constexpr int kFieldParts = 14;
  static constexpr float kFieldHeight = 0.5f;
  static constexpr float kFieldScale = 0.75f;
  static constexpr int kBoxes = 14;

  enum class Kind { Head, Arm, Leg };

  void Fields(eng::FieldVisitor& v) override;

  // part receives the new part's root.
  void SpawnRandomPart(const eng::Vec3& position, eng::Transform*& part);
  void SpawnBoxes();
  eng::TemplateRef GetHeadPrefab() const override { return _head; }
  eng::TemplateRef GetArmPrefab() const override { return _arm; }
  eng::TemplateRef GetLegPrefab() const override { return _leg; }

  // The field grid in spawn order, in world space, for a spacing.
  static std::array<eng::Vec3, kFieldParts> FieldPositions(eng::Vec2 positionScale);
  // The kind a draw of 0..99 picks: a quarter heads, an eighth arms, the rest legs.
  static Kind KindForDraw(int r);

 protected:
  void OnStart() override;

 private:
  eng::TemplateRef _head;
  eng::TemplateRef _arm;
  eng::TemplateRef _leg;
  eng::TemplateRef _box;
  eng::Vec2 _positionScale{1.0f, 1.0f};
};

}  // namespace game

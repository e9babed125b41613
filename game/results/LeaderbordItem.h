#pragma once
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/math/Math.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

// One row of the results leaderboard.
class LeaderbordItem : public eng::Behaviour {
 public:
  void Fields(eng::FieldVisitor& v) override;
  // No portrait marks the player's own row.
  void Init(const std::string& name, int place, const std::optional<eng::Picture>& portrait);

 private:
  eng::Ref<eng::Text> _name;
  eng::Ref<eng::Text> _place;
  eng::Ref<eng::Image> _portrait;
  eng::Ref<eng::Image> _itemBack;
  eng::Color _playerItemColor{0.18f, 0.5f, 0.93f, 1.0f};
};

}  // namespace game

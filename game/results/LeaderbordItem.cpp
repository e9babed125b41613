#include "game/results/LeaderbordItem.h"

#include "engine/data/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void LeaderbordItem::Fields(eng::FieldVisitor& v) {
  v.Field("_name", _name);
  v.Field("_place", _place);
  v.Field("_portrait", _portrait);
  v.Field("_itemBack", _itemBack);
  v.Color("_playerItemColor", _playerItemColor);
}

void LeaderbordItem::Init(const std::string&, int, const std::optional<eng::Picture>&) {}

}  // namespace game

#include "game/results/LeaderbordItem.h"

#include <string>

#include "engine/data/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void LeaderbordItem::Fields(eng::FieldVisitor& v) {
  // Every row is filled in on creation: a missing label or picture would throw each time.
  v.Field("_name", _name, eng::Required);
  v.Field("_place", _place, eng::Required);
  v.Field("_portrait", _portrait, eng::Required);
  v.Field("_itemBack", _itemBack, eng::Required);
  v.Color("_playerItemColor", _playerItemColor);
}

void LeaderbordItem::Init(const std::string& name, int place, const std::optional<eng::Picture>& portrait) {
  _name->SetText(name);
  _place->SetText("#" + std::to_string(place));
  if (portrait && !portrait->empty())
    _portrait->SetPicture(*portrait);
  else
    _itemBack->SetColor(_playerItemColor);
}

}  // namespace game

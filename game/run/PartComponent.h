#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class ParticleEffect;
}

namespace game {

// On the root of every robot part: whether a runner may take it now, shown by its glow.
class PartComponent : public eng::Behaviour {
 public:
  bool IsPickable() const { return _isPickable; }
  // Only has an effect while the run is on: a part that lands after the run stays as it is.
  void SetPickable(bool isPickable);

 protected:
  void OnStart() override;

 private:
  bool _isPickable = true;
  eng::Ref<eng::ParticleEffect> _particleSystem;
};

}  // namespace game

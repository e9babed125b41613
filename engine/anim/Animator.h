#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Rig.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

// The animation controller of a model: named float, bool and trigger parameters and
// per-layer weights, read each frame by the rig it drives (its `_rig`, or the Rig on its
// own object). Evaluated in the frame's animate stage, after tweens. Disabling it puts
// the rig's bones back at their rest pose; the parameters keep their values.
class Animator final : public Component {
 public:
  // The identifier of a parameter name: the same for the same name in every run, so game
  // code may compute it once and keep it.
  static int ParameterId(std::string_view name);

  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const { return GetFloat(ParameterId(name)); }
  float GetFloat(int id) const;  // 0 for a parameter never set

  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const { return GetBool(ParameterId(name)); }
  bool GetBool(int id) const;

  // A trigger stays set until the rig uses it (once) or it is reset.
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(ParameterId(name)); }
  void ResetTrigger(int id);
  bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(ParameterId(name)); }
  bool IsTriggerSet(int id) const;
  // For rigs: true when the trigger was set, and clears it.
  bool ConsumeTrigger(int id);
  // Makes room for a parameter ahead of its first set (a no-op when it is known), so that
  // setting it in play never grows the table. Rigs declare what they read this way.
  void AddParameter(std::string_view name) { Touch(ParameterId(name), name); }

  // Layer 0 is the base layer and always weighs 1; other layers start at 0. Weights are
  // clamped to 0..1; a layer outside 1..kMaxLayers-1 is refused with a message.
  static constexpr int kMaxLayers = 8;
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // Playback rate (1 = normal); 0 freezes the pose.
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  // Runs on unscaled time (keeps moving while the game's time scale is 0).
  bool unscaledTime() const { return unscaledTime_; }
  void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

  // The rig this animator drives: `_rig` when set, else the first Rig on its object.
  Rig* rig() const;
  void SetRig(Rig* rig) { rig_ = rig; }

  // Advances and poses the rig by dt seconds (already scaled). The scene's animation
  // stage calls it; tests may too.
  void Evaluate(float dt);

  void Fields(FieldVisitor& v) override;
  std::string TypeName() const override { return "Animator"; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnMovedScene(Scene& from) override;

 private:
  struct Parameter {
    int id;
    float value = 0.0f;
    bool flag = false;  // bools and triggers
    std::string name;   // empty when only ever set by identifier
  };
  Parameter& Touch(int id, std::string_view name);
  const Parameter* Find(int id) const;

  std::vector<Parameter> parameters_;
  float layerWeights_[kMaxLayers] = {1.0f};
  float speed_ = 1.0f;
  bool unscaledTime_ = false;
  Ref<Rig> rig_;
  bool warnedNoRig_ = false;
};

}  // namespace eng

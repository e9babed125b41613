/*
 * Keeps a small table of parameters and layer weights, and passes scaled frame time to the rig
 * that reads them. Names are hashed to ids, so setting by name or by id reaches the same entry.
 * Enabling makes sure the scene has the module that calls Evaluate, and Evaluate drives the rig,
 * which may use up triggers as it poses.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimatorModule.h"
#include "engine/anim/Rig.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"

namespace eng {

int Animator::ParameterId(std::string_view name) {
  // 32-bit FNV-1a: stable across runs and platforms, so ids may be stored.
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    // Without the cast, a byte above 127 would sign-extend where char is signed and give a
    // different id there.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// A new entry starts at 0 and false. The reference lasts only until the table next grows, so
// callers write through it at once.
Animator::Parameter& Animator::Touch(int id, std::string_view name) {
  for (Parameter& p : parameters_)
    if (p.id == id) {
      if (p.name.empty() && !name.empty()) p.name = name;
      return p;
    }
  parameters_.push_back({id, 0.0f, false, std::string(name)});
  return parameters_.back();
}

const Animator::Parameter* Animator::Find(int id) const {
  for (const Parameter& p : parameters_)
    if (p.id == id) return &p;
  return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) { Touch(ParameterId(name), name).value = value; }
void Animator::SetFloat(int id, float value) { Touch(id, {}).value = value; }
float Animator::GetFloat(int id) const {
  const Parameter* p = Find(id);
  return p ? p->value : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) { Touch(ParameterId(name), name).flag = value; }
void Animator::SetBool(int id, bool value) { Touch(id, {}).flag = value; }
bool Animator::GetBool(int id) const {
  const Parameter* p = Find(id);
  return p && p->flag;
}

void Animator::SetTrigger(std::string_view name) { Touch(ParameterId(name), name).flag = true; }
void Animator::SetTrigger(int id) { Touch(id, {}).flag = true; }
void Animator::ResetTrigger(int id) {
  for (Parameter& p : parameters_)
    if (p.id == id) p.flag = false;
}
bool Animator::IsTriggerSet(int id) const { return GetBool(id); }
// Hands back the old flag while clearing it, so a second call before the next set gives false.
bool Animator::ConsumeTrigger(int id) {
  for (Parameter& p : parameters_)
    if (p.id == id) return std::exchange(p.flag, false);
  return false;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer <= 0 || layer >= kMaxLayers) {
    if (layer != 0)
      log().Error("Animator on '" + name() + "': no layer " + std::to_string(layer) + " (layers are 1 to " +
                  std::to_string(kMaxLayers - 1) + "; 0 is the base and weighs 1)");
    return;
  }
  layerWeights_[layer] = Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= kMaxLayers) return 0.0f;
  return layerWeights_[layer];
}

Rig* Animator::rig() const {
  if (Rig* r = rig_.Get()) return r;
  return GetComponent<Rig>();
}

void Animator::Evaluate(float dt) {
  Rig* r = rig();
  if (!r) {
    if (!warnedNoRig_)
      log().Warning("Animator on '" + name() + "' has no rig to drive: add one to its object or set _rig");
    warnedNoRig_ = true;
    return;
  }
  // Disabling a rig puts it back at rest; driving it now would pose it again.
  if (!r->IsLive()) return;
  // At speed 2 a dt of 0.01 becomes 0.02; at speed 0 the rig is still driven, with no time
  // passing.
  r->Drive(*this, dt * speed_);
}

// The scene's module evaluates every live animator; the first one makes it.
void Animator::OnEnable() {
  object().scene().Module<AnimatorModule>();
  if (const Rig* r = rig()) r->DeclareParameters(*this);
}
// The new scene may have no module yet, and without one nothing there would evaluate this
// animator.
void Animator::OnMovedScene(Scene&) {
  if (IsLive()) object().scene().Module<AnimatorModule>();
}

void Animator::OnDisable() {
  if (Rig* r = rig()) r->RestorePose();
}

void Animator::Fields(FieldVisitor& v) {
  v.Field("_rig", rig_);
  v.Field("_speed", speed_, {0.0, 100.0});
  v.Field("_unscaledTime", unscaledTime_);
}

}  // namespace eng

#pragma once
// A small runner model built in code: Model (Animator + RunnerRig) with the usual bones.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "game/run/RunnerRig.h"

namespace animtest {

using namespace eng;
using game::RunnerRig;

constexpr float kFrame = 1.0f / 60.0f;

// Bone name, parent name, rest position, rest Euler angles. Some rests are turned, so a
// pose that ignores the rest shows.
struct BoneDef {
  const char* name;
  const char* parent;
  Vec3 position;
  Vec3 euler;
};
inline constexpr BoneDef kFullBody[] = {
    {"Hips", "Model", {0, 1.0f, 0}, {0, 0, 0}},
    {"Spine", "Hips", {0, 0.2f, 0}, {0, 0, 0}},
    {"Head", "Spine", {0, 0.6f, 0}, {0, 10, 0}},
    {"LeftArm", "Spine", {-0.3f, 0.5f, 0}, {0, 0, -8}},
    {"LeftForearm", "LeftArm", {0, -0.3f, 0}, {0, 0, 0}},
    {"RightArm", "Spine", {0.3f, 0.5f, 0}, {0, 0, 8}},
    {"RightForearm", "RightArm", {0, -0.3f, 0}, {0, 0, 0}},
    {"LeftLeg", "Hips", {-0.12f, 0, 0}, {5, 0, 0}},
    {"LeftShin", "LeftLeg", {0, -0.45f, 0}, {0, 0, 0}},
    {"RightLeg", "Hips", {0.12f, 0, 0}, {-5, 0, 0}},
    {"RightShin", "RightLeg", {0, -0.45f, 0}, {0, 0, 0}},
};

class HumanoidTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.log().SetEcho(false); }

  // Builds Runner/Model/<bones> from the table (bones whose parent is missing are skipped).
  template <class Range>
  void Build(const Range& bones) {
    SceneObject& runner = engine.scene().CreateObject("Runner");
    model = &engine.scene().CreateObject("Model", &runner.transform());
    parts["Model"] = &model->transform();
    for (const BoneDef& b : bones) {
      auto parent = parts.find(b.parent);
      if (parent == parts.end()) continue;
      SceneObject& o = engine.scene().CreateObject(b.name, parent->second);
      o.transform().SetLocalPosition(b.position);
      o.transform().SetLocalRotation(Euler(b.euler));
      parts[b.name] = &o.transform();
      rest[b.name] = {b.position, Euler(b.euler)};
    }
    rig = &model->AddComponent<RunnerRig>();
    animator = &model->AddComponent<Animator>();
  }
  void BuildFullBody() { Build(kFullBody); }

  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) engine.Frame(kFrame);
  }

  // The bone's turn away from its rest, as Euler degrees in the rest frame.
  Vec3 Offset(const std::string& bone) const {
    const Transform& t = *parts.at(bone);
    return ToEuler(glm::inverse(rest.at(bone).rotation) * t.localRotation());
  }
  float Pitch(const std::string& bone) const { return Offset(bone).x; }
  Vec3 Moved(const std::string& bone) const { return parts.at(bone)->localPosition() - rest.at(bone).position; }
  bool AtRest(const std::string& bone) const {
    const Transform& t = *parts.at(bone);
    return glm::length(Moved(bone)) < 1e-6f &&
           std::abs(glm::dot(t.localRotation(), rest.at(bone).rotation)) > 1.0f - 1e-6f;
  }

  struct Rest {
    Vec3 position;
    Quat rotation;
  };
  Engine engine;
  SceneObject* model = nullptr;
  RunnerRig* rig = nullptr;
  Animator* animator = nullptr;
  std::map<std::string, Transform*> parts;
  std::map<std::string, Rest> rest;
};

}  // namespace animtest

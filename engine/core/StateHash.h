#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/math/Math.h"

namespace eng {

class Engine;
class Scene;
class SceneObject;

// A 64-bit FNV-1a digest of what a run ended as, to tell in one number whether two runs
// (a recording and its replay) went the same way. Floats go in as their exact bits: a
// replay that drifts by one ulp went another way.
class StateHash {
 public:
  void Add(const void* bytes, std::size_t size);
  void Add(std::string_view text);  // length first, so "ab"+"c" differs from "a"+"bc"
  void Add(std::int64_t value);
  void Add(bool value);
  void Add(float value);
  void Add(const Vec3& v);
  void Add(const Quat& q);
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// Answers true for a root object that is no part of the game's state (a bot that plays
// it, which a replay leaves out as its input is in the file).
using LeaveOut = std::function<bool(const SceneObject&)>;

// The scene in hierarchy order: each object's name, active flag and local position,
// rotation and scale, then the scene's name.
void HashScene(StateHash& hash, const Scene& scene, const LeaveOut& leaveOut = {});
// Both loaded scenes (the active one, then the one kept across loads) and the frame count.
void HashEngine(StateHash& hash, Engine& engine, const LeaveOut& leaveOut = {});

// "0123456789abcdef": always sixteen lowercase digits.
void FormatHash(std::uint64_t value, char (&out)[17]);

}  // namespace eng

/*
 * Folds a run's state into one running 64-bit number, held in value_. The typed overloads all end
 * in the byte loop of the first Add, so the digest depends on the order of calls as well as on the
 * values. HashEngine feeds it scene by scene, HashScene root by root, and HashObject walks each
 * tree depth first.
 */
#include "engine/core/StateHash.h"

#include <bit>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace eng {

void StateHash::Add(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    value_ ^= p[i];
    value_ *= 0x100000001b3ull;
  }
}

void StateHash::Add(std::string_view text) {
  Add(static_cast<std::int64_t>(text.size()));
  Add(text.data(), text.size());
}

void StateHash::Add(std::int64_t value) { Add(&value, sizeof value); }

// A string literal passed straight to Add would land here, as pointer-to-bool outranks the
// conversion to string_view.
void StateHash::Add(bool value) {
  const unsigned char b = value ? 1 : 0;
  Add(&b, 1);
}

void StateHash::Add(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  Add(&bits, sizeof bits);
}

void StateHash::Add(const Vec3& v) {
  Add(v.x);
  Add(v.y);
  Add(v.z);
}

void StateHash::Add(const Quat& q) {
  Add(q.x);
  Add(q.y);
  Add(q.z);
  Add(q.w);
}

namespace {
void HashObject(StateHash& hash, const SceneObject& o) {
  hash.Add(std::string_view(o.name()));
  hash.Add(o.activeSelf());
  const Transform& t = o.transform();
  hash.Add(t.localPosition());
  hash.Add(t.localRotation());
  hash.Add(t.localScale());
  // The child count marks where a subtree ends, so a moved child changes the digest.
  hash.Add(static_cast<std::int64_t>(t.childCount()));
  for (std::size_t i = 0; i < t.childCount(); ++i) HashObject(hash, t.GetChild(i).object());
}
}  // namespace

void HashScene(StateHash& hash, const Scene& scene, const LeaveOut& leaveOut) {
  // An empty leaveOut skips nothing; a root it answers true for is dropped with its whole subtree.
  for (const SceneObject* root : scene.roots())
    if (!leaveOut || !leaveOut(*root)) HashObject(hash, *root);
  hash.Add(std::string_view(scene.name()));
}

void HashEngine(StateHash& hash, Engine& engine, const LeaveOut& leaveOut) {
  HashScene(hash, engine.scene(), leaveOut);
  HashScene(hash, engine.persistentScene(), leaveOut);
  hash.Add(engine.time().frameCount);
}

void FormatHash(std::uint64_t value, char (&out)[17]) {
  // Sixteen padded digits and the terminator fill out exactly: 255 becomes 00000000000000ff.
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(value));
}

}  // namespace eng

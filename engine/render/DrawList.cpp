/*
 * Turns the frame's items into three lists of instanced draws and one float array that they index.
 * For each list BuildRuns filters the items into order_, sorts them, cuts the order into runs of
 * equal mesh and texture, then appends the instance data. An item that is both visible and casting
 * is therefore written twice. The runs hold indices into instances_, so they are valid until the
 * next Build.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/render/Shaders.h"

namespace eng {

void DrawList::Build() {
  // Cleared here and not in BuildRuns, because the three calls append to the same array.
  instances_.clear();
  BuildRuns(
      opaque_, [](const DrawItem& it) { return it.visible && !it.transparent; }, false, true);
  BuildRuns(
      transparent_, [](const DrawItem& it) { return it.visible && it.transparent; }, true, true);
  BuildRuns(
      casters_, [](const DrawItem& it) { return it.casts; }, false, false);
}

void DrawList::BuildRuns(std::vector<InstanceRun>& out, bool (*want)(const DrawItem&), bool farFirst,
                         bool textureMatters) {
  out.clear();
  order_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (want(items_[i])) order_.push_back(static_cast<int>(i));
  if (farFirst) {
    // Depth alone decides here, so blending stays in order at the cost of more runs: meshes A, A,
    // B, A from far to near give three runs.
    std::sort(order_.begin(), order_.end(), [&](int a, int b) { return items_[a].depth > items_[b].depth; });
  } else {
    std::sort(order_.begin(), order_.end(), [&](int a, int b) {
      const DrawItem &x = items_[a], &y = items_[b];
      // With textures ignored, both sides count as 0 and casters of one mesh share a run whatever
      // their pictures.
      const unsigned tx = textureMatters ? x.texture : 0, ty = textureMatters ? y.texture : 0;
      if (tx != ty) return tx < ty;
      if (x.mesh != y.mesh) return x.mesh < y.mesh;
      return x.depth < y.depth;
    });
  }
  const std::size_t firstRun = out.size();
  std::size_t runStart = 0;
  auto sameRun = [&](const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && (!textureMatters || a.texture == b.texture);
  };
  // k goes one past the end so that the last run is closed too. With no items, k equals runStart
  // and nothing is pushed.
  for (std::size_t k = 0; k <= order_.size(); ++k) {
    const bool split = k == order_.size() || (k > runStart && !sameRun(items_[order_[k]], items_[order_[runStart]]));
    if (!split) continue;
    if (k > runStart)
      out.push_back({items_[order_[runStart]].mesh, textureMatters ? items_[order_[runStart]].texture : 0u,
                     static_cast<int>(runStart), static_cast<int>(k - runStart)});
    runStart = k;
  }
  if (!farFirst) {
    // Nearest run first; a run is placed by the far side of its nearest member, so floors
    // and ground under everything come last. `first` still indexes `order_` here.
    auto key = [&](const InstanceRun& r) {
      const DrawItem& it = items_[order_[r.first]];
      // The sort above put the smallest depth first within each run, so this item is its nearest
      // member.
      return it.depth + it.radius;
    };
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(firstRun), out.end(),
              [&](const InstanceRun& a, const InstanceRun& b) { return key(a) < key(b); });
  }
  // Write the instances run by run; `first` becomes the instance index.
  constexpr int kFloats = shaders::kInstanceFloats;
  for (InstanceRun& r : out) {
    const int base = static_cast<int>(instances_.size() / kFloats);
    instances_.resize(instances_.size() + static_cast<std::size_t>(r.count) * kFloats);
    float* dst = instances_.data() + static_cast<std::size_t>(base) * kFloats;
    for (int k = 0; k < r.count; ++k) {
      const DrawItem& it = items_[order_[r.first + k]];
      // Mat4 is indexed column first, so this writes the top three rows. The fourth is 0, 0, 0, 1
      // for an affine matrix and is left out. With colour, emission and three zeros that makes 20
      // floats, which must agree with kInstanceFloats.
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) *dst++ = it.world[col][row];
      *dst++ = it.color.x;
      *dst++ = it.color.y;
      *dst++ = it.color.z;
      *dst++ = it.color.w;
      *dst++ = it.emission;
      *dst++ = 0.0f;
      *dst++ = 0.0f;
      *dst++ = 0.0f;
    }
    r.first = base;
  }
}

}  // namespace eng

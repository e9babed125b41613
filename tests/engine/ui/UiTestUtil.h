#pragma once
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace eng::test {

// A portrait screen of 540x960 pixels: half the 1080x1920 reference, so 1 unit = 0.5 px.
inline void HalfReferenceScreen(Engine& e) {
  e.screen().width = 540;
  e.screen().height = 960;
  e.screen().pixelRatio = 1.0f;
}

inline SceneObject& MakeCanvas(Engine& e, const char* name = "canvas") {
  SceneObject& o = e.scene().CreateObject(name);
  o.AddComponent<Canvas>();
  return o;
}

inline SceneObject& MakeRect(SceneObject& parent, const char* name, Vec2 size, Vec2 position = Vec2(0.0f),
                             Vec2 anchor = Vec2(0.5f), Vec2 pivot = Vec2(0.5f)) {
  SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  UiRect& r = o.AddComponent<UiRect>();
  r.SetSize(size);
  r.SetAnchor(anchor);
  r.SetPivot(pivot);
  o.transform().SetLocalPosition(Vec3(position, 0.0f));
  return o;
}

// Screen bounds of an object's rect, for comparisons.
struct Bounds {
  Vec2 min, max;
};
inline Bounds ScreenBounds(const SceneObject& o) {
  Bounds b{};
  if (auto l = UiRect::LayoutOf(o.transform())) l->ScreenBounds(b.min, b.max);
  return b;
}

}  // namespace eng::test

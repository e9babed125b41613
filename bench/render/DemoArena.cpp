/*
 * Assembles a demonstration arena out of primitive meshes, particle effects and one camera, and a
 * separate HUD that doesn't need the arena. Node places an object, Prim puts a coloured shape on
 * it, and the builders for parts, runners, cars, bases and walls stack such shapes under one root,
 * so that moving the root moves the whole figure. BuildArena runs first and returns an Arena with
 * pointers to the pieces that change later: runners, cars, burst effects and the camera. Animate
 * then moves the runners and cars through those pointers, one small step per call.
 */
#include "DemoArena.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace demo {
using namespace eng;

namespace {

Color Hex(unsigned rgb, float a = 1.0f) { return RenderSettings::Hex(rgb, a); }
// Linear blend: t = 0 gives a and t = 1 gives b. t is not clamped, so callers keep it between 0
// and 1.
Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

// The index is the team: BuildArena uses it for bases and runners and BuildHud for the score
// badges, so reordering the entries recolours all of them together.
const Color kTeams[4] = {Hex(0x2F80ED), Hex(0xEB5757), Hex(0xF2C94C), Hex(0x27AE60)};
const Color kMetal = Hex(0xB8C2CC);
const Color kJoint = Hex(0x4F5B66);
const Color kFloor = Hex(0xE9E2D0);
const Color kTile = Hex(0xD9D0BA);
const Color kWall = Hex(0x8A9BB0);
const Color kWallTop = Hex(0xA9B8CA);
const Color kGlow = Hex(0xFFF3A0);
const Color kCars[3] = {Hex(0xF2994A), Hex(0x9B51E0), Hex(0x56CCF2)};
const Color kTyre = Hex(0x333333);

// Position and rotation are relative to the parent; with a null parent they are world values.
// Angles are in degrees.
SceneObject& Node(Scene& scene, const char* name, Transform* parent, const Vec3& pos, const Vec3& euler = Vec3(0.0f)) {
  SceneObject& o = scene.CreateObject(name, parent);
  o.transform().SetLocalPosition(pos);
  o.transform().SetLocalRotation(Euler(euler));
  return o;
}

// Size is given before the rotation, so a shape turned by 90 degrees has its y length along
// another axis. The renderer is returned so that a caller can chain SetEmission or SetCastShadows
// onto the new shape.
MeshRenderer& Prim(Scene& scene, Transform* parent, const char* name, MeshShape shape, const Vec3& size,
                   const Vec3& pos, const Color& color, const Vec3& euler = Vec3(0.0f), float bevel = 0.08f) {
  SceneObject& o = Node(scene, name, parent, pos, euler);
  MeshRenderer& r = o.AddComponent<MeshRenderer>();
  ShapeDesc d;
  d.shape = shape;
  d.size = size;
  d.bevel = bevel;
  r.SetShape(d);
  r.SetColor(color);
  return r;
}

// A looping shimmer for a part on the ground. At 7 particles a second, each living at most 1.3 s,
// the rate alone keeps about nine alive, which leaves room for the burst of 3 under the cap of 14.
ParticleEffect& Glow(Scene& scene, Transform* parent) {
  SceneObject& o = Node(scene, "Glow", parent, {0.0f, 0.05f, 0.0f});
  ParticleEffect& e = o.AddComponent<ParticleEffect>();
  e.loop = true;
  e.duration = 1.0f;
  e.burst = 3;
  e.rate = 7.0f;
  e.maxParticles = 14;
  e.lifetime = {0.9f, 1.3f};
  e.speed = {0.25f, 0.5f};
  e.size = {0.45f, 0.7f};
  e.sizeOverLife = {0.6f, 1.2f};
  e.colorStart = Color(Vec3(kGlow), 0.5f);
  // Same colour with zero alpha, so particles fade out instead of vanishing at the end of their
  // life.
  e.colorEnd = Color(Vec3(kGlow), 0.0f);
  e.shape = EmitShape::Cone;
  e.angle = 12.0f;
  e.radius = 0.35f;
  // Local space makes particles already in the air move with the part rather than stay behind.
  e.space = ParticleSpace::Local;
  e.Play();
  return e;
}

// Robot parts: three silhouettes per kind, metal with joints and a team accent.
void Head(Scene& s, Transform* p, int variant, const Color& accent) {
  // The remainder lets a caller pass a running number: variant 5 gives 2, the wide screen.
  // Whatever is neither 0 nor 1 lands in the default case, so a silhouette is built for any value.
  switch (variant % 3) {
    case 0:  // box with a visor
      Prim(s, p, "Skull", MeshShape::RoundedBox, {0.7f, 0.6f, 0.6f}, {0, 0.35f, 0}, kMetal, {}, 0.12f);
      Prim(s, p, "Visor", MeshShape::RoundedBox, {0.56f, 0.18f, 0.1f}, {0, 0.42f, 0.3f}, Hex(0x243447), {}, 0.05f)
          .SetEmission(0.2f);
      Prim(s, p, "Stripe", MeshShape::Box, {0.12f, 0.08f, 0.62f}, {0, 0.68f, 0}, accent);
      Prim(s, p, "Neck", MeshShape::Cylinder, {0.3f, 0.1f, 0.3f}, {0, 0.03f, 0}, kJoint);
      break;
    case 1:  // dome with an antenna
      Prim(s, p, "Dome", MeshShape::Dome, {0.7f, 0.45f, 0.7f}, {0, 0.3f, 0}, kMetal);
      Prim(s, p, "Band", MeshShape::Cylinder, {0.74f, 0.12f, 0.74f}, {0, 0.1f, 0}, accent);
      Prim(s, p, "Antenna", MeshShape::Cylinder, {0.05f, 0.4f, 0.05f}, {0, 0.7f, 0}, kJoint);
      Prim(s, p, "Tip", MeshShape::Sphere, {0.14f, 0.14f, 0.14f}, {0, 0.92f, 0}, accent).SetEmission(0.3f);
      Prim(s, p, "Eye", MeshShape::Sphere, {0.18f, 0.18f, 0.1f}, {0, 0.32f, 0.3f}, Hex(0x243447));
      break;
    default:  // wide screen
      Prim(s, p, "Case", MeshShape::RoundedBox, {0.95f, 0.6f, 0.45f}, {0, 0.36f, 0}, kMetal, {}, 0.1f);
      Prim(s, p, "Screen", MeshShape::RoundedBox, {0.75f, 0.42f, 0.06f}, {0, 0.37f, 0.22f}, Hex(0x7FE3D4), {}, 0.03f)
          .SetEmission(0.7f);
      // The 90 degree turn about z lays the cylinder sideways, so its 0.16 length sticks out from
      // the case along x.
      Prim(s, p, "EarL", MeshShape::Cylinder, {0.12f, 0.16f, 0.12f}, {-0.5f, 0.4f, 0}, accent, {0, 0, 90});
      Prim(s, p, "EarR", MeshShape::Cylinder, {0.12f, 0.16f, 0.12f}, {0.5f, 0.4f, 0}, accent, {0, 0, 90});
      break;
  }
}

void Arm(Scene& s, Transform* p, int variant, const Color& accent) {
  // Shared by the three variants. The arm lies along z, from this joint at the back to the
  // accent-coloured hand in front.
  Prim(s, p, "Shoulder", MeshShape::Sphere, {0.3f, 0.3f, 0.3f}, {0, 0.15f, -0.45f}, kJoint);
  switch (variant % 3) {
    case 0:  // piston
      // Turned about x to lie along z. The pieces overlap so that no gap shows: the upper arm
      // spans z -0.4 to 0.1, the rod 0.05 to 0.45, and the fist begins at 0.35.
      Prim(s, p, "Upper", MeshShape::Cylinder, {0.22f, 0.5f, 0.22f}, {0, 0.15f, -0.15f}, kMetal, {90, 0, 0});
      Prim(s, p, "Rod", MeshShape::Cylinder, {0.12f, 0.4f, 0.12f}, {0, 0.15f, 0.25f}, kJoint, {90, 0, 0});
      Prim(s, p, "Fist", MeshShape::RoundedBox, {0.32f, 0.3f, 0.3f}, {0, 0.15f, 0.5f}, accent, {}, 0.08f);
      break;
    case 1:  // claw
      Prim(s, p, "Upper", MeshShape::Capsule, {0.22f, 0.7f, 0.22f}, {0, 0.15f, -0.05f}, kMetal, {90, 0, 0});
      // The two wedges mirror each other in x and in yaw, so a change to one needs the opposite
      // sign on the other.
      Prim(s, p, "ClawL", MeshShape::Wedge, {0.1f, 0.18f, 0.35f}, {-0.1f, 0.15f, 0.42f}, accent, {0, 15, 0});
      Prim(s, p, "ClawR", MeshShape::Wedge, {0.1f, 0.18f, 0.35f}, {0.1f, 0.15f, 0.42f}, accent, {0, -15, 0});
      break;
    default:  // hammer fist
      Prim(s, p, "Upper", MeshShape::Cylinder, {0.18f, 0.7f, 0.18f}, {0, 0.15f, 0.0f}, kMetal, {90, 0, 0});
      Prim(s, p, "Hammer", MeshShape::RoundedBox, {0.55f, 0.32f, 0.32f}, {0, 0.18f, 0.45f}, accent, {}, 0.06f);
      break;
  }
}

void Leg(Scene& s, Transform* p, int variant, const Color& accent) {
  switch (variant % 3) {
    case 0:  // stub
      Prim(s, p, "Hip", MeshShape::Sphere, {0.3f, 0.3f, 0.3f}, {0, 0.75f, 0}, kJoint);
      Prim(s, p, "Shin", MeshShape::Cylinder, {0.3f, 0.5f, 0.3f}, {0, 0.4f, 0}, kMetal);
      Prim(s, p, "Foot", MeshShape::RoundedBox, {0.4f, 0.16f, 0.55f}, {0, 0.08f, 0.08f}, accent, {}, 0.06f);
      break;
    case 1:  // spring
      // Rings at heights 0.25, 0.40 and 0.55, between the foot at 0.08 and the top plate at 0.75.
      for (int i = 0; i < 3; ++i)
        Prim(s, p, "Coil", MeshShape::Torus, {0.36f, 0.08f, 0.36f}, {0, 0.25f + 0.15f * static_cast<float>(i), 0},
             kMetal);
      Prim(s, p, "Top", MeshShape::Cylinder, {0.3f, 0.1f, 0.3f}, {0, 0.75f, 0}, kJoint);
      Prim(s, p, "Foot", MeshShape::Cylinder, {0.42f, 0.12f, 0.42f}, {0, 0.08f, 0}, accent);
      break;
    default:  // tank track
      Prim(s, p, "Track", MeshShape::Capsule, {0.34f, 0.9f, 0.3f}, {0, 0.2f, 0}, kJoint, {90, 0, 0});
      Prim(s, p, "WheelF", MeshShape::Cylinder, {0.24f, 0.32f, 0.24f}, {0, 0.2f, 0.25f}, kMetal, {0, 0, 90});
      Prim(s, p, "WheelB", MeshShape::Cylinder, {0.24f, 0.32f, 0.24f}, {0, 0.2f, -0.25f}, kMetal, {0, 0, 90});
      Prim(s, p, "Mount", MeshShape::RoundedBox, {0.2f, 0.4f, 0.2f}, {0, 0.55f, 0}, accent, {}, 0.05f);
      break;
  }
}

// Kind 0 is a head, 1 an arm and any other value a leg. The root holds the place and a yaw derived
// from kind and variant, so that neighbours don't line up: kind 1, variant 2 gives 2 * 47 + 29 =
// 123 degrees. The mesh and the glow are separate children of that root.
Transform& Part(Scene& s, Transform* parent, const Vec3& pos, int kind, int variant, const Color& accent, bool glow) {
  SceneObject& root = Node(s, "Part", parent, pos, {0, static_cast<float>(variant * 47 + kind * 29), 0});
  SceneObject& mesh = Node(s, "Variant", &root.transform(), Vec3(0.0f));
  if (kind == 0)
    Head(s, &mesh.transform(), variant, accent);
  else if (kind == 1)
    Arm(s, &mesh.transform(), variant, accent);
  else
    Leg(s, &mesh.transform(), variant, accent);
  if (glow) Glow(s, &root.transform());
  return root.transform();
}

// The origin is on the ground between the feet and the face looks along +z. The head tops out at
// 1.68 + 0.25 = 1.93, which is the height a carried part has to clear.
Transform& Runner(Scene& s, const Vec3& pos, const Color& shirt, float yaw) {
  SceneObject& root = Node(s, "Runner", nullptr, pos, {0, yaw, 0});
  Transform* t = &root.transform();
  Prim(s, t, "Body", MeshShape::Capsule, {0.56f, 0.95f, 0.46f}, {0, 0.95f, 0}, shirt);
  Prim(s, t, "Head", MeshShape::Sphere, {0.5f, 0.5f, 0.5f}, {0, 1.68f, 0}, Hex(0xFFD9B8));
  Prim(s, t, "EyeL", MeshShape::Sphere, {0.08f, 0.1f, 0.06f}, {-0.1f, 1.72f, 0.23f}, Hex(0x2A2A35));
  Prim(s, t, "EyeR", MeshShape::Sphere, {0.08f, 0.1f, 0.06f}, {0.1f, 1.72f, 0.23f}, Hex(0x2A2A35));
  Prim(s, t, "ArmL", MeshShape::Capsule, {0.15f, 0.62f, 0.15f}, {-0.37f, 1.0f, 0}, Mix(shirt, Hex(0xFFFFFF), 0.2f),
       {0, 0, -14});
  Prim(s, t, "ArmR", MeshShape::Capsule, {0.15f, 0.62f, 0.15f}, {0.37f, 1.0f, 0}, Mix(shirt, Hex(0xFFFFFF), 0.2f),
       {0, 0, 14});
  Prim(s, t, "LegL", MeshShape::Capsule, {0.19f, 0.6f, 0.19f}, {-0.13f, 0.32f, 0}, Hex(0x3B4A6B));
  Prim(s, t, "LegR", MeshShape::Capsule, {0.19f, 0.6f, 0.19f}, {0.13f, 0.32f, 0}, Hex(0x3B4A6B));
  return root.transform();
}

// The car's length runs along z with the lamps at +z, so a yaw of 90 points it along +x and -90
// along -x.
Transform& Car(Scene& s, const Vec3& pos, const Color& body, float yaw) {
  SceneObject& root = Node(s, "Car", nullptr, pos, {0, yaw, 0});
  Transform* t = &root.transform();
  Prim(s, t, "Body", MeshShape::RoundedBox, {1.3f, 0.6f, 2.4f}, {0, 0.55f, 0}, body, {}, 0.22f);
  Prim(s, t, "Cabin", MeshShape::RoundedBox, {1.1f, 0.5f, 1.2f}, {0, 1.05f, -0.15f}, Mix(body, Hex(0xFFFFFF), 0.35f),
       {}, 0.18f);
  Prim(s, t, "Glass", MeshShape::RoundedBox, {1.14f, 0.3f, 1.0f}, {0, 1.08f, -0.15f}, Hex(0x2D3E55), {}, 0.1f);
  const float wx = 0.62f, wz = 0.8f;
  for (int i = 0; i < 4; ++i) {
    // Bit 0 of i picks the side and bit 1 the end: 0 is left back, 1 right back, 2 left front, 3
    // right front. A height of 0.3 is half the 0.6 wheel, so it stands on the ground.
    const Vec3 at((i & 1) ? wx : -wx, 0.3f, (i & 2) ? wz : -wz);
    Prim(s, t, "Wheel", MeshShape::Cylinder, {0.6f, 0.26f, 0.6f}, at, kTyre, {0, 0, 90});
  }
  Prim(s, t, "LampL", MeshShape::Sphere, {0.2f, 0.14f, 0.08f}, {-0.4f, 0.62f, 1.2f}, Hex(0xFFF6D0)).SetEmission(0.8f);
  Prim(s, t, "LampR", MeshShape::Sphere, {0.2f, 0.14f, 0.08f}, {0.4f, 0.62f, 1.2f}, Hex(0xFFF6D0)).SetEmission(0.8f);
  return root.transform();
}

// fill is the filled share of the bar over the base, from 0 to 1; it is not clamped at the top,
// and a larger value would run past the dark backing.
void Base(Scene& s, const Vec3& pos, const Color& team, float fill) {
  SceneObject& root = Node(s, "Base", nullptr, pos);
  Transform* t = &root.transform();
  Prim(s, t, "Pad", MeshShape::RoundedBox, {3.0f, 0.12f, 3.0f}, {0, 0.06f, 0}, Mix(team, Hex(0xFFFFFF), 0.15f), {},
       0.05f)
      .SetCastShadows(false);
  const Color rim = Mix(team, Hex(0x1F2A44), 0.15f);
  Prim(s, t, "RimN", MeshShape::RoundedBox, {3.2f, 0.3f, 0.22f}, {0, 0.15f, 1.5f}, rim, {}, 0.1f);
  Prim(s, t, "RimS", MeshShape::RoundedBox, {3.2f, 0.3f, 0.22f}, {0, 0.15f, -1.5f}, rim, {}, 0.1f);
  Prim(s, t, "RimE", MeshShape::RoundedBox, {0.22f, 0.3f, 2.8f}, {1.5f, 0.15f, 0}, rim, {}, 0.1f);
  Prim(s, t, "RimW", MeshShape::RoundedBox, {0.22f, 0.3f, 2.8f}, {-1.5f, 0.15f, 0}, rim, {}, 0.1f);
  Prim(s, t, "BarBack", MeshShape::RoundedBox, {2.2f, 0.3f, 0.12f}, {0, 2.7f, 0}, Hex(0x1F2A44), {}, 0.1f)
      .SetCastShadows(false);
  // The centre moves by half the width, which pins the left edge at -1: fill 0.6 gives w = 1.2,
  // centre -0.4, and a bar from -1.0 to 0.2. The minimum width of 0.2 takes over below fill 0.1;
  // at 0 the stub spans -1.1 to -0.9, still within the 2.2 wide backing. The small shift and extra
  // depth in z put the fill in front of the backing on the camera's side.
  const float w = 2.0f * fill;
  Prim(s, t, "BarFill", MeshShape::RoundedBox, {std::max(w, 0.2f), 0.2f, 0.14f}, {-1.0f + w * 0.5f, 2.7f, -0.02f}, team,
       {}, 0.08f)
      .SetEmission(0.35f);
}

// centre is the middle of the box, so a wall standing on the floor needs y at half its height.
void Wall(Scene& s, const Vec3& centre, const Vec3& size) {
  Prim(s, nullptr, "Wall", MeshShape::Box, size, centre, kWall);
  // The cap overhangs by 0.05 on each side and sinks slightly into the wall, so no faces coincide:
  // on a wall 1.0 tall it spans 0.96 to 1.12.
  Prim(s, nullptr, "WallTop", MeshShape::RoundedBox, {size.x + 0.1f, 0.16f, size.z + 0.1f},
       centre + Vec3(0, size.y * 0.5f + 0.04f, 0), kWallTop, {}, 0.06f);
}

// Creates an effect that doesn't start by itself, unlike Glow. The caller fills in the settings
// and whoever holds the Arena plays it.
ParticleEffect& Effect(Scene& s, const char* name, const Vec3& pos) {
  SceneObject& o = Node(s, name, nullptr, pos);
  ParticleEffect& e = o.AddComponent<ParticleEffect>();
  e.playOnAwake = false;
  return e;
}

// Anchor and pivot are the same point, so pos is the offset between matching points of parent and
// child: anchor (1, 1) with pos (-48, -48) leaves a 48 unit margin at the top right corner.
SceneObject& Rect(Scene& s, Transform* parent, const char* name, Vec2 size, Vec2 pos, Vec2 anchor) {
  SceneObject& o = s.CreateObject(name, parent);
  UiRect& r = o.AddComponent<UiRect>();
  r.SetSize(size);
  r.SetAnchor(anchor);
  r.SetPivot(anchor);
  o.transform().SetLocalPosition(Vec3(pos, 0.0f));
  return o;
}

Image& Panel(Scene& s, Transform* parent, const char* name, Vec2 size, Vec2 pos, Vec2 anchor, const Color& c,
             float radius) {
  Image& i = Rect(s, parent, name, size, pos, anchor).AddComponent<Image>();
  i.SetColor(c);
  i.SetCornerRadius(radius);
  return i;
}

// Anchored to the middle of its parent, so pos (0, 0) centres the text in a panel.
Text& Label(Scene& s, Transform* parent, const char* name, const char* text, Vec2 size, Vec2 pos, float fontSize) {
  Text& t = Rect(s, parent, name, size, pos, Vec2(0.5f)).AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(fontSize);
  t.SetAlignment(TextAlign::Center);
  t.SetVerticalAlignment(TextVerticalAlign::Middle);
  return t;
}

}  // namespace

// Builds a fixed picture of the run's HUD: the texts and the joystick are constants, and no
// pointers are kept for later updates.
void BuildHud(Scene& scene) {
  const Color panel = Hex(0x1F2A44, 0.85f);
  SceneObject& canvas = scene.CreateObject("Hud");
  canvas.AddComponent<Canvas>();
  Transform* root = &canvas.transform();

  Transform* timer = &Panel(scene, root, "Timer", {360, 150}, {0, -48}, {0.5f, 1.0f}, panel, 24).transform();
  Label(scene, timer, "Time", "1:24", {340, 140}, {0, 0}, 96);

  // The timer ends 48 + 150 = 198 below the top edge, so an inset of 222 leaves a gap of 24.
  Transform* scores = &Panel(scene, root, "Scores", {984, 130}, {0, -222}, {0.5f, 1.0f}, panel, 24).transform();
  const char* counts[4] = {"3", "2", "4", "1"};
  for (int i = 0; i < 4; ++i) {
    // Four columns of 246 fill the 984 wide panel, with centres at -369, -123, 123 and 369. The
    // badge sits left of each centre and the count right of it.
    const float x = -369.0f + 246.0f * static_cast<float>(i);
    Panel(scene, scores, "Team", {70, 70}, {x - 50, 0}, Vec2(0.5f), kTeams[i], 0).SetCircle(true);
    Label(scene, scores, "Count", counts[i], {120, 110}, {x + 40, 0}, 72);
  }

  Transform* pause = &Panel(scene, root, "Pause", {160, 160}, {-48, -48}, {1.0f, 1.0f}, panel, 40).transform();
  Label(scene, pause, "Icon", "II", {150, 150}, {0, 0}, 72);

  Panel(scene, root, "JoystickBackground", {320, 320}, {-260, -620}, Vec2(0.5f), Color(1, 1, 1, 0.3f), 0)
      .SetCircle(true);
  Panel(scene, root, "JoystickHandle", {150, 150}, {-200, -580}, Vec2(0.5f), Color(1, 1, 1, 0.85f), 0).SetCircle(true);

  Label(scene, root, "Hint", "Bring 5 parts home!", {1000, 100}, {0, -820}, 56);
}

// The scene owns what is made here; the Arena only points to it and must not be used once those
// objects are destroyed.
Arena BuildArena(Scene& scene) {
  Arena a;
  constexpr float kW = 16.0f, kD = 24.0f;

  SceneObject& settings = scene.CreateObject("RenderSettings");
  settings.AddComponent<RenderSettings>();

  // Ground around the arena, the floor slab and its tiles.
  Prim(scene, nullptr, "Ground", MeshShape::Plane, {120, 1, 120}, {0, -0.25f, 0}, Hex(0xCBD9B0)).SetCastShadows(false);
  // The top face lies at y = 0, the level on which everything else stands. The extra 0.4 carries
  // the slab 0.2 under the walls on each side.
  Prim(scene, nullptr, "Floor", MeshShape::Box, {kW + 0.4f, 0.5f, kD + 0.4f}, {0, -0.25f, 0}, kFloor)
      .SetCastShadows(false);
  // Every other cell of an 8 x 12 grid of 2 unit squares, 48 tiles with centres from (-7, -11) to
  // (7, 11). They lie 0.004 above the floor, since planes at the same height would flicker against
  // it.
  for (int x = 0; x < 8; ++x)
    for (int z = 0; z < 12; ++z)
      if ((x + z) % 2 == 0)
        Prim(scene, nullptr, "Tile", MeshShape::Plane, {2, 1, 2},
             {-kW * 0.5f + 1.0f + 2.0f * static_cast<float>(x), 0.004f,
              -kD * 0.5f + 1.0f + 2.0f * static_cast<float>(z)},
             kTile)
            .SetCastShadows(false);
  // Offset by half the 0.6 thickness, so the inner faces lie exactly on the floor's edge. These
  // two walls are 1.2 longer and fill the corners; the side walls stop at kD and only touch them.
  Wall(scene, {0, 0.5f, kD * 0.5f + 0.3f}, {kW + 1.2f, 1.0f, 0.6f});
  Wall(scene, {0, 0.5f, -kD * 0.5f - 0.3f}, {kW + 1.2f, 1.0f, 0.6f});
  Wall(scene, {kW * 0.5f + 0.3f, 0.5f, 0}, {0.6f, 1.0f, kD});
  Wall(scene, {-kW * 0.5f - 0.3f, 0.5f, 0}, {0.6f, 1.0f, kD});
  Wall(scene, {-3.5f, 0.6f, 2.0f}, {2.5f, 1.2f, 1.0f});
  Wall(scene, {4.0f, 0.6f, -1.0f}, {1.0f, 1.2f, 3.0f});

  const Vec3 bases[4] = {{0, 0, -9.5f}, {-5.5f, 0, 9.0f}, {5.5f, 0, 9.0f}, {5.5f, 0, -2.0f}};
  const float fills[4] = {0.6f, 0.4f, 0.2f, 0.8f};
  for (int i = 0; i < 4; ++i) Base(scene, bases[i], kTeams[i], fills[i]);

  // Six runners, the player's carrying a part above its head.
  const Vec3 runners[6] = {{0.5f, 0, -5.5f}, {-2.5f, 0, -3.0f}, {2.8f, 0, -4.2f},
                           {-4.5f, 0, 4.5f}, {3.0f, 0, 3.5f},   {-1.0f, 0, 0.5f}};
  // Runner 0 is the player's: the held part and the camera are placed from it. With four colours
  // for six runners, 4 and 5 repeat the colours of 0 and 1.
  for (int i = 0; i < 6; ++i) {
    Transform& r = Runner(scene, runners[i], kTeams[i % 4], static_cast<float>(i * 61));
    a.runners.push_back(&r);
  }
  // Parented to the runner, so it follows when Animate moves it. It is a wide screen head without
  // a glow, held at 2.05, just above the runner's head.
  Transform& held = Part(scene, a.runners[0], {0, 2.05f, 0}, 0, 2, kTeams[0], false);
  held.SetLocalScale(Vec3(0.8f));

  // Fourteen parts lying on the field, each with its glow.
  for (int i = 0; i < 14; ++i) {
    // Scatters the parts without random numbers, so each build gives the same picture. Steps of 5
    // modulo 13 and 7 modulo 15 share no factor, so columns repeat only at i = 13 and rows not at
    // all: i = 0 is at (-6, -7), i = 1 at (-1, 0), i = 13 at (-6, -6).
    const float x = -6.0f + static_cast<float>((i * 5) % 13);
    const float z = -7.0f + static_cast<float>((i * 7) % 15);
    // The first nine parts cover each pairing of kind and variant once; the last five repeat the
    // first five pairings.
    Part(scene, nullptr, {x, 0.0f, z}, i % 3, (i / 3) % 3, kTeams[(i + 1) % 4], true);
  }

  // The yaw has to agree with Animate, which drives car 0 towards +x and the other towards -x.
  a.cars.push_back(&Car(scene, {-3.0f, 0, -1.5f}, kCars[0], 90));
  a.cars.push_back(&Car(scene, {2.0f, 0, 6.0f}, kCars[1], -90));

  // One-shot effects, as the effect spawner keeps them.
  ParticleEffect& confetti = Effect(scene, "Confetti", bases[0] + Vec3(0, 0.3f, 0));
  // In each of the four effects maxParticles is a little above burst, so that one whole burst
  // fits.
  confetti.burst = 70;
  confetti.maxParticles = 80;
  confetti.lifetime = {1.2f, 1.8f};
  confetti.speed = {4.0f, 7.0f};
  confetti.size = {0.14f, 0.22f};
  confetti.sizeOverLife = {1.0f, 0.8f};
  confetti.gravity = 7.0f;
  confetti.drag = 1.2f;
  confetti.spin = {180.0f, 540.0f};
  confetti.shape = EmitShape::Cone;
  confetti.angle = 35.0f;
  confetti.radius = 0.8f;
  confetti.sprite = ParticleSprite::Square;
  confetti.palette = {kTeams[0], Hex(0xFFFFFF), Mix(kTeams[0], Hex(0xFFFFFF), 0.5f), Hex(0xF2C94C)};
  confetti.colorStart = Color(1.0f);
  confetti.colorEnd = Color(1.0f, 1.0f, 1.0f, 0.0f);
  a.bursts.push_back(&confetti);

  // Has no parent, so it stays where runner 1 was placed even after Animate moves the runner.
  ParticleEffect& sparks = Effect(scene, "Sparks", runners[1] + Vec3(0, 1.0f, 0));
  sparks.burst = 26;
  sparks.maxParticles = 32;
  sparks.lifetime = {0.25f, 0.5f};
  sparks.speed = {4.0f, 8.0f};
  sparks.size = {0.1f, 0.16f};
  sparks.sizeOverLife = {1.0f, 0.3f};
  sparks.gravity = 9.0f;
  sparks.drag = 2.0f;
  sparks.sprite = ParticleSprite::Disc;
  sparks.blend = ParticleBlend::Additive;
  sparks.colorStart = Hex(0xFFF1B0);
  sparks.colorEnd = Hex(0xFF8A3D, 0.0f);
  a.bursts.push_back(&sparks);

  // Repeats the ground position of runner 3 as plain numbers, as the explosion does for runner 4;
  // moving those runners means changing these too.
  ParticleEffect& puff = Effect(scene, "Puff", {-4.5f, 0.1f, 4.5f});
  puff.burst = 14;
  puff.maxParticles = 16;
  puff.lifetime = {0.45f, 0.7f};
  puff.speed = {0.8f, 1.8f};
  puff.size = {0.45f, 0.7f};
  puff.sizeOverLife = {0.6f, 1.5f};
  puff.drag = 3.0f;
  puff.shape = EmitShape::Hemisphere;
  puff.colorStart = Color(1.0f, 1.0f, 1.0f, 0.85f);
  puff.colorEnd = Color(1.0f, 1.0f, 1.0f, 0.0f);
  a.bursts.push_back(&puff);

  ParticleEffect& boom = Effect(scene, "Explosion", {3.0f, 0.8f, 3.5f});
  boom.burst = 40;
  boom.maxParticles = 48;
  boom.lifetime = {0.5f, 1.0f};
  boom.speed = {3.0f, 6.0f};
  boom.size = {0.4f, 0.8f};
  boom.sizeOverLife = {0.7f, 1.6f};
  boom.drag = 2.5f;
  boom.gravity = 1.5f;
  boom.palette = {Hex(0xF2994A), Hex(0xF2C94C), Hex(0xFFFFFF), kJoint};
  boom.colorStart = Color(1.0f);
  boom.colorEnd = Color(1.0f, 1.0f, 1.0f, 0.0f);
  a.bursts.push_back(&boom);

  // The run camera: about 50 degrees down, the runner about an eighth of the screen tall.
  SceneObject& cam = Node(scene, "Main Camera", nullptr, runners[0] + Vec3(0, 9.5f, -8.0f), {50, 0, 0});
  // The camera stands 9.5 above and 8 behind runner 0, an angle of about 49.9 degrees, so the 50
  // degree pitch aims at the runner's feet. It has no parent and doesn't follow.
  a.camera = &cam.AddComponent<Camera>();
  a.camera->SetFieldOfView(60.0f);
  return a;
}

// Call once per drawn frame after BuildArena. t only sets the phase of the runners' motion; the
// steps themselves are per call, so more calls per second move everything faster.
void Animate(Arena& a, float t) {
  for (std::size_t i = 0; i < a.runners.size(); ++i) {
    Transform& r = *a.runners[i];
    // One radian between neighbours keeps the runners from moving in unison.
    const float phase = t * 2.0f + static_cast<float>(i);
    Vec3 p = r.localPosition();
    // x and z add to the last position, and as the phase turns the small steps close into a
    // circle. With a t that stands still the runner would drift off in a straight line.
    p.x += std::sin(phase) * 0.02f;
    p.z += std::cos(phase) * 0.02f;
    // Set outright rather than added, so the bob stays between 0 and 0.06 and any starting height
    // is lost.
    p.y = std::abs(std::sin(phase * 4.0f)) * 0.06f;
    r.SetLocalPosition(p);
  }
  for (std::size_t i = 0; i < a.cars.size(); ++i) {
    Transform& c = *a.cars[i];
    Vec3 p = c.localPosition();
    // Wraps x into -8 up to 8, the arena's width. The 24 is 8 to shift the range to start at zero
    // plus a full 16 that keeps fmod's input positive for the car going left: 7.98 + 0.05 comes
    // round to -7.97, and -7.98 - 0.05 to 7.97.
    p.x = std::fmod(p.x + 0.05f * (i == 0 ? 1.0f : -1.0f) + 24.0f, 16.0f) - 8.0f;
    c.SetLocalPosition(p);
  }
}

}  // namespace demo

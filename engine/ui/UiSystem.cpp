/*
 * Gives the UI its two turns in a frame: input finds and presses buttons, rendering collects quads
 * and hands them to the renderer. Both walk the same trees from the root canvases, laying out each
 * child inside its parent, and in the same order, so the last button hit is the one drawn on top.
 * drawOrder_ holds raw pointers and is rebuilt before each walk. A press lives in pressed_ across
 * frames, from pointer down to pointer up.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <array>

#include "engine/data/DataPaths.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRenderer.h"

namespace eng {
namespace {

// Hierarchy order of two transforms of one scene (pre-order: an ancestor comes first).
bool HierarchyBefore(const Transform* a, const Transform* b) {
  constexpr std::size_t kMax = 32;
  std::array<const Transform*, kMax> pa{}, pb{};
  // Paths are stored from the transform upwards, so the shared ancestors sit at the ends and the
  // comparison runs backwards.
  std::size_t na = 0, nb = 0;
  for (const Transform* t = a; t && na < kMax; t = t->parent()) pa[na++] = t;
  for (const Transform* t = b; t && nb < kMax; t = t->parent()) pb[nb++] = t;
  // Walk down from the roots until the paths part.
  std::size_t i = na, j = nb;
  while (i > 0 && j > 0 && pa[i - 1] == pb[j - 1]) {
    --i;
    --j;
  }
  // For A and its child B the shared part uses up A's path, so i = 0, j = 1 and A comes first. A
  // transform against itself gives 0 and 0, hence false, as a strict order needs.
  if (i == 0 || j == 0) return i == 0 && j != 0;  // a is b's ancestor
  const Transform* x = pa[i - 1];
  const Transform* y = pb[j - 1];
  // Roots have no parent to count siblings under, so their place in the scene's root list decides.
  if (!x->parent()) {
    const auto& roots = x->object().scene().roots();
    return std::find(roots.begin(), roots.end(), &x->object()) < std::find(roots.begin(), roots.end(), &y->object());
  }
  return x->GetSiblingIndex() < y->GetSiblingIndex();
}

}  // namespace

// batch_ is built from pictures_ and font_, so it must stay declared after them.
UiSystem::UiSystem(Engine& engine)
    : engine_(engine),
      input_(engine.System<Input>()),
      pictures_(engine.log(), AssetsRootOf(engine)),
      batch_(pictures_, font_) {
  drawOrder_.reserve(kRootCanvases);  // sorted every frame: it must not grow in play
}

// Defined here because unique_ptr needs the full UiRenderer type to delete it.
UiSystem::~UiSystem() = default;

void UiSystem::SortCanvases() {
  drawOrder_.clear();
  ForEachLive<Canvas>(engine_, [&](Canvas& c) {
    if (c.IsRoot()) drawOrder_.push_back(&c);
  });
  Scene* active = &engine_.scene();
  auto before = [active](const Canvas* a, const Canvas* b) {
    if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
    const bool aActive = &a->object().scene() == active, bActive = &b->object().scene() == active;
    if (aActive != bActive) return aActive;
    // Two inactive scenes count as equal, since their hierarchies share no root list to compare.
    if (&a->object().scene() != &b->object().scene()) return false;
    return HierarchyBefore(&a->transform(), &b->transform());
  };
  // A stable insertion sort: a handful of canvases, and std::stable_sort takes a buffer from
  // the heap every frame.
  for (std::size_t i = 1; i < drawOrder_.size(); ++i) {
    Canvas* c = drawOrder_[i];
    std::size_t j = i;
    // Shifts later canvases up until c fits: orders 2, 0, 1 become 0, 2, 1 and then 0, 1, 2. Equal
    // ones are not passed.
    for (; j > 0 && before(c, drawOrder_[j - 1]); --j) drawOrder_[j] = drawOrder_[j - 1];
    drawOrder_[j] = c;
  }
}

// Children are tested after their parent and overwrite hit. A clipping rect shuts out its
// children, not its own button. Layouts here leave out the feedback scale, so a button that
// shrinks when pressed keeps its full hit area.
void UiSystem::HitTree(Transform& t, const UiLayout& layout, Vec2 p, Button*& hit) {
  const UiRect* rect = t.object().GetComponent<UiRect>();
  if (rect && rect->behindCamera()) return;
  if (Button* b = t.object().GetComponent<Button>(); b && b->IsLive() && b->interactable() && layout.Contains(p))
    hit = b;
  if (rect && rect->clipChildren()) {
    Vec2 mn, mx;
    layout.ScreenBounds(mn, mx);
    if (p.x < mn.x || p.y < mn.y || p.x > mx.x || p.y > mx.y) return;
  }
  for (Transform* child : t.children())
    if (child->object().activeInHierarchy()) HitTree(*child, UiRect::ChildLayout(layout, *child), p, hit);
}

Button* UiSystem::ButtonAt(Vec2 pixels) {
  SortCanvases();
  Button* hit = nullptr;  // later in drawing order is on top
  const bool paused = engine_.paused();
  for (Canvas* c : drawOrder_)
    if (!paused || c->worksWhilePaused()) HitTree(c->transform(), c->RootLayout(), pixels, hit);
  return hit;
}

// A tap that starts and ends within one frame still counts: the press is taken at wentDown and
// released just after, because pressed is already false.
void UiSystem::InputStage() {
  const PointerState& p = input_.pointer();
  const bool before = pointerWasPressed_;
  bool pressTaken = false;
  auto release = [&] {
    Button* b = pressed_.Get();
    // Cleared before the hook and the button's actions run, so they find no press in progress.
    // Letting go outside the button cancels the press.
    pressed_.Reset();
    if (!b) return;
    b->SetPressed(false);
    if (!b->IsLive() || !b->interactable()) return;
    if (const auto l = UiRect::LayoutOf(b->transform()); l && l->Contains(p.position)) {
      if (pressHook_) pressHook_();
      b->Press();
    }
  };
  // A release of the last frame's press comes before a new press in this frame.
  if (before && p.wentUp) release();
  if (p.wentDown) {
    if (Button* b = ButtonAt(p.position)) {
      pressed_ = b;
      pressTaken = true;
    }
  }
  if (!p.pressed) release();
  // The pressed look follows the pointer off the button and back while the press itself is kept.
  if (Button* b = pressed_.Get()) {
    const auto l = UiRect::LayoutOf(b->transform());
    if (b->IsLive())
      b->SetPressed(l && l->Contains(p.position));
    else
      pressed_.Reset();
  }

  // Paused, a drag steers nothing; a joystick held as the pause came lets go when play resumes.
  if (!engine_.paused()) ForEachLive<Joystick>(engine_, [&](Joystick& j) { j.Step(input_, before, pressTaken); });
  // Stored last, because the steps above need the previous frame's value.
  pointerWasPressed_ = p.pressed;
}

void UiSystem::DrawTree(Transform& t, const UiLayout& layout) {
  const UiRect* rect = t.object().GetComponent<UiRect>();
  if (rect && rect->behindCamera()) return;
  for (const auto& c : t.object().components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsLive()) g->Draw(batch_, layout);
  const bool clip = rect && rect->clipChildren();
  // Pushed after the object's own graphics, so only the children are cut. The early return lies
  // before the push, which keeps push and pop paired.
  if (clip) batch_.PushClip(layout);
  for (Transform* child : t.children())
    if (child->object().activeInHierarchy()) DrawTree(*child, UiRect::ChildLayout(layout, *child, true));
  if (clip) batch_.PopClip();
}

// Needs no GL context. Unlike ButtonAt it ignores the pause, so canvases that take no presses then
// are still drawn.
const UiBatch& UiSystem::BuildBatch() {
  const Screen& s = engine_.screen();
  batch_.Begin(Vec2(static_cast<float>(s.width), static_cast<float>(s.height)));
  SortCanvases();
  for (Canvas* c : drawOrder_) DrawTree(c->transform(), c->RootLayout());
  return batch_;
}

void UiSystem::RenderStage(Scene&) {
  stats_ = UiStats{};
  if (!UiRenderer::ContextCurrent()) return;
  BuildBatch();
  if (!renderer_) renderer_ = std::make_unique<UiRenderer>(engine_.log());
  renderer_->Draw(batch_, pictures_);
  stats_.drawCalls = renderer_->drawCalls();
  // If the renderer drew nothing, for example because its shaders failed, the batch's quads are
  // not counted.
  stats_.quads = renderer_->drawCalls() > 0 ? static_cast<int>(batch_.quadCount()) : 0;
}

}  // namespace eng

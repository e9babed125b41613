#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/Font.h"
#include "engine/ui/PictureLibrary.h"
#include "engine/ui/UiBatch.h"

namespace eng {

class Button;
class Canvas;
class Input;
class Joystick;
class UiRenderer;

// What the UI pass drew last frame.
struct UiStats {
  int drawCalls = 0;
  int quads = 0;
};

// The engine-wide UI system. At the input stage it routes the primary pointer: a press
// goes to the topmost button under it (and then does not start a joystick), and every
// live joystick takes its frame of input. At the render stage it draws every live root
// canvas, by sort order, then scene (the active one first), then hierarchy order, each
// tree in hierarchy order, over the 3D pass. Without a current GL context nothing is drawn.
//
// Wiring: engine systems run in the order they were added, so add it after the 3D renderer
// (to draw on top), after Input, which it needs and reads in the same frame, and once the
// engine's DataPaths is provided: its pictures are read from that assets folder.
class UiSystem final : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  void InputStage() override;
  void RenderStage(Scene& scene) override;

  PictureLibrary& pictures() { return pictures_; }
  // This frame's quads from every live canvas: the CPU half of drawing.
  const UiBatch& BuildBatch();
  const UiBatch& batch() const { return batch_; }
  const UiStats& stats() const { return stats_; }
  // The topmost live, interactable button under a screen point (clipped parts excluded).
  Button* ButtonAt(Vec2 pixels);
  // Runs on every completed press, before the button's own actions: the game's click
  // sound, without the UI knowing what a sound is.
  void SetPressHook(std::function<void()> hook) { pressHook_ = std::move(hook); }

 private:
  void SortCanvases();
  void DrawTree(Transform& t, const UiLayout& layout);
  void HitTree(Transform& t, const UiLayout& layout, Vec2 p, Button*& hit);

  Engine& engine_;
  Input& input_;
  PictureLibrary pictures_;
  Font font_{Font::kDefaultPath};
  UiBatch batch_;
  std::unique_ptr<UiRenderer> renderer_;
  static constexpr std::size_t kRootCanvases = 16;  // a level has a handful
  std::vector<Canvas*> drawOrder_;
  UiStats stats_;
  Ref<Button> pressed_;
  std::function<void()> pressHook_;
  bool pointerWasPressed_ = false;
};

}  // namespace eng

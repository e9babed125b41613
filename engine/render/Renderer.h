#pragma once
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/render/TextureCache.h"

namespace eng {

struct RenderStats {
  int drawCalls = 0;
  int meshInstances = 0;  // drawn in the camera pass
  int shadowCasters = 0;
  int particles = 0;
  int culled = 0;     // outside the camera's view
  int triangles = 0;  // all passes; a software rasteriser's frame time follows it
  bool shadowPass = false;
};

// The 3D pass: shadow map, flat-shaded meshes batched by mesh, sky, transparent meshes
// back to front, then particles, into the current framebuffer at Engine::screen() size.
//
// Wiring: add it before the UI system, whose pass draws on top (engine.AddSystem<Renderer>()),
// once the engine's DataPaths is provided: its pictures are read from that assets folder.
// Its GL resources are made at its first frame with a GLES 3 context current, so it may be
// added before the window opens; without one it draws nothing and touches no GL, so a stray
// renderer in a headless run is harmless.
// GL state on return: GL's initial values for what it changes (no depth test, blending,
// culling, program, vertex array or textures bound; front faces CCW); the full list is at
// the pass list in Renderer.cpp.
class Renderer final : public EngineSystem {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;

  void RenderStage(Scene& scene) override;

  // GL resources are made for the current context (after the first frame with one).
  bool ready() const;
  // Why the renderer cannot draw (no context, shader failure), or empty.
  const std::string& error() const;
  const RenderStats& stats() const;

  using Texture = PictureTexture;
  // The texture of a picture for the current context, loaded once; nullptr (and one
  // logged error) when the file is missing or unreadable.
  const Texture* LoadPicture(const Picture& picture);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng

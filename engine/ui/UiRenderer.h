#pragma once
#include <cstdint>
#include <vector>

namespace eng {

class Font;
class Logger;
class UiBatch;
class PictureLibrary;

// Draws a UiBatch with GLES 3.0 into the bound framebuffer, over what the 3D pass left:
// one dynamic vertex buffer, one shader that shapes rounded rects, circles and fills and
// reads the glyph distance field, a run's picture on texture unit 0 and the font atlas on
// unit 1, so text and plain shapes never break a run. Textures are made on first use. It
// only touches GL while an SDL GL context is current, and rebuilds its objects if that
// context changes. It relies on the state the 3D pass leaves (depth test and culling off;
// the list is at the pass list in engine/render/Renderer.cpp), sets what it draws with
// itself, and leaves that state behind again.
class UiRenderer {
 public:
  explicit UiRenderer(Logger& log) : log_(log) {}
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Whether GL may be used now (headless runs have no context).
  static bool ContextCurrent();

  void Draw(const UiBatch& batch, PictureLibrary& pictures);
  // Draw calls the last Draw issued.
  int drawCalls() const { return drawCalls_; }

 private:
  bool Ready();
  void WarmUp(std::size_t batchBytes, const UiBatch& batch);
  void Release();
  unsigned TextureFor(std::uint32_t key, PictureLibrary& pictures);
  unsigned AtlasTexture(Font& font);

  Logger& log_;
  void* context_ = nullptr;
  bool failed_ = false;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0, atlas_ = 0;
  int uScreen_ = -1;
  std::size_t vboBytes_ = 0;
  std::size_t iboQuads_ = 0;
  int drawCalls_ = 0;
  std::uint64_t atlasVersion_ = ~0ull;
  struct Texture {
    unsigned id = 0;
    std::uint32_t revision = ~0u;
  };
  std::vector<Texture> textures_;  // by picture key
  std::vector<std::uint8_t> scratch_;
  std::vector<std::uint8_t> levels_;  // the smaller mipmap levels as they are made
  bool warmedUp_ = false;             // for the current context
};

}  // namespace eng

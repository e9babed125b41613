#pragma once
#include <cstdint>
#include <vector>

namespace eng {

// Uploads RGBA8 pixels (rows bottom first, tightly packed) into the bound 2D texture with
// its whole mipmap chain, each level the 2x2 box average of the one above, as
// glGenerateMipmap makes it. Made here rather than by the driver: a software rasteriser
// compiles a blit program for glGenerateMipmap at its first use with a size and format,
// tens of milliseconds in the frame that first shows a picture, where halving a picture
// takes a fraction of one. `scratch` is reused storage for the smaller levels.
void UploadMipmappedRgba(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& scratch);

// The bound 2D texture's sampler as pictures use it: linear, mipmapped or not, clamped at
// the edges so that a picture's border never bleeds round to the other side.
void SetPictureSampling(bool mipmaps);

// The next level down: each texel the average of the (up to) 2x2 texels it covers.
void HalveRgba(int width, int height, const std::uint8_t* rgba, std::uint8_t* out);

}  // namespace eng

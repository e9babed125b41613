/*
 * Holds the GLSL ES sources for four kinds of drawing: lit meshes, the shadow map's depth, the sky
 * and particle sprites. The mesh and shadow programs read the same instance buffer, so attribute
 * locations, kInstanceFloats and the pointers set in Renderer's DrawRuns must change together.
 * Mesh colours are squared to linear, lit and fogged, then square-rooted on output, while sky and
 * particle colours are written without that conversion. kMeshFragment has no #version line of its
 * own: one must go ahead of it, followed by a TEXTURED or SHADOWS define where that variant is
 * wanted.
 */
#pragma once

namespace eng::shaders {

// Instance layout shared by the mesh and shadow programs: three rows of the world
// matrix, the colour (sRGB + alpha) and parameters (x: emission).
inline constexpr int kInstanceFloats = 20;

// Locations 2 to 6 take five vec4s per instance, 20 floats in all. Each matrix row is dotted with
// a position whose w is 1, so the row's fourth value adds the translation. Squaring the colour
// turns a channel of 0.5 into 0.25; alpha is left as it is. vWorld also gives the fragment stage
// its face normal and fog distance.
inline constexpr const char* kMeshVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iParams;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vShadow;
out vec2 vUv;
flat out vec4 vColor;
flat out float vEmission;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
  vWorld = world;
  vShadow = (uShadowMatrix * vec4(world, 1.0)).xyz;
  vUv = aUv;
  vColor = vec4(iColor.rgb * iColor.rgb, iColor.a);  // sRGB to linear (gamma 2)
  vEmission = iParams.x;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Flat shading from screen-space derivatives: every face gets its true normal without
// storing one per vertex, and meshes can share vertices.
inline constexpr const char* kMeshFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vShadow;
in vec2 vUv;
flat in vec4 vColor;
flat in float vEmission;
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowBias;  // depth a surface must lie behind a caster: constant, per unit of slope
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uShadowTint;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, 1 / (end - start), density
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
out vec4 fragColor;

// 3x3 percentage-closer filtering, each tap bilinear: a tent over 4x4 texels. The
// hardware compare blends two texels per axis, so four taps placed and weighted by the
// point's place between texels give the same tent as nine.
float Shadow(float ndl) {
#ifdef SHADOWS
  float slope = min(sqrt(max(1.0 - ndl * ndl, 0.0)) / ndl, 4.0);  // tan of the light's angle
  float z = vShadow.z - uShadowBias.x - uShadowBias.y * slope;
  if (vShadow.x <= 0.0 || vShadow.x >= 1.0 || vShadow.y <= 0.0 || vShadow.y >= 1.0 || z >= 1.0) return 1.0;
  vec2 size = vec2(textureSize(uShadowMap, 0));
  vec2 p = vShadow.xy * size - 0.5;
  vec2 base = floor(p);
  vec2 f = p - base;
  vec2 w0 = 2.0 - f, w1 = 1.0 + f;  // weights of the texel pairs (1 - f, 1) and (1, f)
  vec2 a = (base - 0.5 + 1.0 / w0) / size, b = (base + 1.5 + f / w1) / size;
  float lit = w0.x * w0.y * texture(uShadowMap, vec3(a.x, a.y, z)) + w1.x * w0.y * texture(uShadowMap, vec3(b.x, a.y, z)) +
              w0.x * w1.y * texture(uShadowMap, vec3(a.x, b.y, z)) + w1.x * w1.y * texture(uShadowMap, vec3(b.x, b.y, z));
  return lit / 9.0;
#else
  return 1.0;
#endif
}

void main() {
  vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
  vec4 albedo = vColor;
#ifdef TEXTURED
  vec4 t = texture(uTexture, vUv);
  albedo *= vec4(t.rgb * t.rgb, t.a);
#endif
  float ndl = dot(n, uToSun);
  vec3 sun = vec3(0.0);
  if (ndl > 0.0) sun = uSunColor * ndl * mix(uShadowTint, vec3(1.0), Shadow(ndl));
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 lit = mix(albedo.rgb * (ambient + sun), albedo.rgb, vEmission);
  float f = clamp((length(vWorld - uCameraPos) - uFog.x) * uFog.y, 0.0, 1.0);
  lit = mix(lit, uFogColor, f * f * (3.0 - 2.0 * f) * uFog.z);
  fragColor = vec4(sqrt(lit), albedo.a);
}
)";

// Uses the mesh shader's locations for position and matrix rows, so the same vertex arrays and
// instance buffer feed both. The world position is worked out the same way too, which keeps stored
// depths in line with the surfaces later compared against them.
inline constexpr const char* kShadowVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
uniform mat4 uLightViewProj;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  gl_Position = uLightViewProj * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";

// Empty because the shadow pass needs only depth, which is written without any colour output.
inline constexpr const char* kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// One triangle over the screen at the far plane: only pixels nothing else covered pass.
inline constexpr const char* kSkyVertex = R"(#version 300 es
precision highp float;
uniform mat4 uInverseViewProj;  // of the rotation-only view
out vec3 vDirection;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 d = uInverseViewProj * vec4(p, 1.0, 1.0);
  vDirection = d.xyz / d.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The direction is normalised per pixel because interpolation leaves it at varying lengths. Its y
// is then the sine of the elevation: 0.3 gives t = 0.5, an even mix, and 0.6, about 37 degrees up,
// gives the full top colour. Below the horizon t stays 0. The noise shifts a channel by at most
// half of 1/255.
inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  // Flat at the horizon, so the haze meets the ground colour without a crease; the top
  // colour is reached well above the view's upper edge.
  float t = smoothstep(0.0, 0.6, normalize(vDirection).y);
  // A gentle gradient spans few 8-bit steps: half a step of per-pixel noise hides the bands.
  float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  fragColor = vec4(mix(uHorizon, uTop, t) + (noise - 0.5) / 255.0, 1.0);
}
)";

// The corner is turned by the angle first, then laid along the camera's right and up vectors, so
// the sprite spins while still facing the camera. The 0.5 makes size a full width: with size 0.2,
// a corner at (1, 1) and no angle lands 0.1 right and 0.1 up. vCorner is passed on unrotated, so
// the pattern turns with the quad.
inline constexpr const char* kParticleVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iAngle;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
flat out vec4 vColor;
void main() {
  float a = radians(iAngle);
  float c = cos(a), s = sin(a);
  vec2 r = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
  vec3 world = iPositionSize.xyz + (uRight * r.x + uUp * r.y) * (0.5 * iPositionSize.w);
  vCorner = aCorner;
  vColor = iColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Shapes only the alpha, from the distance to the sprite's centre. Soft gives 0.5625 at half
// radius, (1 - 0.25) squared; the max matters because beyond radius 1 a negative value would turn
// positive again when squared. Disc is solid to 0.8 and fades out by 1.0. Other values of uSprite
// keep the whole quad.
inline constexpr const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
flat in vec4 vColor;
uniform int uSprite;  // 0 soft, 1 disc, 2 square
out vec4 fragColor;
void main() {
  float r2 = dot(vCorner, vCorner);
  float a = 1.0;
  if (uSprite == 0) {
    a = max(1.0 - r2, 0.0);
    a *= a;
  } else if (uSprite == 1) {
    a = 1.0 - smoothstep(0.8, 1.0, sqrt(r2));
  }
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

}  // namespace eng::shaders

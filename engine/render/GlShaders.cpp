/*
 * Assembles the renderer's GLSL ES 3.00 sources and builds programs from them. SurfaceSource turns
 * feature bits into defines placed ahead of shared shader text, while the sky, particle, depth and
 * stretch sources are fixed. BuildProgram takes such a pair and returns a linked program, or 0
 * with the driver's message. The surface, sky and particle shaders compute in linear colour and
 * encode as their last colour step, so what they write is already sRGB and the stretch pass copies
 * it unchanged. Attribute locations in the text must agree with the slots the vertex arrays are
 * set up with.
 */
#include "engine/render/GlShaders.h"

#include <utility>
#include <vector>

namespace engine::gl {

// The 2.2 power only approximates the sRGB curve. The max guards pow against negative input, which
// GLSL leaves undefined. The luminance weights suit linear colour, so GrayScale must run before
// EncodeSrgb; pure green becomes a grey of 0.7152.
const char* const kColorFunctions = R"(
// Colours are authored in sRGB; lighting, fog and filtering run in linear space. ES 3.0 has no
// framebuffer sRGB switch, so programs decode on input and encode when they write.
vec3 DecodeSrgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 EncodeSrgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
// The "_GrayScale" property of every surface: 0 keeps the colour, 1 shows its luminance.
vec3 GrayScale(vec3 c, float amount) {
  return mix(c, vec3(dot(c, vec3(0.2126, 0.7152, 0.0722))), clamp(amount, 0.0, 1.0));
}
)";

// The version directive must be the very first text of a shader, so this goes in front of defines
// and bodies. Fragment shaders have no default float precision, hence the precision statement.
std::string Prelude(const char* precision) {
  return std::string("#version 300 es\nprecision ") + precision + " float;\n" + kColorFunctions;
}

namespace {

// Locations 3 to 9 take the columns that InstanceStream::Bind points at, in the column order of
// InstanceData. The world normal is left at whatever length the matrix gives it; the lit fragment
// shader normalises after interpolation. Vertex colours are decoded here so that they interpolate
// in linear space. uTextureST holds the texture scale in xy and the offset in zw.
const char* kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec2 aUv;
uniform mat4 uViewProjection;
uniform vec4 uTextureST;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vColor = vec4(DecodeSrgb(aColor.rgb), aColor.a);
  vUv = aUv * uTextureST.xy + uTextureST.zw;
  gl_Position = uViewProjection * world;
}
)";

// Fog, gamma and grey-scale are shared by the lit and unlit surfaces.
const char* kSurfaceCommon = R"(
uniform vec4 uColor;
uniform sampler2D uMainTexture;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, end, on
uniform float uGrayScale;
uniform vec2 uNearFade;  // distances from the camera: fully gone, fully there
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
#ifdef TEXTURED
vec4 BaseColor() { return uColor * vColor * texture(uMainTexture, vUv); }
#else
vec4 BaseColor() { return uColor * vColor; }  // what the white texture of no picture gives
#endif
// Whatever comes closer to the camera than the near fade dissolves in an ordered dither, so a
// camera that grazes a ring, a coin or a pillar never shows the inside of a solid. Only draws
// that reach into the fade distance are built with it (a program that may discard also loses
// the early depth write).
void NearFade() {
#ifdef NEAR_FADE
  float d = distance(vWorld, uCameraPosition);
  if (d >= uNearFade.y) return;
  float keep = clamp((d - uNearFade.x) / max(1e-3, uNearFade.y - uNearFade.x), 0.0, 1.0);
  ivec2 p = ivec2(gl_FragCoord.xy) & 3;
  int bayer[16] = int[16](0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5);
  if (keep * 16.0 <= float(bayer[p.y * 4 + p.x]) + 0.5) discard;
#endif
}
vec4 Finish(vec3 linear, float alpha) {
#ifdef GRAY_SCALE
  linear = GrayScale(linear, uGrayScale);
#endif
  if (uFogParams.z > 0.5) {
    float d = distance(vWorld, uCameraPosition);
    float f = clamp((d - uFogParams.x) / max(1e-3, uFogParams.y - uFogParams.x), 0.0, 1.0);
    linear = mix(linear, uFogColor, f);
  }
  return vec4(EncodeSrgb(linear), alpha);
}
)";

// Back faces get a flipped normal before lighting, so both sides of a sheet are lit. The wave
// height of -1..1 scales the base colour by 0.80 to 1.04. Points nearer than uShadowSplits.x use
// cascade 0; with one cascade, those beyond it are lit. The normal offset runs from 0.5 times the
// bias facing the light to nearly 1.5 times at grazing angles. With a shadow distance of 100, a
// point at depth 95 gets half its shadow: (100 - 95) / 10 = 0.5. Surfaces facing away skip the
// shadow lookup, since their diffuse light is zero anyway.
const char* kLitFragmentBody = R"(
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uGlossiness;
uniform float uWaves;  // "_Waves": 0 a still surface, 1 the sea's moving waves
uniform float uTime;
// The sea's surface: a few travelling waves bend the normal (no geometry moves), so the light
// and the sun's glint ripple and drift, and crests lighten. Returns the height in -1..1.
float Waves(inout vec3 n) {
  const vec2 k1 = vec2(0.21, 0.05), k2 = vec2(-0.09, 0.17), k3 = vec2(0.43, -0.31), k4 = vec2(0.07, 0.55);
  const vec4 amp = vec4(0.5, 0.5, 0.15, 0.12);  // metres; wavelengths 29, 33, 12 and 11 m
  vec2 p = vWorld.xz;
  vec4 phase = vec4(dot(p, k1), dot(p, k2), dot(p, k3), dot(p, k4)) + vec4(1.3, 1.1, 2.3, 2.9) * uTime;
  vec4 c = cos(phase) * amp * uWaves;
  vec2 slope = c.x * k1 + c.y * k2 + c.z * k3 + c.w * k4;
  n = normalize(n + vec3(-slope.x, 0.0, -slope.y));
  return dot(sin(phase), amp) / dot(amp, vec4(1.0));
}
#ifdef SHADOWS
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix[2];
uniform vec4 uShadowTile[2];  // scale xy, offset zw inside the atlas
uniform vec2 uShadowSplits;   // far distance of cascade 0 and 1
uniform vec3 uCameraForward;
uniform float uShadowStrength;
uniform float uShadowBias[2];
uniform int uCascadeCount;
float ShadowTap(vec2 uv, float depth, vec4 tile) {
  return texture(uShadowMap, vec3(clamp(uv, vec2(0.0), vec2(1.0)) * tile.xy + tile.zw, depth));
}
float Shadow(vec3 normal, float ndotl) {
  float viewDepth = dot(vWorld - uCameraPosition, uCameraForward);
  int c = viewDepth < uShadowSplits.x ? 0 : 1;
  if (c >= uCascadeCount || viewDepth > uShadowSplits.y) return 1.0;
  // Push the point off the surface along its normal, more where the light grazes it.
  vec3 p = vWorld + normal * uShadowBias[c] * (1.5 - ndotl);
  vec4 s = uShadowMatrix[c] * vec4(p, 1.0);
  vec3 uvz = s.xyz / s.w * 0.5 + 0.5;
  if (uvz.z >= 1.0) return 1.0;
  vec4 tile = uShadowTile[c];
  // One tap: the linear comparison filter already blends the four nearest texels (2x2 PCF).
  float lit = ShadowTap(uvz.xy, uvz.z, tile);
  // Fade out over the last tenth of the shadow distance instead of ending in a hard line.
  float fade = clamp((uShadowSplits.y - viewDepth) / (0.1 * uShadowSplits.y), 0.0, 1.0);
  return mix(1.0, mix(1.0, lit, uShadowStrength), fade);
}
#endif
void main() {
  NearFade();
  vec4 base = BaseColor();
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
#ifdef WAVES
  if (uWaves > 0.0) base.rgb *= 0.92 + 0.12 * Waves(n);
#endif
  float ndotl = max(dot(n, uLightDirection), 0.0);
  float shadow = 1.0;
#ifdef SHADOWS
  if (ndotl > 0.0) shadow = Shadow(n, ndotl);
#endif
#ifdef SPECULAR
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 h = normalize(v + uLightDirection);
  float specular = uGlossiness > 0.0 ? pow(max(dot(n, h), 0.0), 8.0 + 120.0 * uGlossiness) * uGlossiness : 0.0;
#else
  float specular = 0.0;
#endif
  vec3 light = uAmbient + uLightColor * ndotl * shadow;
  vec3 color = base.rgb * light + uLightColor * specular * shadow * 0.5;
  fragColor = Finish(color, base.a);
}
)";

// NearFade comes first so that a discarded pixel skips the texture read. Halfway through the fade
// keep is 0.5, so 8 is compared with each threshold plus 0.5: thresholds 0 to 7 stay, 8 to 15 go,
// and half of each 4x4 block remains. The half also makes keep 0 drop all sixteen and keep 1 drop
// none.
const char* kUnlitFragmentBody = R"(
void main() {
  NearFade();
  vec4 base = BaseColor();
  fragColor = Finish(base.rgb, base.a);
}
)";

// The defines must precede kSurfaceCommon, whose #ifdef blocks test them, and the body comes last
// because it calls BaseColor, NearFade and Finish.
std::string Fragment(const char* defines, const char* body) {
  return Prelude("highp") + defines + kSurfaceCommon + body;
}

// Takes no defines, so every surface variant shares one vertex shader text.
std::string MeshVertex() { return Prelude("highp") + kMeshVertexBody; }

}  // namespace

// The text depends on the feature bits alone, so equal bits give equal programs. A missing bit
// removes its code whatever the uniforms say: without kWaves, a uWaves of 1 has no effect.
ProgramSource SurfaceSource(unsigned features) {
  // Each name must match an #ifdef in the shader text; a misspelt one still compiles and silently
  // leaves the feature out.
  static const std::pair<SurfaceFeature, const char*> kDefines[] = {
      {kShadows, "SHADOWS"}, {kNearFade, "NEAR_FADE"}, {kTextured, "TEXTURED"},
      {kWaves, "WAVES"},     {kSpecular, "SPECULAR"},  {kGrayScale, "GRAY_SCALE"}};
  std::string defines;
  for (const auto& [feature, name] : kDefines)
    if (features & feature) defines += std::string("#define ") + name + " 1\n";
  // This bit chooses the body instead of adding a define. SHADOWS, WAVES and SPECULAR are tested
  // in the lit body alone, so they change nothing on an unlit surface.
  const bool unlit = features & kUnlitSurface;
  return {unlit ? "unlit" : "lit", MeshVertex(), Fragment(defines.c_str(), unlit ? kUnlitFragmentBody : kLitFragmentBody)};
}

// Draw three vertices with no attributes: ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and
// (-1,3). Depth comes out as exactly 1, so over a depth buffer cleared to 1 the test must accept
// equal values. The floor of 0.01 on the exponent avoids pow(0, 0) at the horizon, which GLSL
// leaves undefined. With an exponent of 0.5, a direction whose y is 0.25 is half sky and half
// horizon colour.
ProgramSource SkySource() {
  return {"sky", R"(#version 300 es
uniform mat4 uInverseViewProjection;
// The far plane's point under the pixel, homogeneous: linear in the screen position (every corner
// has w 1, so the interpolation is linear), hence worked out per corner instead of per pixel.
out vec4 vFar;
void main() {
  // One triangle that covers the screen, at the far plane.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)",
          Prelude("highp") + R"(
uniform vec3 uCameraPosition;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform float uExponent;
in vec4 vFar;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vFar.xyz / vFar.w - uCameraPosition);
  // One power for either half (both sides of a choice cost every pixel in a software renderer).
  bool up = dir.y >= 0.0;
  float t = pow(abs(dir.y), up ? max(uExponent, 0.01) : 0.4);
  vec3 c = mix(uHorizonColor, up ? uSkyColor : uGroundColor, t);
  fragColor = vec4(EncodeSrgb(c), 1.0);
}
)"};
}

// Corners of -0.5 to 0.5 give texture coordinates 0 to 1 and make aCenterSize.w the full side
// length. The camera's right and up vectors turn the quad to face the view. Locations 3 and 4 mean
// something else here than in the mesh shader, so particles need a vertex array of their own. The
// soft dot squares its falloff: halfway to the edge alpha is multiplied by 0.25, and from the rim
// outwards by 0. Additive output already carries its alpha, so the blend must not multiply by
// source alpha again.
ProgramSource ParticleSource() {
  return {"particle", Prelude("highp") + R"(
layout(location = 0) in vec2 aCorner;
layout(location = 3) in vec4 aCenterSize;
layout(location = 4) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec3 p = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterSize.w;
  vUv = aCorner + 0.5;
  vColor = vec4(DecodeSrgb(aColor.rgb), aColor.a);
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)",
          Prelude("highp") + R"(
uniform sampler2D uMainTexture;
uniform vec4 uColor;
uniform float uAdditive;
uniform float uSoftDot;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec4 c = uColor * vColor * texture(uMainTexture, vUv);
  if (uSoftDot > 0.5) {
    float r = length(vUv * 2.0 - 1.0);
    c.a *= clamp(1.0 - r, 0.0, 1.0) * clamp(1.0 - r, 0.0, 1.0);
  }
  vec3 rgb = EncodeSrgb(c.rgb);
  // Additive output is premultiplied so that alpha fades it out.
  fragColor = uAdditive > 0.5 ? vec4(rgb * c.a, c.a) : vec4(rgb, c.a);
}
)"};
}

// Uses the mesh shader's position and model slots, so the vertex arrays from GpuCache and
// InstanceStream work here unchanged. The fragment stage is empty because depth is written without
// it, but ES still requires one to link.
ProgramSource DepthSource() {
  return {"depth", R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)",
          R"(#version 300 es
precision mediump float;
void main() {}
)"};
}

// Covers the screen with the same three-vertex triangle as the sky. Coordinates run to 2 at the
// far corners, so the visible part spans exactly 0 to 1. Smoothing comes from the image's own
// filter, which Target::Make sets to linear.
ProgramSource StretchSource() {
  return {"stretch", R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)",
          R"(#version 300 es
precision mediump float;
uniform sampler2D uImage;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uImage, vUv); }
)"};
}

namespace {
// Returns 0 with error set on failure, and leaves error untouched on success.
GLuint Compile(GLenum type, const std::string& text, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed char, so log.data() is a terminated string even when the driver reports
    // no log.
    std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

// The caller owns the returned program. Both stages are compiled first, and the first failure is
// the one reported.
GLuint BuildProgram(const ProgramSource& source, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, error);
  if (!fs) {
    // The vertex shader is not attached to a program yet, so nothing else would free it.
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting an attached shader just marks it; GL frees it when the program goes, so the failure
  // path below has only the program to delete.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  // Stages that compile alone can still fail here, for instance when a fragment input has no
  // matching vertex output.
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
    glGetProgramInfoLog(p, len, nullptr, log.data());
    error = std::string("link: ") + log.data();
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace engine::gl

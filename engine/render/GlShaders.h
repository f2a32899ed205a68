#pragma once
// GLSL ES 3.00 sources of the renderer's programs and a small compile-and-link helper. Only
// GL-side code includes this.

#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {

// Vertex attribute slots shared by every mesh program; instanced programs read the model matrix
// (3..6) and the normal matrix (7..9) per instance.
enum Attribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kColor = 2,
  kModel0 = 3,
  kNormal0 = 7,
  kUv = 10,
};

struct ProgramSource {
  const char* name;
  std::string vertex;
  std::string fragment;
};

// "#version 300 es", the float precision and the colour functions every program of the 3D and
// the interface renderer shares (sRGB decode and encode, the grey-scale property).
std::string Prelude(const char* precision);

// What a surface program (lit or unlit mesh) is built with. A software renderer pays for every
// part of a program at every pixel of a draw, even where the part changes nothing there, so each
// draw gets a program with only the parts that can show in it; leaving a part out gives the same
// colour the part would have given there.
enum SurfaceFeature : unsigned {
  kUnlitSurface = 1,  // the unlit body (colour, texture, fog); otherwise lit
  kShadows = 2,       // looks the main light's shadow map up
  kNearFade = 4,      // dissolves what comes closer to the camera than the near fade
  kTextured = 8,      // samples the main texture (without it: the white of no picture)
  kWaves = 16,        // the sea's moving waves ("_Waves" above 0)
  kSpecular = 32,     // the sun's glint ("_Glossiness" above 0)
  kGrayScale = 64,    // "_GrayScale" above 0
};
constexpr unsigned kAllSurfaceFeatures = 127;
ProgramSource SurfaceSource(unsigned features);
ProgramSource SkySource();
ProgramSource ParticleSource();
ProgramSource DepthSource();
ProgramSource StretchSource();

// Compiles and links; 0 with `error` set on failure (the GL info log).
GLuint BuildProgram(const ProgramSource& source, std::string& error);

}  // namespace engine::gl

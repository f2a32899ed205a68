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

ProgramSource LitSource(bool receiveShadows);
ProgramSource UnlitSource();
ProgramSource SkySource();
ProgramSource ParticleSource();
ProgramSource DepthSource();
ProgramSource StretchSource();

// Compiles and links; 0 with `error` set on failure (the GL info log).
GLuint BuildProgram(const ProgramSource& source, std::string& error);

}  // namespace engine::gl

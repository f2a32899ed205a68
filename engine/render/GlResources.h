#pragma once
// GL-side resources of the renderer: programs with cached uniform locations, render targets, the
// GPU copies of meshes and textures (keyed by the assets' ids, so assets never know about GL), and
// the per-frame stream of instance data. Only GL code includes this.

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::gl {

struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;
  GLint Loc(const char* name);
};

// A colour target (a texture, or a multisampled renderbuffer) with an optional depth buffer.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, samples = 0;
  bool isTexture = false;
  void Release();
  // False (and a log line) when the driver cannot make it.
  bool Make(int w, int h, int wantSamples, bool texture, bool withDepth);
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  uint64_t version = ~0ull;
  int64_t lastUsed = 0;
};

// GPU copies of meshes and textures. Copies nobody drew for a few seconds of frames are most
// likely of freed assets and are dropped.
class GpuCache {
 public:
  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // Uploads on first use and after the mesh's data changed.
  GpuMesh& Mesh(const engine::Mesh& mesh, int64_t frame);
  // A white texel for no texture.
  GLuint Texture(const engine::Texture* texture, int64_t frame);
  void Prune(int64_t frame);

 private:
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, std::pair<GLuint, int64_t>> textures_;
  GLuint white_ = 0;
};

// Per instance: the model matrix and the normal matrix (inverse transpose of its 3x3).
struct InstanceData {
  float model[16];
  float normal[9];
  static InstanceData From(const Matrix4x4& model);
};

// One buffer of instance data per pass, refilled each frame.
class InstanceStream {
 public:
  InstanceStream();
  ~InstanceStream();
  InstanceStream(const InstanceStream&) = delete;
  InstanceStream& operator=(const InstanceStream&) = delete;

  // Starts a pass that will bind at most `count` instances.
  void Begin(size_t count);
  // Appends the instances and points the mesh's instance attributes at them.
  void Bind(const GpuMesh& mesh, const InstanceData* data, size_t count);

 private:
  GLuint buffer_ = 0;
  GLsizeiptr capacity_ = 0;
  GLintptr offset_ = 0;
};

}  // namespace engine::gl

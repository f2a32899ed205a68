#pragma once
// The drawable things that are active and enabled right now, for the renderer to walk. Components
// join in OnEnable and leave in OnDisable, so the lists hold exactly what should be drawn; a
// headless run keeps the lists too (they are cheap) and simply never draws them.

#include <algorithm>
#include <vector>

namespace engine {

class MeshRenderer;
class Camera;
class Light;
class ParticleSystem;

class RenderWorld {
 public:
  static const std::vector<MeshRenderer*>& Renderers() { return renderers_; }
  static const std::vector<Camera*>& Cameras() { return cameras_; }
  static const std::vector<Light*>& Lights() { return lights_; }
  static const std::vector<ParticleSystem*>& ParticleSystems() { return particles_; }

  template <class T>
  static void Add(T* item) {
    List<T>().push_back(item);
  }
  template <class T>
  static void Remove(T* item) {
    auto& list = List<T>();
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
  }

 private:
  template <class T>
  static std::vector<T*>& List();
  static inline std::vector<MeshRenderer*> renderers_;
  static inline std::vector<Camera*> cameras_;
  static inline std::vector<Light*> lights_;
  static inline std::vector<ParticleSystem*> particles_;
};

template <>
inline std::vector<MeshRenderer*>& RenderWorld::List<MeshRenderer>() { return renderers_; }
template <>
inline std::vector<Camera*>& RenderWorld::List<Camera>() { return cameras_; }
template <>
inline std::vector<Light*>& RenderWorld::List<Light>() { return lights_; }
template <>
inline std::vector<ParticleSystem*>& RenderWorld::List<ParticleSystem>() { return particles_; }

}  // namespace engine

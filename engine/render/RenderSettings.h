#pragma once
// Scene-wide lighting: ambient light and distance fog. Fog fades to the sky's horizon colour (or
// the camera's clear colour when it has no sky), so far objects melt into the background; glows
// (additive surfaces) fade to nothing instead. Near the camera, surfaces dissolve (near fade).

#include "engine/core/Math.h"

namespace engine {

struct RenderSettings {
  static inline Color ambientLight{0.42f, 0.45f, 0.52f};  // sRGB, added to every lit surface
  static inline bool fog = true;
  static inline float fogStartDistance = 60.0f;
  static inline float fogEndDistance = 300.0f;
  // Surfaces closer to the camera than nearFadeEnd dissolve, and are gone at nearFadeStart.
  static inline float nearFadeStart = 0.8f;
  static inline float nearFadeEnd = 2.0f;
  static void Reset() {
    ambientLight = {0.42f, 0.45f, 0.52f};
    fog = true;
    fogStartDistance = 60.0f;
    fogEndDistance = 300.0f;
    nearFadeStart = 0.8f;
    nearFadeEnd = 2.0f;
  }
};

}  // namespace engine

#include "course/UVOffset.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include <cmath>

void UVOffset::Start() { renderer = GetComponent<engine::MeshRenderer>(); }

void UVOffset::Update() {
  engine::MeshRenderer* r = renderer.Get();
  if (!r) return;
  // Kept within one texture repeat: a large offset loses float precision, and the texture
  // repeats, so the picture is the same.
  const float t = static_cast<float>(std::fmod(engine::Time::TimeSinceStart() * scrollSpeed, 1.0));
  if (engine::Material* m = r->GetMaterial()) m->SetMainTextureOffset(scrollY ? engine::Vector2(t, 0) : engine::Vector2(0, t));
}

#pragma once
// A TEST SCENE addition, not the game: replaces the demo scene's capsule figure with the real
// jetpack man from "PlayerPrefabs/Jetpack" standing on a physics ground, flown by the mouse or a
// finger (hold to fire, drag to steer) and followed by the camera. The demo owns its physics
// world and steps it, as the game controller will.

namespace engine {
class Scene;
}

// Adds the flying man to a scene built by BuildDemoScene; logs and leaves the scene as it is when
// the template cannot be loaded.
void AddFlyingManToDemo(engine::Scene& scene);
